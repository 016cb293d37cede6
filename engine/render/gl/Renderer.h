#pragma once
// Draws a frame of the game with OpenGL ES 3.0 (GLSL ES 3.00), so the same code runs as
// WebGL2: the 3D room through the camera the player sees, letterboxed to the portrait
// reference rectangle (black bars outside), then every canvas in draw order (the rects
// hit-testing uses), then the overlay layer when one is set.
//
// A frame, in order:
//   1. the whole framebuffer is cleared to black, the game's rectangle to the active
//      camera's background colour (Camera::Active; none: black);
//   2. every shown MeshRenderer, lit by the scene's Environment (ambient, fog), the
//      strongest shown DirectionalLight and up to kMaxPointLights shown PointLights;
//   3. canvases (ForEachGraphicInDrawOrder): images (colour x sprite, nine-sliced when the
//      drawing says so), texts; all of them, over the room, as hit-testing sees them (a
//      canvas's render camera does not hide it);
//   4. the overlay layer a host hands in (engine/ui/OverlayCanvas.h).
//
// What is drawn is worked out by engine/render/DrawList.h, without the GPU; this is the
// backend that owns the GPU's objects and executes the lists.
//
// Textures come from drawings (engine/render/DrawingLibrary.h), rasterised the first frame
// something in view shows them, at about the size shown (the drawing's own pixels halved
// as often as that allows; made again, larger, when it shows larger), all of a frame's at
// once on several threads, and kept for the renderer's life with mipmaps made on the CPU;
// the CPU images are dropped once uploaded. Meshes are uploaded the first time a frame
// draws them, kept by shape and size, and let go with the draw list's shapes
// (DrawList::kShapeFrames). Shader variants are built the first time a frame needs them.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/ui/OverlayCanvas.h"

namespace engine {

class Scene;
class DrawingLibrary;
class Font;

class Renderer {
public:
    static constexpr int kMaxPointLights = engine::kMaxPointLights;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL ES 3 context on this thread; every later call needs the same
    // one. False (with the reason in error) when the shaders do not build. The GL objects
    // are released by the destructor, which needs the context current too.
    bool Initialise(std::string& error);

    // Draws into the framebuffer bound now (0: the window), framebufferSize pixels. A null
    // scene draws a black frame (and the overlay).
    void DrawFrame(const Scene* scene, glm::ivec2 framebufferSize);

    // The layer drawn over everything, each frame (the ads' banner and full-screen ad, say);
    // one without a draw function draws nothing.
    void SetOverlay(OverlayLayer overlay);

    // Where drawings come from. Default: the drawings of the content of the scene's runtime,
    // which reads them when first asked for.
    void SetDrawingLibrary(std::shared_ptr<DrawingLibrary> library);
    // Where the default library keeps its rasterised drawings between starts (the host's
    // data folder); empty, the default: nothing is kept. programStamp: see DrawingCache.
    void SetDrawingCacheFolder(std::string folder, std::string programStamp = {});
    // The first frame rasterises the drawings that are not kept at a quarter of their size
    // (a sixteenth of the work), and the frames after it at their own: a window's first
    // start shows its title sooner. Default: off (every frame as it should be).
    void SetQuickFirstFrame(bool quick);
    // The font for texts. Default: the font of the scene's content (IPA P Gothic, or a fallback).
    void SetFont(std::shared_ptr<const Font> font);

    // What the last DrawFrame did.
    const RenderStats& stats() const { return stats_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    RenderStats stats_;
};

}  // namespace engine
