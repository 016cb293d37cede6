/*
 * Keeps pictures by name for the UI and passes capture requests on to the function the host
 * installed.
 */
#include "engine/render/ViewCapture.h"

namespace engine {

std::optional<Bitmap> ViewPictures::Capture(const Scene* scene, glm::ivec2 size) const {
    if (!capture_ || size.x <= 0 || size.y <= 0) return std::nullopt;
    return capture_(scene, size);
}

void ViewPictures::Put(const std::string& sprite, Bitmap bitmap) {
    Picture& picture = pictures_[sprite];
    picture.bitmap = std::make_shared<const Bitmap>(std::move(bitmap));
    // One counter serves all names and Clear leaves it alone, so a picture removed and put again
    // gets a new version.
    picture.version = ++nextVersion_;
}

std::optional<Picture> ViewPictures::Find(const std::string& sprite) const {
    const auto found = pictures_.find(sprite);
    if (found == pictures_.end()) return std::nullopt;
    return found->second;
}

}  // namespace engine
