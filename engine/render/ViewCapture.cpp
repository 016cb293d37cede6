#include "engine/render/ViewCapture.h"

#include <unordered_map>

namespace engine {
namespace {

ViewCaptureFunction& Capture() {
    static ViewCaptureFunction capture;
    return capture;
}

std::unordered_map<std::string, Picture>& Pictures() {
    static std::unordered_map<std::string, Picture> pictures;
    return pictures;
}

int& NextVersion() {
    static int version = 0;
    return version;
}

}  // namespace

void SetViewCapture(ViewCaptureFunction capture) { Capture() = std::move(capture); }

std::optional<Bitmap> CaptureView(const Scene* scene, glm::ivec2 size) {
    if (!Capture() || size.x <= 0 || size.y <= 0) return std::nullopt;
    return Capture()(scene, size);
}

void PutPicture(const std::string& sprite, Bitmap bitmap) {
    Picture& picture = Pictures()[sprite];
    picture.bitmap = std::make_shared<const Bitmap>(std::move(bitmap));
    picture.version = ++NextVersion();
}

void RemovePicture(const std::string& sprite) { Pictures().erase(sprite); }

void ClearPictures() { Pictures().clear(); }

std::optional<Picture> FindPicture(const std::string& sprite) {
    const auto found = Pictures().find(sprite);
    if (found == Pictures().end()) return std::nullopt;
    return found->second;
}

}  // namespace engine
