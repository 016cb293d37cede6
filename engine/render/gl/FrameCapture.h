#pragma once
// Draws a frame into a bitmap of its own size, away from the screen: a framebuffer of that
// size is made, drawn into, read back and deleted, and the framebuffer and viewport bound
// before are bound again. Needs the renderer's context current.

#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

class Renderer;
class Scene;
class ViewPictures;

std::optional<Bitmap> RenderToBitmap(Renderer& renderer, const Scene* scene, glm::ivec2 size);

// Installs views' capture (engine/render/ViewCapture.h) as pictures drawn by
// RenderToBitmap: with renderer, whose context is current whenever the game asks; or with
// the renderer prepare gives for a picture's size (its context made current; nullptr: no
// picture). The host removes it with views.SetCapture({}) before the renderer goes.
void CaptureViewsWith(ViewPictures& views, Renderer& renderer);
void CaptureViewsWith(ViewPictures& views, std::function<Renderer*(glm::ivec2 size)> prepare);

}  // namespace engine
