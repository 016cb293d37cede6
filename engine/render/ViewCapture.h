#pragma once
// A picture of what the player sees, for the game's notebook. The host that draws the
// frames (the window, the page, the driver's off-screen renderer) installs the capture in
// the runtime's ViewPictures; the game asks for one at a size of its choosing. Pictures shown in the UI by name: an
// Image whose sprite starts with kPictureSpritePrefix draws the picture put under that name.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

class Scene;

// Draws the scene as the screen shows it into a bitmap of size pixels (straight alpha, top row first).
using ViewCaptureFunction = std::function<std::optional<Bitmap>(const Scene* scene, glm::ivec2 size)>;

inline constexpr std::string_view kPictureSpritePrefix = "picture:";

// The pictures the UI can show, by sprite name ("picture:..."). Each change bumps the
// picture's version, so the renderer uploads it again.
struct Picture {
    std::shared_ptr<const Bitmap> bitmap;  // straight alpha
    int version = 0;
};

// A runtime's pictures of the view (engine::Services::views): the capture its host
// installs and the pictures its UI shows.
class ViewPictures {
public:
    // An empty function removes it (the host removes its own before its renderer goes).
    void SetCapture(ViewCaptureFunction capture) { capture_ = std::move(capture); }
    // nullopt when no host draws frames (plain unit tests) or the capture failed.
    std::optional<Bitmap> Capture(const Scene* scene, glm::ivec2 size) const;

    void Put(const std::string& sprite, Bitmap bitmap);
    void Remove(const std::string& sprite) { pictures_.erase(sprite); }
    void Clear() { pictures_.clear(); }
    std::optional<Picture> Find(const std::string& sprite) const;

private:
    ViewCaptureFunction capture_;
    std::unordered_map<std::string, Picture> pictures_;
    int nextVersion_ = 0;
};

}  // namespace engine
