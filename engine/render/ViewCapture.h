#pragma once
// A picture of what the player sees, for the game's notebook. The host that draws the
// frames (the window, the page, the driver's off-screen renderer) installs the capture; the
// game asks for one at a size of its choosing. Pictures shown in the UI by name: an Image
// whose sprite starts with kPictureSpritePrefix draws the picture put under that name.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

class Scene;

// Draws the scene as the screen shows it into a bitmap of size pixels (straight alpha, top row first).
using ViewCaptureFunction = std::function<std::optional<Bitmap>(const Scene* scene, glm::ivec2 size)>;

// One per process; an empty function removes it (the host removes its own before it goes).
void SetViewCapture(ViewCaptureFunction capture);
// nullopt when no host draws frames (plain unit tests) or the capture failed.
std::optional<Bitmap> CaptureView(const Scene* scene, glm::ivec2 size);

inline constexpr std::string_view kPictureSpritePrefix = "picture:";

// The pictures the UI can show, by sprite name ("picture:..."). Each change bumps the
// picture's version, so the renderer uploads it again.
struct Picture {
    std::shared_ptr<const Bitmap> bitmap;  // straight alpha
    int version = 0;
};
void PutPicture(const std::string& sprite, Bitmap bitmap);
void RemovePicture(const std::string& sprite);
void ClearPictures();
std::optional<Picture> FindPicture(const std::string& sprite);

}  // namespace engine
