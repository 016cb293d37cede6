#pragma once
// The game's content from one folder, loaded in one place for the runtime, the sessions and
// the renderer: scenes (<root>/scenes/NAME.json), the sounds made from their recipes and
// the drawings (every file under <root>/drawings, read when first asked for). What goes wrong
// reading them is written to the logger it is given, which must outlive it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipRecipeLoader.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Services.h"

namespace engine {

class ContentLibrary final : public Content {
public:
    explicit ContentLibrary(Logger& log, std::string root = "content");
    ~ContentLibrary() override;
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::string& root() const override { return root_; }
    SceneReadResult ReadScene(const std::string& name) override;
    std::string ScenePath(const std::string& name) const override;
    const ClipLibrary* clips() const override { return &clips_; }
    ClipLibrary& clipLibrary() { return clips_; }
    std::shared_ptr<DrawingLibrary> drawings() override;
    std::shared_ptr<const Font> font() override;

    // Makes the clips of every recipe file in these folders under the root (in order).
    ClipLoadResult LoadSounds(const std::vector<std::string>& folders, const ClipLoadOptions& options);
    // Where the rasterised drawings are kept between starts; takes effect on a library
    // already read as well.
    void SetDrawingCacheFolder(std::string folder);
    // Where font() looks for the game's font (before it is first asked for); the machine's
    // fonts unless set.
    void SetFontPaths(FontPaths paths) { fontPaths_ = std::move(paths); }

private:
    Logger& log_;
    std::string root_;
    ClipLibrary clips_;
    std::shared_ptr<DrawingLibrary> drawings_;
    std::string drawingCacheFolder_;
    std::optional<FontPaths> fontPaths_;
    std::shared_ptr<const Font> font_;
    bool fontLoaded_ = false;
};

}  // namespace engine
