#pragma once
// An OpenGL ES 3 context with no window and no display server (EGL on Mesa's surfaceless
// platform), drawing into a framebuffer object of its own: screenshots from the headless
// driver, reference-image tests and benchmarks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class OffscreenContext {
public:
    // Creates the context, makes it current on this thread and binds a framebuffer of that
    // size (with a depth buffer; samples > 1: multisampled, resolved on ReadPixels).
    // nullptr, with the reason in error, when EGL or GLES 3 is not available.
    static std::unique_ptr<OffscreenContext> Create(glm::ivec2 size, std::string& error, int samples = 4);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }
    // New buffers of another size (their content is lost).
    void Resize(glm::ivec2 size);
    // Makes the context current and binds its framebuffer for drawing.
    void Bind();
    // Waits for the drawing and reads the framebuffer: RGBA8, top row first.
    std::vector<std::uint8_t> ReadPixels();
    // "OpenGL ES 3.0 Mesa ..." and the renderer's name, for logs.
    std::string Description() const;

private:
    struct Egl;
    OffscreenContext();
    bool CreateBuffers(std::string& error);
    void DeleteBuffers();

    std::unique_ptr<Egl> egl_;
    glm::ivec2 size_{0};
    int samples_ = 1;
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    unsigned resolveFramebuffer_ = 0, resolveColor_ = 0;
};

}  // namespace engine
