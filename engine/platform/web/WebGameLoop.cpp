/*
 * Connects a Runtime to a page's canvas through browser callbacks. Touch, mouse, resize and
 * visibility handlers don't advance the game; they leave pointer steps and flags in the object,
 * and the next Iterate that isn't asleep hands them to LoopTurns together. That turn decides
 * whether to draw and how long to sleep. Open has to succeed before Start, which supplies the
 * runtime that Iterate uses without a null check. The callbacks hold a raw pointer to the object,
 * so the destructor has to remove them.
 */
#include "engine/platform/web/WebGameLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/ViewCapture.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// The browser's frame callbacks come every ~16.7 ms; a planned sleep of one frame must not
// make the loop skip the next callback because it arrived a hair early.
constexpr double kCallbackSlack = 0.004;

double NowSeconds() { return emscripten_get_now() / 1000.0; }

}  // namespace

// Makes the context current before the renderer initialises, since GL calls go to the current
// context. error is written only when nullptr is returned.
std::unique_ptr<WebGameLoop> WebGameLoop::Open(WebGameLoopOptions options, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    // Off: the canvas then keeps showing the last frame for as long as nothing is drawn.
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative result code, so only positive values are
    // handles.
    if (context <= 0) {
        error = fmt::format("this browser gives the canvas {} no WebGL2 context (error {})", options.canvas,
                            static_cast<int>(context));
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);

    std::unique_ptr<WebGameLoop> loop(new WebGameLoop(std::move(options)));
    // Stored before the renderer starts: if Initialise fails, the loop's destructor destroys this
    // context on the way out.
    loop->context_ = static_cast<int>(context);
    std::string rendererError;
    if (!loop->renderer_->Initialise(rendererError)) {
        error = "the renderer could not start: " + rendererError;
        return nullptr;
    }
    loop->renderer_->SetOverlay(loop->options_.overlay);
    loop->UpdateCanvasSize();
    loop->InstallCallbacks();
    return loop;
}

WebGameLoop::WebGameLoop(WebGameLoopOptions options)
    : options_(std::move(options)), renderer_(std::make_unique<Renderer>()) {}

// The order matters. The frame loop and the handlers go first, so none can be called with a dead
// pointer. The views' capture, set up in Start with this renderer, is cleared before the renderer
// goes, and the renderer is released while its context still exists. The runtime is used here too,
// so it must still be alive.
WebGameLoop::~WebGameLoop() {
    emscripten_cancel_main_loop();
    const char* canvas = options_.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    if (runtime_ && runtime_->services().views) runtime_->services().views->SetCapture({});
    renderer_.reset();
    emscripten_webgl_destroy_context(context_);
}

// Canvas pixels are CSS pixels times the device ratio, rounded: 411 x 731 at 2.625 gives 1079 x
// 1919. Open calls this before there is a runtime, so the safe area is also kept in safeArea_ for
// Start to pass on.
void WebGameLoop::UpdateCanvasSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    cssSize_ = {cssWidth, cssHeight};
    const glm::ivec2 pixels{static_cast<int>(std::lround(cssWidth * ratio)),
                            static_cast<int>(std::lround(cssHeight * ratio))};
    // Setting a canvas's size clears it even when the numbers are the same, so it is done only on
    // a real change.
    if (pixels != canvasSize_) {
        canvasSize_ = pixels;
        emscripten_set_canvas_element_size(options_.canvas.c_str(), pixels.x, pixels.y);
    }
    // The page reads env(safe-area-inset-*) through Module.tatamiSafeArea (CSS pixels).
    EM_ASM({ Module.tatamiInsets = (Module.tatamiSafeArea && Module.tatamiSafeArea()) || []; });
    // An inset that is missing or not a finite number counts as 0. An inset of 47 CSS pixels at
    // ratio 3 becomes 141.
    auto inset = [ratio](double css) { return static_cast<float>(ratio * (std::isfinite(css) ? css : 0.0)); };
    safeArea_ = {inset(EM_ASM_DOUBLE({ return Module.tatamiInsets[0] || 0; })),
                 inset(EM_ASM_DOUBLE({ return Module.tatamiInsets[1] || 0; })),
                 inset(EM_ASM_DOUBLE({ return Module.tatamiInsets[2] || 0; })),
                 inset(EM_ASM_DOUBLE({ return Module.tatamiInsets[3] || 0; }))};
    if (runtime_) runtime_->SetSafeArea(safeArea_);
    resized_ = true;
    exposed_ = true;
    wake_ = true;
}

void WebGameLoop::InstallCallbacks() {
    const char* canvas = options_.canvas.c_str();
    // The lambdas capture nothing, so that they convert to the plain function pointers html5.h
    // takes; the loop comes in through data.
    auto onTouch = [](int type, const EmscriptenTouchEvent* event, void* data) -> EM_BOOL {
        WebGameLoop& self = *static_cast<WebGameLoop*>(data);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            // The event also lists fingers that are down but did not change.
            if (!touch.isChanged) continue;
            const glm::dvec2 css{static_cast<double>(touch.targetX), static_cast<double>(touch.targetY)};
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (self.touch_) {
                    // A second finger: a pinch or a slip, neither a tap nor a drag.
                    self.Queue(self.tapDetector_.Cancel());
                } else {
                    self.touch_ = touch.identifier;
                    self.tapDetector_.Press(css);
                }
            } else if (self.touch_ && *self.touch_ == touch.identifier) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) self.Queue(self.tapDetector_.Move(css));
                if (type == EMSCRIPTEN_EVENT_TOUCHEND) self.Queue(self.tapDetector_.Release(css));
                if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) self.Queue(self.tapDetector_.Cancel());
                // Lets the next touchstart follow a new finger. When a second finger lifts, its
                // identifier does not match touch_, so the first stays followed.
                if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) self.touch_.reset();
            }
        }
        // Outside the loop over fingers: it runs once per touchend, even if the finger lifted was
        // not the followed one.
        if (type == EMSCRIPTEN_EVENT_TOUCHEND && self.options_.onGesture) self.options_.onGesture();
        return EM_TRUE;
    };
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);

    auto onMouse = [](int type, const EmscriptenMouseEvent* event, void* data) -> EM_BOOL {
        WebGameLoop& self = *static_cast<WebGameLoop*>(data);
        // A mousemove reports button 0 whatever is held, so moves get past this test and are
        // filtered by IsPressed below.
        if (event->button != 0) return EM_FALSE;
        const glm::dvec2 css{static_cast<double>(event->targetX), static_cast<double>(event->targetY)};
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            self.tapDetector_.Press(css);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            if (!self.tapDetector_.IsPressed()) return EM_FALSE;
            self.Queue(self.tapDetector_.Move(css));
        } else {
            self.Queue(self.tapDetector_.Release(css));
            if (self.options_.onGesture) self.options_.onGesture();
        }
        return EM_TRUE;
    };
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, onMouse);

    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                   [](int, const EmscriptenUiEvent*, void* data) -> EM_BOOL {
                                       static_cast<WebGameLoop*>(data)->UpdateCanvasSize();
                                       return EM_FALSE;
                                   });
    emscripten_set_visibilitychange_callback(
        this, EM_TRUE, [](int, const EmscriptenVisibilityChangeEvent* event, void* data) -> EM_BOOL {
            WebGameLoop& self = *static_cast<WebGameLoop*>(data);
            if (event->hidden) {
                // The finger may lift while the page is hidden without a touchend arriving. Left
                // set, touch_ would make the next touch count as a second finger.
                self.Queue(self.tapDetector_.Cancel());
                self.touch_.reset();
            } else {
                self.exposed_ = true;
                self.wake_ = true;
            }
            return EM_FALSE;
        });
}

// Steps pile up in pointer_ until the next turn takes them. One that CursorToFramebuffer gives no
// pixel for is dropped and does not wake the loop.
void WebGameLoop::Queue(const std::vector<PointerStep>& steps) {
    const glm::ivec2 cssSize{static_cast<int>(std::lround(cssSize_.x)), static_cast<int>(std::lround(cssSize_.y))};
    for (const PointerStep& step : steps) {
        if (const std::optional<glm::vec2> pixel = CursorToFramebuffer(step.cursor, cssSize, canvasSize_)) {
            pointer_.push_back({step.phase, *pixel});
            wake_ = true;
        }
    }
}

// Everything Iterate reads is set before the callback is registered. The final EM_FALSE makes the
// registration return to the caller instead of throwing to unwind the stack.
void WebGameLoop::Start(Runtime& runtime, WebPlatform& platform) {
    runtime_ = &runtime;
    // The notebook's pictures are drawn by the page's renderer.
    if (ViewPictures* views = runtime.services().views) CaptureViewsWith(*views, *renderer_);
    platform_ = &platform;
    runtime.SetSafeArea(safeArea_);
    turns_.emplace(runtime, options_.overlay);
    opened_ = NowSeconds();
    last_ = opened_;
    // 0 frames a second: the browser's own frame callback, which pauses in hidden tabs.
    emscripten_set_main_loop_arg(&WebGameLoop::IterateThunk, this, 0, EM_FALSE);
}

void WebGameLoop::IterateThunk(void* self) { static_cast<WebGameLoop*>(self)->Iterate(); }

void WebGameLoop::Iterate() {
    // Work for after the first frame waits for the next callback: the frame is only put on
    // screen once the callback that drew it has returned.
    if (framesDrawn_ > 0 && options_.afterFirstFrame) {
        // Emptied before it is called, so it cannot run a second time.
        std::exchange(options_.afterFirstFrame, {})();
        // That work took a while; it is no time the game should see pass.
        last_ = NowSeconds();
    }
    const double start = NowSeconds();
    // A skipped callback leaves last_ alone, so the next one that runs measures the whole gap.
    if (!wake_ && start < sleepUntil_) return;
    wake_ = false;
    const double dt = FrameDelta(start - last_, plannedWait_);
    last_ = start;
    Runtime& runtime = *runtime_;

    // The flags and steps are taken out before Turn runs, so each is delivered once and anything
    // raised during the turn is kept for the next.
    const RedrawDecision decision = turns_->Turn(
        {std::exchange(resized_, false), std::exchange(exposed_, false), canvasSize_, std::exchange(pointer_, {})}, dt,
        start);
    // Checked after the turn, so a Quit made in it is handled in the same callback. The flag is
    // lowered even when onQuit is empty.
    if (platform_->TakeQuit() && options_.onQuit) options_.onQuit();
    if (decision.redraw) {
        // The scene is asked for only now, so the frame shows whichever is active after the turn
        // and onQuit.
        renderer_->DrawFrame(runtime.activeScene(), canvasSize_);
        if (++framesDrawn_ == 1) {
            Log::InfoF("Page: first frame drawn, {} x {} pixels, {:.3f} s after the loop started", canvasSize_.x,
                       canvasSize_.y, NowSeconds() - opened_);
            if (options_.onFirstFrame) options_.onFirstFrame();
        }
    }
    // Kept without the slack, for FrameDelta to compare with the real gap next time.
    plannedWait_ = decision.waitSeconds;
    // With start 10.000 and a wait of 0.0167, sleep ends at 10.0127, so a callback at 10.0165
    // still runs. A wait of 0 ends in the past and skips nothing.
    sleepUntil_ = start + decision.waitSeconds - kCallbackSlack;
}

}  // namespace engine
