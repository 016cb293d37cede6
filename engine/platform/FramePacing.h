#pragma once
// When the game's window (the desktop's, or the web page's canvas) draws, and how long its
// loop sleeps.
//
// The redraw rule (the one place it is written down). An escape room is still most of
// the time, so the window draws only when something may have changed on screen:
//   - a tap or a drag arrived (it may have opened, moved or shown anything);
//   - a timed routine or a tween is running (they animate);
//   - the scene was replaced;
//   - the window was resized or exposed (its contents are gone);
//   - the overlay layer (the ads) changed, or it moves by itself (a full-screen ad counts down);
// and for kGracePeriod seconds after the last of these, because effects land a frame or
// two after their cause (start steps of objects a tap showed run in the next frame).
// While drawing, the loop runs at most once per kFrameInterval (vsync usually paces it;
// Xvfb and some drivers have none). Otherwise the loop draws nothing and sleeps in the
// window system until an event or the timeout: one frame interval while delayed calls are
// pending (they may change the view, and should fire on time), kIdleWait when nothing is
// pending at all. Every iteration, drawn or not, advances the runtime by the real time
// that passed (see FrameDelta), so delayed calls keep time while the window sleeps.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/PointerEvent.h"
#include "engine/ui/OverlayCanvas.h"

namespace engine {

class Runtime;
class Scene;

// What happened in one iteration of the loop, as the rule needs it.
struct LoopActivity {
    bool tapped = false;
    bool sceneReplaced = false;
    bool resized = false;
    bool exposed = false;
    bool adsOverlayChanged = false;
    bool adsCountingDown = false;
    std::size_t activeRoutines = 0;
    std::size_t activeTweens = 0;
    std::size_t pendingCalls = 0;
};

struct RedrawDecision {
    bool redraw = false;
    // The longest the loop may sleep waiting for events, from the start of the iteration.
    double waitSeconds = 0.0;
};

class RedrawPolicy {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;
    static constexpr double kGracePeriod = 0.5;
    static constexpr double kIdleWait = 0.25;

    // now: real seconds, any origin, never decreasing.
    RedrawDecision Decide(const LoopActivity& activity, double now);

private:
    std::optional<double> drawUntil_;
};

// The part of an iteration's activity that the runtime and the overlay layer tell, after the
// runtime's frame ran: whether the scene was replaced, what is running or pending, and
// whether the overlay changed since the last iteration or moves.
class RuntimeActivityWatch {
public:
    // Starts from the scene shown now (the first iteration does not count it as replaced).
    explicit RuntimeActivityWatch(const Scene* shown) : shownScene_(shown) {}
    // overlay: one without a look when the host shows none.
    void Note(Runtime& runtime, const OverlayLayer& overlay, LoopActivity& activity);

private:
    const Scene* shownScene_;
    std::optional<OverlayLook> seenOverlay_;
};

// What reached a host's window or canvas since the last turn of its loop.
struct LoopInput {
    bool resized = false;
    bool exposed = false;
    glm::ivec2 size{0};                 // the drawable's pixels now; 0 while minimised
    std::vector<PointerEvent> pointer;  // taps and drags, in those pixels, in order
};

// The turn of a loop that every host takes alike: the input goes to the runtime (a new size,
// the taps and drags), the runtime's frame runs, and the redraw rule decides from what happened. The
// host then draws (or not), presents, and sleeps as it is told.
class LoopTurns {
public:
    // Starts from the scene shown now. overlay: one without a look when the host shows none.
    LoopTurns(Runtime& runtime, OverlayLayer overlay);
    // dt: what the runtime advances by (FrameDelta); now: real seconds, never decreasing.
    RedrawDecision Turn(LoopInput input, double dt, double now);

private:
    Runtime& runtime_;
    OverlayLayer overlay_;
    RedrawPolicy policy_;
    RuntimeActivityWatch watch_;
};

// A longest frame: after a stall (a debugger, a suspended laptop, a window being dragged)
// the game resumes where it was instead of leaping ahead.
inline constexpr double kMaxFrameDelta = 0.1;

// The delta to advance the runtime by, from the real time measured since the last
// iteration and the sleep the loop planned: a sleep the loop asked for counts in full
// (delayed calls must fire on time), anything beyond it is cut at kMaxFrameDelta.
double FrameDelta(double measured, double plannedWait);

}  // namespace engine
