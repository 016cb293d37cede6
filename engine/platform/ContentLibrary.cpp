/*
 * Reads scenes, drawings and sound recipes from one root folder and finds the game's font. The
 * drawings and the font are loaded on first request and then shared, while ReadScene goes back to
 * the scene file on each call.
 */
#include "engine/platform/ContentLibrary.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Files.h"
#include "engine/platform/SystemFonts.h"
#include "engine/render/DrawingLibrary.h"

namespace engine {

ContentLibrary::ContentLibrary(Logger& log, std::string root) : log_(log), root_(std::move(root)) {}

ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::ScenePath(const std::string& name) const {
    return PathJoin(PathJoin(root_, "scenes"), name + ".json");
}

SceneReadResult ContentLibrary::ReadScene(const std::string& name) { return ReadSceneFile(ScenePath(name)); }

std::shared_ptr<DrawingLibrary> ContentLibrary::drawings() {
    if (drawings_) return drawings_;
    drawings_ = std::make_shared<DrawingLibrary>(log_);
    // The font and the cache folder are set before LoadFolder, so both are in place when the
    // drawings are read.
    if (std::shared_ptr<const Font> texts = font()) drawings_->SetFont(texts);
    drawings_->SetCacheFolder(drawingCacheFolder_);
    const std::string folder = PathJoin(root_, "drawings");
    std::error_code error;
    // With the error_code overload a missing folder gives false instead of an exception, and the
    // library is returned without drawings.
    if (std::filesystem::is_directory(folder, error)) drawings_->LoadFolder(folder);
    return drawings_;
}

ClipLoadResult ContentLibrary::LoadSounds(const std::vector<std::string>& folders, const ClipLoadOptions& options) {
    ClipLoadResult total;
    for (const std::string& folder : folders) {
        const ClipLoadResult result = LoadClipRecipes(log_, PathJoin(root_, folder), clips_, options);
        total.loaded += result.loaded;
        total.failed += result.failed;
    }
    return total;
}

void ContentLibrary::SetDrawingCacheFolder(std::string folder) {
    drawingCacheFolder_ = std::move(folder);
    if (drawings_) drawings_->SetCacheFolder(drawingCacheFolder_);
}

std::shared_ptr<const Font> ContentLibrary::font() {
    if (!fontLoaded_) {
        // Set before the load, so that a load that gives no font is not repeated on each call; a
        // null font_ alone could not tell "not tried" from "failed".
        fontLoaded_ = true;
        font_ = Font::LoadGameFont(log_, fontPaths_ ? *fontPaths_ : SystemFontPaths(log_));
    }
    return font_;
}

}  // namespace engine
