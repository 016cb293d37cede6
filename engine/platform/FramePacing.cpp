#include "engine/platform/FramePacing.h"

#include <algorithm>

namespace engine {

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

}  // namespace engine
