#pragma once
// The game's set-up, shared by every host (the driver's window and headless runs, the web
// page): the data folder, the settings store, the local ad network and its SDK, the
// registered components, the content (scenes, sounds, drawings) and the runtime, which gets
// them all as its services (engine/scene/Services.h). The host gives its own Platform; its
// log sinks are its own. Sessions share nothing: two may run side by side in one process.
//
// Ads speak in density-independent points and are drawn inside the game's letterboxed
// rectangle, which is as wide as a 390-point phone; the session maps screen pixels to those
// points for taps and for the script runner's "is an ad in the way" check.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdsSdk.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/LatestClipOutput.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Settings.h"
#include "engine/platform/ContentLibrary.h"
#include "engine/render/ViewCapture.h"
#include "engine/scene/Runtime.h"

namespace engine {
class Platform;
class Registry;
}  // namespace engine

namespace driver {

struct GameSessionOptions {
    std::string content = "content";
    // The private data folder; nullopt: the platform's own (ResolveDataFolder).
    std::optional<std::string> dataDir;
    engine::AdsMode ads = engine::AdsMode::Fill;
    enum class Clips {
        Silent,  // silent, of the right lengths, at no cost, through the recording null output:
                 // runs where nothing is heard
        Later,   // none yet (scenes get stand-ins): the host calls MakeSounds after its first
                 // frame, so the title shows sooner
    };
    Clips clips = Clips::Silent;
    // The game's component types.
    std::function<void(engine::Registry&)> registerComponents;
    // The host's machine; the host owns it and keeps it alive while the session lives.
    engine::Platform* platform = nullptr;
    // Told of every file the game replaced in the data folder (the web page's storage sync).
    std::function<void(const std::string& path)> fileWritten;
};

class GameSession {
public:
    explicit GameSession(GameSessionOptions options);
    // Ends the scene and flushes the settings.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::ContentLibrary& content() { return content_; }

    // With Clips::Later: opens the device openDevice gives, then makes the sounds from their
    // recipes, keeping them in cacheFolder between starts (empty: made every time), and plays
    // them through it. When no device can be opened (openDevice gives null), nothing is made
    // and the game plays on silently.
    using OpenDevice = std::function<std::unique_ptr<engine::AudioBackend>()>;
    void MakeSounds(const std::string& cacheFolder, const OpenDevice& openDevice);

    // The ads overlay as it stands, for renderers.
    std::function<engine::AdsOverlay()> AdsOverlaySource();
    // What of the ads lies over the game at a screen pixel and would take a tap there.
    std::optional<std::string> AdAt(glm::vec2 screen) const;
    // While a full-screen ad is up: the middle of its close button, in reference units.
    std::optional<glm::vec2> AdClosePoint() const;

private:
    glm::vec2 ToPoints(glm::vec2 screen) const;
    // At the start, and at the frame after the screen's size or safe area changed.
    void FitAdsToScreen();

    engine::ContentLibrary content_;
    engine::ViewPictures views_;
    std::string dataFolder_;
    engine::Settings settings_;
    engine::LocalAdNetwork adNetwork_;
    engine::MobileAds ads_;
    // With Clips::Silent: records what would have played.
    engine::NullAudioBackend silence_;
    // With Clips::Later: plays the library's clips as they are now, on the device once opened.
    std::unique_ptr<engine::LatestClipOutput> sound_;
    std::unique_ptr<engine::Runtime> runtime_;
    // What the ads were last fitted to.
    glm::vec2 fittedScreen_{0.0f};
    engine::EdgeInsets fittedSafeArea_;
};

}  // namespace driver
