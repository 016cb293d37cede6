#pragma once
// The game on a web page: a WebGL2 context on the page's canvas, the canvas kept at the
// size the page lays it out at times devicePixelRatio, touches and mouse clicks as taps and drags,
// and the browser's frame loop running the game on the real clock. When it draws is the
// desktop window's rule (engine/platform/FramePacing.h): the canvas keeps its last frame
// while nothing changes, and iterations inside a planned sleep do nothing at all unless
// input, a resize or the page coming back wakes them.
//
// Touches and clicks arrive through html5.h in CSS pixels relative to the canvas; they are
// scaled by the canvas's pixels per CSS pixel (PointerTaps.h) before Runtime::QueuePointer.
// The touch handlers take the events (preventDefault), so the browser neither scrolls,
// zooms on a double tap, selects text nor sends the emulated mouse events after them.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FramePacing.h"
#include "engine/platform/PointerTaps.h"
#include "engine/scene/Viewport.h"
#include "engine/ui/OverlayCanvas.h"

namespace engine {

class Renderer;
class Runtime;
class WebPlatform;

struct WebGameLoopOptions {
    // A CSS selector of the page's canvas.
    std::string canvas = "#canvas";
    // Drawn over the game (the ads); none by default.
    OverlayLayer overlay;
    // Once, as soon as the first frame is drawn (the page's ready signal): the browser
    // shows it when the callback that drew it returns.
    std::function<void()> onFirstFrame;
    // Once, in the callback after the first frame, so that the frame is already on screen:
    // work that may wait (making the sounds).
    std::function<void()> afterFirstFrame;
    // What Quit means on a page that cannot close itself; called from the loop.
    std::function<void()> onQuit;
    // Each time the finger or the mouse goes up on the page: browsers only let sound start
    // from such a gesture.
    std::function<void()> onGesture;
};

class WebGameLoop {
public:
    // The context and the renderer on the canvas, or nullptr with the reason in error.
    static std::unique_ptr<WebGameLoop> Open(WebGameLoopOptions options, std::string& error);
    ~WebGameLoop();
    WebGameLoop(const WebGameLoop&) = delete;
    WebGameLoop& operator=(const WebGameLoop&) = delete;

    // Hands the loop to the browser and returns; runtime and platform must outlive it
    // (a page's objects live until the page goes).
    void Start(Runtime& runtime, WebPlatform& platform);

    // Draws at the next callback whatever the redraw rule says: for changes made outside
    // the loop (a script stepping the runtime itself).
    void RequestRedraw() {
        exposed_ = true;
        wake_ = true;
    }

    long FramesDrawn() const { return framesDrawn_; }

private:
    explicit WebGameLoop(WebGameLoopOptions options);
    void InstallCallbacks();
    void UpdateCanvasSize();
    // The detector's taps and drag steps, from CSS pixels to the canvas's.
    void Queue(const std::vector<PointerStep>& steps);
    void Iterate();
    static void IterateThunk(void* self);

    WebGameLoopOptions options_;
    std::unique_ptr<Renderer> renderer_;
    int context_ = 0;
    Runtime* runtime_ = nullptr;
    WebPlatform* platform_ = nullptr;
    TapDetector tapDetector_;
    std::optional<long> touch_;  // the finger being followed; others are ignored
    std::vector<PointerEvent> pointer_;
    glm::ivec2 canvasSize_{0};
    glm::dvec2 cssSize_{0.0};
    EdgeInsets safeArea_;  // in canvas pixels
    bool resized_ = true;
    bool exposed_ = true;
    bool wake_ = false;
    std::optional<LoopTurns> turns_;  // from Start on
    double last_ = 0.0;
    double plannedWait_ = 0.0;
    double sleepUntil_ = 0.0;
    double opened_ = 0.0;
    long framesDrawn_ = 0;
};

}  // namespace engine
