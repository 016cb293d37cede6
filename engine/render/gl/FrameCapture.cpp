/*
 * Draws a scene into a temporary framebuffer and returns the pixels as an opaque bitmap with its
 * top row first. CaptureViewsWith wraps that in the function a ViewPictures calls, which asks for
 * a renderer anew at each capture. The stored function holds no renderer of its own, so the one it
 * reaches must outlive it.
 */
#include "engine/render/gl/FrameCapture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ViewCapture.h"
#include "engine/render/gl/Renderer.h"

namespace engine {

std::optional<Bitmap> RenderToBitmap(Renderer& renderer, const Scene* scene, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    GLint previous = 0;
    // Remembered because the drawing below needs its own framebuffer and viewport; both are put
    // back at the end, whether or not the picture could be made.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());

    GLuint colour = 0, depth = 0, framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);

    std::optional<Bitmap> result;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        renderer.DrawFrame(scene, size);
        const std::size_t row = static_cast<std::size_t>(size.x) * 4;
        std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.y));
        // Rows must lie as tightly as the vector expects: at an alignment of 8, a row 3 pixels
        // wide (12 bytes) would be padded to 16, and a taller picture would run past the end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL counts rows from the bottom; bitmaps from the top.
        Bitmap bitmap(size.x, size.y);
        // With a height of 3, y 0 takes GL's row 2 and y 2 takes its row 0.
        for (int y = 0; y < size.y; ++y)
            std::copy_n(&pixels[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                        &bitmap.pixels[static_cast<std::size_t>(y) * row]);
        // The view is opaque; what alpha the blending left in the framebuffer means nothing.
        for (std::size_t p = 3; p < bitmap.pixels.size(); p += 4) bitmap.pixels[p] = 255;
        result = std::move(bitmap);
    } else {
        renderer.log().Error("RenderToBitmap: the picture's framebuffer could not be made");
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    return result;
}

void CaptureViewsWith(ViewPictures& views, Renderer& renderer) {
    // Holds the renderer by reference and ignores the size: the same one draws every picture.
    CaptureViewsWith(views, [&renderer](glm::ivec2) { return &renderer; });
}

void CaptureViewsWith(ViewPictures& views, std::function<Renderer*(glm::ivec2 size)> prepare) {
    // prepare moves into the stored function, so it lives as long as the capture does.
    views.SetCapture([prepare = std::move(prepare)](const Scene* scene, glm::ivec2 size) -> std::optional<Bitmap> {
        Renderer* renderer = prepare(size);
        if (!renderer) return std::nullopt;
        return RenderToBitmap(*renderer, scene, size);
    });
}

}  // namespace engine
