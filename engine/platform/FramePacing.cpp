/*
 * Runs one turn of the host's loop and decides whether to draw and how long to sleep.
 * LoopTurns::Turn passes the input to the runtime, advances it, lets the watch compare scene and
 * overlay with the last turn, and gives the result to the policy. The watch has to come after the
 * frame, or it would miss what that frame started or replaced.
 */
#include "engine/platform/FramePacing.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Runtime.h"

namespace engine {
RedrawDecision RedrawPolicy::Decide(const LoopActivity& activity, double now) {
    const bool changed = activity.tapped || activity.sceneReplaced || activity.resized || activity.exposed ||
                         activity.adsOverlayChanged || activity.adsCountingDown || activity.activeRoutines > 0 ||
                         activity.activeTweens > 0;
    // A change at 10.0 keeps drawing until 10.5: a turn at 10.4 still draws, one at exactly 10.5
    // does not. Pending calls are left out of `changed`; they only shorten the sleep.
    if (changed) drawUntil_ = now + kGracePeriod;
    if (drawUntil_ && now < *drawUntil_) return {true, kFrameInterval};
    drawUntil_.reset();
    return {false, activity.pendingCalls > 0 ? kFrameInterval : kIdleWait};
}

double FrameDelta(double measured, double plannedWait) {
    // After a planned wait of 0.25, a measured 3.0 is cut to 0.35 and 0.2 passes unchanged; a
    // negative measurement becomes 0.
    return std::clamp(measured, 0.0, std::max(plannedWait, 0.0) + kMaxFrameDelta);
}

void RuntimeActivityWatch::Note(Runtime& runtime, const OverlayLayer& overlay, LoopActivity& activity) {
    activity.sceneReplaced = runtime.activeScene() != shownScene_;
    shownScene_ = runtime.activeScene();
    activity.activeRoutines = runtime.routines().ActiveCount();
    activity.pendingCalls = runtime.routines().PendingCallCount();
    activity.activeTweens = runtime.tweens().ActiveCount();
    if (!overlay.look) return;
    OverlayLook look = overlay.look();
    // The first look seen counts as a change, since there is nothing to compare it with.
    activity.adsOverlayChanged = !seenOverlay_ || *seenOverlay_ != look;
    activity.adsCountingDown = look.moving;
    seenOverlay_ = std::move(look);
}

LoopTurns::LoopTurns(Runtime& runtime, OverlayLayer overlay)
    : runtime_(runtime), overlay_(std::move(overlay)), watch_(runtime.activeScene()) {}

RedrawDecision LoopTurns::Turn(LoopInput input, double dt, double now) {
    LoopActivity activity;
    activity.resized = input.resized;
    activity.exposed = input.exposed;
    // A minimised window has no size; the game keeps the last one it was laid out for.
    if (input.resized && input.size.x > 0 && input.size.y > 0) runtime_.SetScreenSize(glm::vec2(input.size));
    activity.tapped = !input.pointer.empty();
    for (const PointerEvent& event : input.pointer) runtime_.QueuePointer(event);
    runtime_.Frame(dt);
    watch_.Note(runtime_, overlay_, activity);
    RedrawDecision decision = policy_.Decide(activity, now);
    // A window without size is never drawn, but the wait stays as decided.
    decision.redraw = decision.redraw && input.size.x > 0 && input.size.y > 0;
    return decision;
}

}  // namespace engine
