#pragma once
// Draws a frame into a bitmap of its own size, away from the screen: a framebuffer of that
// size is made, drawn into, read back and deleted, and the framebuffer and viewport bound
// before are bound again. Needs the renderer's context current.

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

class Renderer;
class Scene;

std::optional<Bitmap> RenderToBitmap(Renderer& renderer, const Scene* scene, glm::ivec2 size);

}  // namespace engine
