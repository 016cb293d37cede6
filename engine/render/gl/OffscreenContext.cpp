/*
 * Makes an OpenGL ES 3 context without a window and gives it a framebuffer of its own to draw in.
 * Create sets up the display, the context and the buffers in that order, as each needs the one
 * before. Bind makes the context and its framebuffer current for drawing, and ReadPixels returns
 * the image with its top row first. With more than one sample, drawing goes to a multisampled
 * framebuffer, which ReadPixels first resolves into a plain one because GL ES cannot read
 * multisampled pixels directly.
 */
#include "engine/render/gl/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {

// One EGL display for the process: terminating it would take every other context with it,
// so it stays initialised until the process ends.
EGLDisplay SurfacelessDisplay(std::string& error) {
    // The first call's outcome is kept, good or bad: later calls return the same display and copy
    // the same failure text, which is empty after a success and so clears error.
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY) {
            failure = "EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)";
        } else if (!eglInitialize(display, &major, &minor)) {
            failure = fmt::format("eglInitialize failed (0x{:x})", eglGetError());
            // Lets callers test for EGL_NO_DISPLAY alone, whichever step failed.
            display = EGL_NO_DISPLAY;
        }
    }
    error = failure;
    return display;
}

}  // namespace

// The context handle also tells the destructor how far Create got: while it is EGL_NO_CONTEXT
// there are no GL objects to free.
struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

OffscreenContext::OffscreenContext() : egl_(std::make_unique<Egl>()) {}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(glm::ivec2 size, std::string& error, int samples) {
    // From here on, each early return destroys this object, and its destructor frees whatever has
    // been made so far.
    std::unique_ptr<OffscreenContext> context(new OffscreenContext());
    Egl& egl = *context->egl_;
    egl.display = SurfacelessDisplay(error);
    if (egl.display == EGL_NO_DISPLAY) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL cannot bind OpenGL ES";
        return nullptr;
    }
    // The surface type is named although no surface is made: EGL's default asks for window
    // support, which a surfaceless platform lacks. Depth is not asked for, since a renderbuffer
    // supplies it.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(egl.display, configAttributes, &config, 1, &count) || count == 0) {
        error = "EGL offers no OpenGL ES 3 configuration";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    egl.context = eglCreateContext(egl.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl.context == EGL_NO_CONTEXT) {
        error = fmt::format("cannot create an OpenGL ES 3 context (0x{:x})", eglGetError());
        return nullptr;
    }
    if (!eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl.context)) {
        error = fmt::format("cannot make the OpenGL ES context current without a surface (0x{:x})", eglGetError());
        return nullptr;
    }
    // The limit can only be read once the context is current. Where GL allows 8 samples, asking
    // for 16 gives 8 and asking for 0 gives 1, which means no multisampling.
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    context->samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    // An attachment without width or height would make the framebuffer incomplete, so 0 by 0
    // becomes 1 by 1.
    context->size_ = glm::max(size, glm::ivec2(1));
    if (!context->CreateBuffers(error)) return nullptr;
    return context;
}

OffscreenContext::~OffscreenContext() {
    if (egl_->context != EGL_NO_CONTEXT) {
        // Deletes act on the current context, and with another one current they would hit its
        // objects of the same numbers. The context is then released before it is destroyed,
        // because EGL keeps a destroyed context alive while it is current.
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
        DeleteBuffers();
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(egl_->display, egl_->context);
    }
}

bool OffscreenContext::CreateBuffers(std::string& error) {
    const bool multisampled = samples_ > 1;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // A sample count of 0 gives ordinary storage, so one call covers both cases. Colour and depth
    // must have the same count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, multisampled ? samples_ : 0, GL_RGBA8, size_.x, size_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, multisampled ? samples_ : 0, GL_DEPTH24_STENCIL8, size_.x,
                                     size_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = fmt::format("the off-screen framebuffer ({}x{}, {} samples) is incomplete", size_.x, size_.y, samples_);
        return false;
    }
    // Only colour is ever read back, so the resolve framebuffer has no depth.
    if (multisampled) {
        glGenFramebuffers(1, &resolveFramebuffer_);
        glGenRenderbuffers(1, &resolveColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.x, size_.y);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the off-screen resolve framebuffer is incomplete";
            return false;
        }
        // The resolve framebuffer is only a blit target; drawing belongs in the multisampled one.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    glViewport(0, 0, size_.x, size_.y);
    return true;
}

void OffscreenContext::DeleteBuffers() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint framebuffers[] = {framebuffer_, resolveFramebuffer_};
    const GLuint renderbuffers[] = {color_, depth_, resolveColor_};
    // GL ignores zeros here, so the resolve names may be unset, as they are with one sample.
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    // ReadPixels takes a nonzero resolveFramebuffer_ to mean multisampling, so no stale name may
    // stay behind.
    framebuffer_ = color_ = depth_ = resolveFramebuffer_ = resolveColor_ = 0;
}

void OffscreenContext::Resize(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    // Compared after clamping, so 0 by 0 on a 1 by 1 target changes nothing. An unchanged size
    // keeps the buffers and the image in them.
    if (size == size_) return;
    Bind();
    DeleteBuffers();
    size_ = size;
    std::string error;
    CreateBuffers(error);
}

void OffscreenContext::Bind() {
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

std::vector<std::uint8_t> OffscreenContext::ReadPixels() {
    if (resolveFramebuffer_) {
        glDisable(GL_SCISSOR_TEST);  // a blit only copies what the scissor lets through
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        // From a multisampled source, GL ES demands the same rectangle on both sides, so this
        // cannot also scale or flip the image.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    }
    const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    std::vector<std::uint8_t> pixels(row * size_.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Sets both the read and the draw target, so later drawing lands in the context's own
    // framebuffer again and not in the resolve one.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // GL counts rows from the bottom; images from the top.
    std::vector<std::uint8_t> flipped(pixels.size());
    // At a height of 4, y 0 takes GL's row 3 and y 3 takes its row 0.
    for (int y = 0; y < size_.y; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(size_.y - 1 - y) * row], row,
                    &flipped[static_cast<std::size_t>(y) * row]);
    return flipped;
}

std::string OffscreenContext::Description() const {
    auto text = [](GLenum name) {
        // glGetString gives null on an error, and a std::string must not be built from null.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return fmt::format("{} on {} ({} samples)", text(GL_VERSION), text(GL_RENDERER), samples_);
}

}  // namespace engine
