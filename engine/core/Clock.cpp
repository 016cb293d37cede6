/*
 * Keeps time as an anchor plus a count of fixed steps; a delta of another length folds the time so
 * far into a new anchor.
 */
#include "engine/core/Clock.h"

#include <cassert>

namespace engine {

Clock::Clock(double fixedStep) : fixedStep_(fixedStep) {
    assert(fixedStep > 0.0 && "Clock: the fixed step must be a positive number of seconds");
}

void Clock::Advance(double dt) {
    assert(dt >= 0.0 && "Clock::Advance: dt must be a non-negative number of seconds (time never runs back)");
    if (dt == fixedStep_) {
        Step();
        return;
    }
    // Time() is read before the count is cleared, or the steps since the old anchor would be lost.
    anchorTime_ = Time() + dt;
    stepsSinceAnchor_ = 0;
    deltaTime_ = dt;
    ++frameCount_;
}

void Clock::Step() {
    ++stepsSinceAnchor_;
    deltaTime_ = fixedStep_;
    ++frameCount_;
}

double Clock::Time() const { return anchorTime_ + static_cast<double>(stepsSinceAnchor_) * fixedStep_; }

double Clock::DeltaTime() const { return deltaTime_; }

long Clock::FrameCount() const { return frameCount_; }

}  // namespace engine
