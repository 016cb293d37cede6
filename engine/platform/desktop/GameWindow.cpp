/*
 * Runs a Runtime in a GLFW window and feeds it the window system's events. Open sets up the
 * library, window, context and renderer in that order, and the destructor takes them down. The
 * callbacks mostly just note what happened in resized_, exposed_, pointer_ and wake_; Run hands
 * the first three to each turn, draws if the turn's decision says so, and sleeps in WaitForEvents
 * until wake_ or the deadline. Mouse events pass through TapDetector and then Queue, which
 * converts them to framebuffer pixels.
 */
#include "engine/platform/desktop/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <utility>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Log.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/DrawingCache.h"
#include "engine/render/ViewCapture.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// GLFW reports failures through a callback; the last one explains a null return.
std::string& LastGlfwError() {
    // A function-local static is built on first use, so the error callback can write to it at
    // whatever moment GLFW first reports.
    static std::string text;
    return text;
}

void RecordGlfwError(int code, const char* description) {
    LastGlfwError() = fmt::format("{} (GLFW error 0x{:x})", description ? description : "unknown", code);
}

// Valid only once the constructor has stored the user pointer.
GameWindow& From(GLFWwindow* window) { return *static_cast<GameWindow*>(glfwGetWindowUserPointer(window)); }

// The wanted size at the primary monitor's content scale, shrunk to fit its work area
// with room for the title bar; the result is in unscaled units, as glfwCreateWindow takes
// them with GLFW_SCALE_TO_MONITOR.
glm::ivec2 FitToMonitor(glm::ivec2 wanted) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return wanted;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetMonitorWorkarea(monitor, &x, &y, &width, &height);
    if (width <= 0 || height <= 0) return wanted;
    // The fit is judged at the scaled size but applied to the unscaled one. For 540 x 960 at scale
    // 2 on a 1920 x 1080 work area, scaled is 1080 x 1920 and room 1728 x 972; shrink is 972 /
    // 1920 = 0.50625, giving 273 x 486.
    const glm::vec2 scaled = glm::vec2(wanted) * glm::vec2(std::max(scaleX, 1.0f), std::max(scaleY, 1.0f));
    const glm::vec2 room = glm::vec2(static_cast<float>(width), static_cast<float>(height)) * 0.9f;
    const float shrink = std::min({1.0f, room.x / scaled.x, room.y / scaled.y});
    return glm::max(glm::ivec2(glm::round(glm::vec2(wanted) * shrink)), glm::ivec2(1));
}

GLFWwindow* CreateGlfwWindow(const GameWindowOptions& options, glm::ivec2 size, int contextApi) {
    // Hints persist between calls, so each attempt starts again from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, contextApi);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // Shown once the renderer is ready, so the first thing seen is a drawn frame.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    return glfwCreateWindow(size.x, size.y, options.title.c_str(), nullptr, nullptr);
}

// The kept size: "WIDTH HEIGHT FULLSCREEN" in screen coordinates; nullopt when missing or
// not sensible (the window then opens at its default size).
struct KeptSize {
    glm::ivec2 size{0};
    bool fullScreen = false;
};

// A missing file gives nullopt silently, as on a first start; one that exists but does not parse
// or is out of range is also logged.
std::optional<KeptSize> ReadKeptSize(const std::string& file) {
    if (file.empty()) return std::nullopt;
    std::ifstream in(file);
    if (!in) return std::nullopt;
    KeptSize kept;
    int full = 0;
    // "540 960 0" passes; "100 960 0" is refused because the width is under 120, and so is a line
    // with a third number other than 0 or 1.
    if (!(in >> kept.size.x >> kept.size.y >> full) || kept.size.x < 120 || kept.size.y < 120 || kept.size.x > 16384 ||
        kept.size.y > 16384 || (full != 0 && full != 1)) {
        Log::ErrorF("Window: the kept window size in {} is not readable; the window opens at its usual size", file);
        return std::nullopt;
    }
    kept.fullScreen = full == 1;
    return kept;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const GameWindowOptions& options, WindowOpenError& error) {
    // Installed before glfwInit so that a failure of glfwInit itself has a text to report.
    glfwSetErrorCallback(RecordGlfwError);
    if (!glfwInit()) {
        error = {WindowOpenError::Kind::NoDisplay, LastGlfwError()};
        return nullptr;
    }
    const std::optional<KeptSize> kept = ReadKeptSize(options.sizeFile);
    const glm::ivec2 size = kept ? kept->size : FitToMonitor(options.size);
    GLFWwindow* window = CreateGlfwWindow(options, size, GLFW_NATIVE_CONTEXT_API);
    if (!window) {
        // Some X servers offer ES contexts only through EGL.
        Log::InfoF("Window: no native OpenGL ES 3.0 context ({}); trying EGL", LastGlfwError());
        window = CreateGlfwWindow(options, size, GLFW_EGL_CONTEXT_API);
    }
    // No GameWindow exists yet whose destructor would shut GLFW down, so this path does it by
    // hand, after the error text has been put together.
    if (!window) {
        error = {WindowOpenError::Kind::NoContext, "no window with an OpenGL ES 3.0 context: " + LastGlfwError()};
        glfwTerminate();
        return nullptr;
    }
    // The swap interval applies to the current context, and the renderer needs one too, so this
    // comes before both. With an interval of 1 a swap waits for the display's refresh.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    // From here on game owns the window: an early return destroys it and terminates GLFW through
    // the destructor.
    std::unique_ptr<GameWindow> game(new GameWindow(window, options));
    std::string rendererError;
    if (!game->renderer_->Initialise(rendererError)) {
        error = {WindowOpenError::Kind::NoRenderer, "the renderer could not start: " + rendererError};
        return nullptr;
    }
    game->renderer_->SetOverlay(options.overlay);
    game->renderer_->SetDrawingCacheFolder(options.drawingCacheFolder, ProgramFileStamp());
    game->renderer_->SetQuickFirstFrame(true);
    glfwShowWindow(window);
    // The window was created at its kept windowed size, so the toggle records that as the size to
    // go back to.
    if (kept && kept->fullScreen) game->ToggleFullScreen();
    return game;
}

GameWindow::GameWindow(GLFWwindow* window, const GameWindowOptions& options)
    : window_(window), options_(options), renderer_(std::make_unique<Renderer>()) {
    // Set before the callbacks are installed, since they reach this object through it. The
    // framebuffer size is asked for once here because its callback reports only later changes.
    glfwSetWindowUserPointer(window_, this);
    glfwGetFramebufferSize(window_, &framebufferSize_.x, &framebufferSize_.y);
    InstallCallbacks();
}

GameWindow::~GameWindow() {
    // The size has to be read while the window still exists.
    SaveSize();
    // GL objects go while their context is still current.
    renderer_.reset();
    glfwDestroyWindow(window_);
    glfwTerminate();
}

void GameWindow::InstallCallbacks() {
    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int width, int height) {
        GameWindow& self = From(w);
        self.framebufferSize_ = {width, height};
        self.resized_ = true;
        self.wake_ = true;
    });
    glfwSetWindowRefreshCallback(window_, [](GLFWwindow* w) {
        GameWindow& self = From(w);
        self.exposed_ = true;
        self.wake_ = true;
    });
    // GLFW has already set the should-close flag when this runs; waking the loop is enough for it
    // to be seen.
    glfwSetWindowCloseCallback(window_, [](GLFWwindow* w) { From(w).wake_ = true; });
    // With the focus gone the release may never arrive. Cancel gives a DragEnd for a drag under
    // way and nothing for a plain press, so no tap comes of it.
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
        GameWindow& self = From(w);
        if (!focused) self.Queue(self.tapDetector_.Cancel());
    });
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
        if (key == GLFW_KEY_F11 && action == GLFW_PRESS) From(w).ToggleFullScreen();
    });
    glfwSetMouseButtonCallback(
        window_, [](GLFWwindow* w, int button, int action, int) { From(w).OnMouseButton(button, action); });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { From(w).OnCursorMoved({x, y}); });
}

bool GameWindow::FullScreen() const { return glfwGetWindowMonitor(window_) != nullptr; }

void GameWindow::ToggleFullScreen() {
    if (FullScreen()) {
        // windowedSize_ holds what was stored on going full-screen; the floor of 120 matches the
        // smallest size ReadKeptSize accepts.
        const glm::ivec2 size = glm::max(windowedSize_, glm::ivec2(120));
        glfwSetWindowMonitor(window_, nullptr, windowedPos_.x, windowedPos_.y, size.x, size.y, GLFW_DONT_CARE);
    } else {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // Without a monitor or its video mode the window stays as it is, and nothing is marked for
        // redrawing.
        if (!mode) return;
        // Both are read before the switch; afterwards they would describe the full-screen window.
        glfwGetWindowPos(window_, &windowedPos_.x, &windowedPos_.y);
        glfwGetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
        // Taking the monitor's current mode keeps its resolution and refresh rate unchanged.
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
    // The size callback may come only with the next events; the next frame needs it now.
    glfwGetFramebufferSize(window_, &framebufferSize_.x, &framebufferSize_.y);
    resized_ = true;
    exposed_ = true;
    wake_ = true;
}

void GameWindow::SaveSize() const {
    if (options_.sizeFile.empty()) return;
    const bool full = FullScreen();
    // In full-screen the size from before the switch is kept, with the flag 1 beside it, so the
    // next start can restore both states.
    glm::ivec2 size = windowedSize_;
    if (!full) glfwGetWindowSize(window_, &size.x, &size.y);
    // A window without a size leaves the file as it was, since opening it below would empty it.
    if (size.x <= 0 || size.y <= 0) return;
    std::ofstream out(options_.sizeFile, std::ios::trunc);
    out << size.x << ' ' << size.y << ' ' << (full ? 1 : 0) << '\n';
    if (!out) Log::ErrorF("Window: could not keep the window's size in {}", options_.sizeFile);
}

void GameWindow::OnMouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    // The button callback carries no position, so the cursor is asked for here.
    glm::dvec2 cursor;
    glfwGetCursorPos(window_, &cursor.x, &cursor.y);
    if (action == GLFW_PRESS) {
        tapDetector_.Press(cursor);
        return;
    }
    // A release without a press, such as one whose press was cancelled by a focus loss, gives no
    // steps and queues nothing.
    Queue(tapDetector_.Release(cursor));
}

void GameWindow::OnCursorMoved(glm::dvec2 cursor) {
    // Hovering stops here, before Queue asks for the window's size, and leaves wake_ alone.
    if (tapDetector_.IsPressed()) Queue(tapDetector_.Move(cursor));
}

void GameWindow::Queue(const std::vector<PointerStep>& steps) {
    glm::ivec2 windowSize;
    glfwGetWindowSize(window_, &windowSize.x, &windowSize.y);
    for (const PointerStep& step : steps) {
        // While the window or framebuffer has no size there is no pixel to name, so the step is
        // dropped and the loop is not woken.
        if (const std::optional<glm::vec2> pixel = CursorToFramebuffer(step.cursor, windowSize, framebufferSize_)) {
            pointer_.push_back({step.phase, *pixel});
            wake_ = true;
        }
    }
}

// Returns at once if wake_ is already set. Otherwise it keeps waiting, because
// glfwWaitEventsTimeout comes back for any event, including mouse motion that matters to nobody.
void GameWindow::WaitForEvents(double deadline) {
    while (!wake_ && !glfwWindowShouldClose(window_)) {
        const double remaining = deadline - glfwGetTime();
        // Events are still polled once when the deadline has passed; with waits of zero the loop
        // would otherwise never receive input or a close.
        if (remaining <= 0.0) {
            glfwPollEvents();
            break;
        }
        glfwWaitEventsTimeout(remaining);
    }
    // Cleared only on the way out: what woke the loop sits in the flags and pointer_, which the
    // next turn takes.
    wake_ = false;
}

void GameWindow::Run(Runtime& runtime, DesktopPlatform& platform) {
    LoopTurns turns(runtime, options_.overlay);
    // The notebook's pictures are drawn by this window's renderer while it runs.
    ViewPictures* views = runtime.services().views;
    if (views) CaptureViewsWith(*views, *renderer_);
    // Nothing has been drawn into the new window yet, and the runtime must learn its size.
    exposed_ = true;
    resized_ = true;
    const double opened = glfwGetTime();
    // Starting from opened makes the first delta close to zero instead of counting the time spent
    // opening the window.
    double last = opened;
    double plannedWait = 0.0;

    while (!glfwWindowShouldClose(window_)) {
        const double start = glfwGetTime();
        // plannedWait is the sleep the previous turn asked for, passed along so that FrameDelta
        // can take it into account.
        const double dt = FrameDelta(start - last, plannedWait);
        last = start;
        platform.ReapChildren();

        // std::exchange takes each value and resets it before the turn runs, so anything noted
        // during the turn is kept for the next one.
        const RedrawDecision decision = turns.Turn({std::exchange(resized_, false), std::exchange(exposed_, false),
                                                    framebufferSize_, std::exchange(pointer_, {})},
                                                   dt, start);
        // Checked after the turn, in which the game may have asked to quit, and before drawing, so
        // no frame is drawn once it has.
        if (platform.QuitRequested()) {
            glfwSetWindowShouldClose(window_, GLFW_TRUE);
            break;
        }
        if (decision.redraw) {
            renderer_->DrawFrame(runtime.activeScene(), framebufferSize_);
            glfwSwapBuffers(window_);
            // The counter belongs to the window, not to this call, so a second Run neither logs a
            // first frame nor calls afterFirstFrame again.
            if (++framesDrawn_ == 1) {
                Log::InfoF("Window: first frame presented, {} x {} pixels, {:.3f} s after the window opened",
                           framebufferSize_.x, framebufferSize_.y, glfwGetTime() - opened);
                if (options_.afterFirstFrame) options_.afterFirstFrame();
            }
        }
        plannedWait = decision.waitSeconds;
        // The deadline counts from the start of the turn, so time spent on the frame comes off the
        // sleep: with a wait of 0.016 s and 0.010 s of work, about 0.006 s remain.
        WaitForEvents(start + decision.waitSeconds);
    }
    // Takes back the capture set above, so views does not go on using a renderer that is destroyed
    // with this window.
    if (views) views->SetCapture({});
}

}  // namespace engine
