#pragma once
// Content of scene files from <root>/scenes and, when given, clips and a font: for tests
// below the platform's content library, which also makes the sounds and drawings.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Files.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Services.h"

namespace engine {

class FolderContent final : public Content {
public:
    explicit FolderContent(std::string root) : root_(std::move(root)) {}
    const std::string& root() const override { return root_; }
    SceneReadResult ReadScene(const std::string& name) override { return ReadSceneFile(ScenePath(name)); }
    std::string ScenePath(const std::string& name) const override {
        return PathJoin(PathJoin(root_, "scenes"), name + ".json");
    }
    const ClipLibrary* clips() const override { return clips_; }
    void SetClips(const ClipLibrary* clips) { clips_ = clips; }
    std::shared_ptr<DrawingLibrary> drawings() override { return nullptr; }
    std::shared_ptr<const Font> font() override { return font_; }
    void SetFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }

private:
    std::string root_;
    const ClipLibrary* clips_ = nullptr;
    std::shared_ptr<const Font> font_;
};

}  // namespace engine
