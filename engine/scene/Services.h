#pragma once
// What a runtime's components reach of the world outside the scene: the settings store, the
// data folder, the machine, the sound output, the ads SDK, the registered component types,
// where the log goes, the content (scenes, sounds, drawings) and the pictures of the view. The host (the driver, the
// window, the web page, a test) builds one Services value and hands it to its Runtime;
// components reach it through runtime().services(). Nothing of it is process-wide, so two
// runtimes with services of their own run side by side in one process.
//
// Services sits in the scene module and names the modules above it (audio, ads, render,
// platform) only by declaration: each of them includes its own headers to use its part.
// The host owns everything the pointers point at and keeps it alive while the runtime is.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioBackend;
class ClipLibrary;
class DrawingLibrary;
class Font;
class MobileAds;
class Platform;
class Registry;
class Settings;
class ViewPictures;
class Logger;
struct SceneReadResult;

// The game's content as the modules see it: scenes by name for the runtime, clips by name
// for scene files and sound outputs, drawings for the renderer. The content library
// (engine/platform/ContentLibrary.h) is the one the hosts use; tests may give their own.
class Content {
public:
    virtual ~Content() = default;
    // The folder the content comes from ("" when it comes from elsewhere).
    virtual const std::string& root() const = 0;
    // The scene file of that name: every problem is in the result's errors.
    virtual SceneReadResult ReadScene(const std::string& name) = 0;
    // Where that scene file is, for messages.
    virtual std::string ScenePath(const std::string& name) const = 0;
    // The clips made so far (null: none); a name not held plays as silence.
    virtual const ClipLibrary* clips() const = 0;
    // The drawings, read when first asked for; null when there are none.
    virtual std::shared_ptr<DrawingLibrary> drawings() = 0;
    // The font texts are drawn with, loaded when first asked for; null when there is none.
    virtual std::shared_ptr<const Font> font() = 0;
};

struct Services {
    Settings* settings = nullptr;
    // The private data folder (the save, the settings, the hints read, the notebook).
    std::string dataFolder{};
    Platform* platform = nullptr;
    AudioBackend* audio = nullptr;
    MobileAds* ads = nullptr;
    // Shared, so that the templates of a scene built from it can never outlive it.
    std::shared_ptr<const Registry> registry{};
    Content* content = nullptr;
    // Pictures of the view, for the notebook (null: none can be taken or shown).
    ViewPictures* views = nullptr;
    // Where this runtime's lines go: its components', its scene loads', and whatever the
    // host built for it writes. Null: the runtime keeps a logger of its own, with no sinks
    // until someone adds one (Runtime::log).
    Logger* log = nullptr;
    // Called after every file the game has replaced in the data folder (the web page
    // copies the folder back into the browser's storage).
    std::function<void(const std::string& path)> fileWritten{};

    // Each asserts, naming the fix, when the host left the service out.
    Settings& GetSettings() const;
    Platform& GetPlatform() const;
    MobileAds& GetAds() const;
    const Registry& GetRegistry() const;
    Content& GetContent() const;
    Logger& GetLog() const;
    // The data folder's file of that name; asserts when no folder was given.
    std::string DataFile(std::string_view name) const;
    // Replaces a file of the data folder atomically (engine/core/Files.h) and tells the
    // host it was written. False when the write failed (logged).
    bool WriteDataFile(const std::string& path, std::string_view text) const;
    void FileWritten(const std::string& path) const {
        if (fileWritten) fileWritten(path);
    }
};

}  // namespace engine
