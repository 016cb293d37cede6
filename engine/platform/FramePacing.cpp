#include "engine/platform/FramePacing.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Runtime.h"

namespace engine {
namespace {

bool SameOverlay(const AdsOverlay& a, const AdsOverlay& b) {
    return a.banner == b.banner && a.fullScreenShown == b.fullScreenShown && a.fullScreen == b.fullScreen &&
           a.secondsLeft == b.secondsLeft && a.rewardEarned == b.rewardEarned && a.closeButton == b.closeButton;
}

}  // namespace

RedrawDecision RedrawPolicy::Decide(const LoopActivity& activity, double now) {
    const bool changed = activity.tapped || activity.sceneReplaced || activity.resized || activity.exposed ||
                         activity.adsOverlayChanged || activity.adsCountingDown || activity.activeRoutines > 0 ||
                         activity.activeTweens > 0;
    if (changed) drawUntil_ = now + kGracePeriod;
    if (drawUntil_ && now < *drawUntil_) return {true, kFrameInterval};
    drawUntil_.reset();
    return {false, activity.pendingCalls > 0 ? kFrameInterval : kIdleWait};
}

double FrameDelta(double measured, double plannedWait) {
    return std::clamp(measured, 0.0, std::max(plannedWait, 0.0) + kMaxFrameDelta);
}

void RuntimeActivityWatch::Note(Runtime& runtime, const std::function<AdsOverlay()>& adsOverlay,
                                LoopActivity& activity) {
    activity.sceneReplaced = runtime.activeScene() != shownScene_;
    shownScene_ = runtime.activeScene();
    activity.activeRoutines = runtime.routines().ActiveCount();
    activity.pendingCalls = runtime.routines().PendingCallCount();
    activity.activeTweens = runtime.tweens().ActiveCount();
    if (!adsOverlay) return;
    AdsOverlay overlay = adsOverlay();
    activity.adsOverlayChanged = !seenOverlay_ || !SameOverlay(*seenOverlay_, overlay);
    activity.adsCountingDown = overlay.fullScreenShown && !overlay.rewardEarned;
    seenOverlay_ = std::move(overlay);
}

LoopTurns::LoopTurns(Runtime& runtime, std::function<AdsOverlay()> adsOverlay)
    : runtime_(runtime), adsOverlay_(std::move(adsOverlay)), watch_(runtime.activeScene()) {}

RedrawDecision LoopTurns::Turn(LoopInput input, double dt, double now) {
    LoopActivity activity;
    activity.resized = input.resized;
    activity.exposed = input.exposed;
    // A minimised window has no size; the game keeps the last one it was laid out for.
    if (input.resized && input.size.x > 0 && input.size.y > 0) runtime_.SetScreenSize(glm::vec2(input.size));
    activity.tapped = !input.taps.empty();
    for (glm::vec2 tap : input.taps) runtime_.QueueTap(tap);
    runtime_.Frame(dt);
    watch_.Note(runtime_, adsOverlay_, activity);
    RedrawDecision decision = policy_.Decide(activity, now);
    decision.redraw = decision.redraw && input.size.x > 0 && input.size.y > 0;
    return decision;
}

}  // namespace engine
