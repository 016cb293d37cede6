#pragma once
// The desktop window: a portrait, resizable GLFW window with an OpenGL ES 3.0 context, and
// the main loop that runs the game in it on a real clock. When it draws and how long it
// sleeps is written down in FramePacing.h; how clicks become taps and drags, in PointerTaps.h.
//
// One iteration of the loop:
//   1. finished web-address openers are collected;
//   2. the taps, drags, resizes and exposes gathered while sleeping are handed over (the
//      runtime is told the framebuffer size; taps and drags go to Runtime::QueuePointer in
//      framebuffer pixels);
//   3. runtime.Frame(dt) with the real time since the last iteration (see FrameDelta);
//   4. a quit the game asked for closes the window;
//   5. the redraw rule decides; if it says so, the renderer draws and the buffers swap;
//   6. the loop sleeps in the window system until the rule's timeout or an event that
//      matters (a tap, a drag's step, a resize, an expose, a close); mouse motion without a
//      button held wakes nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/PointerTaps.h"
#include "engine/ui/OverlayCanvas.h"

struct GLFWwindow;

namespace engine {

class DesktopPlatform;
class Renderer;
class Runtime;

struct GameWindowOptions {
    std::string title;  // the application names itself
    // In screen coordinates at content scale 1; scaled to the monitor's content scale, and
    // shrunk (keeping the shape) when it would not fit the monitor's work area.
    glm::ivec2 size{540, 960};
    // Drawn over the game (the ads); none by default.
    OverlayLayer overlay;
    // Called once, right after the first frame is presented: work the first sight of the
    // game should not wait for (making the sounds, opening the sound device).
    std::function<void()> afterFirstFrame;
    // Where rasterised drawings are kept between starts; empty: they are drawn every start.
    std::string drawingCacheFolder;
    // A small file keeping the window's size (and whether it was full-screen) between
    // starts; empty: it opens at `size` every time. A missing or damaged file is ignored.
    std::string sizeFile;
};

struct WindowOpenError {
    enum class Kind {
        NoDisplay,   // the window system could not be reached (no DISPLAY)
        NoContext,   // no window with an OpenGL ES 3.0 context
        NoRenderer,  // the renderer could not set itself up in that context
    };
    Kind kind = Kind::NoDisplay;
    std::string message;
};

class GameWindow {
public:
    // Opens the window (shown) with its context current and the renderer ready, or says
    // why it could not. One window at a time: it owns the window system while it lives.
    static std::unique_ptr<GameWindow> Open(const GameWindowOptions& options, WindowOpenError& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Runs the game until the window is closed or platform.Quit() is asked for.
    void Run(Runtime& runtime, DesktopPlatform& platform);

    glm::ivec2 FramebufferSize() const { return framebufferSize_; }
    // Frames drawn and presented since the window opened.
    long FramesDrawn() const { return framesDrawn_; }
    // F11: full-screen on the primary monitor, and back to the window as it was.
    void ToggleFullScreen();
    bool FullScreen() const;

private:
    GameWindow(GLFWwindow* window, const GameWindowOptions& options);
    void InstallCallbacks();
    void OnMouseButton(int button, int action);
    void OnCursorMoved(glm::dvec2 cursor);
    void Queue(const std::vector<PointerStep>& steps);
    void SaveSize() const;
    void WaitForEvents(double deadline);

    GLFWwindow* window_;
    GameWindowOptions options_;
    std::unique_ptr<Renderer> renderer_;
    TapDetector tapDetector_;
    std::vector<PointerEvent> pointer_;  // framebuffer pixels, gathered while sleeping
    glm::ivec2 framebufferSize_{0};
    bool resized_ = false;
    bool exposed_ = false;
    // Something arrived that the loop must answer before its timeout.
    bool wake_ = false;
    long framesDrawn_ = 0;
    // The window's place and size before it went full-screen (screen coordinates).
    glm::ivec2 windowedPos_{0};
    glm::ivec2 windowedSize_{0};
};

}  // namespace engine
