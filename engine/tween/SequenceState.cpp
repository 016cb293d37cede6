#include "engine/tween/SequenceState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {

void SequenceState::Append(Tween tween) {
    Step step;
    step.start = duration_;
    step.duration = std::max(0.0, tween.duration);
    step.tween = std::move(tween);
    duration_ += step.duration;
    steps_.push_back(std::move(step));
}

void SequenceState::AppendInterval(double seconds) {
    Step step;
    step.start = duration_;
    step.duration = std::max(0.0, seconds);
    duration_ += step.duration;
    steps_.push_back(std::move(step));
}

void SequenceState::SetDelay(double seconds) {
    if (!started_) {
        delayLeft_ = std::max(0.0, seconds);
    }
}

void SequenceState::SetLoops(int loops) { loops_ = loops == 0 ? 1 : loops; }

void SequenceState::Kill(bool complete) {
    if (!Alive()) {
        return;
    }
    // Marked first: a setter that kills this sequence again must find it dead.
    killed_ = true;
    if (complete) {
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            if (steps_[i].tween && !steps_[i].tween->target.alive.Expired()) {
                const Tween tween = *steps_[i].tween;
                tween.target.set(tween.to);
            }
        }
    }
}

bool SequenceState::EveryTargetGone() const {
    bool anyTween = false;
    for (const Step& step : steps_) {
        if (step.tween) {
            anyTween = true;
            if (!step.tween->target.alive.Expired()) {
                return false;
            }
        }
    }
    return anyTween;
}

void SequenceState::BeginCycle() {
    for (Step& step : steps_) {
        step.begun = false;
        step.done = false;
    }
    position_ = 0.0;
}

// Brings every step up to `position` in the current cycle, in order. Steps are indexed
// afresh on each turn: a setter may append to this very sequence.
void SequenceState::Sweep(double position) {
    for (std::size_t i = 0; i < steps_.size() && !killed_; ++i) {
        Step& step = steps_[i];
        if (step.done) {
            continue;
        }
        if (step.start > position + kTimeTolerance) {
            break;  // steps are end to end: none after this one has begun either
        }
        const bool reachesEnd = position >= step.start + step.duration - kTimeTolerance;
        if (!step.tween) {
            step.done = reachesEnd;
            continue;
        }
        if (step.tween->target.alive.Expired()) {
            step.done = true;
            continue;
        }
        const TweenTarget& target = step.tween->target;
        if (!step.begun) {
            step.begun = true;
            if (!step.captured) {
                step.from = target.get();
                step.captured = true;
            }
        }
        glm::vec3 value = step.tween->to;
        if (reachesEnd) {
            step.done = true;
        } else {
            const double progress = (position - step.start) / step.duration;
            const float share = static_cast<float>(EaseValue(step.tween->ease, progress));
            value = step.from + (step.tween->to - step.from) * share;
        }
        // The setter is user code: call it through a copy, so that whatever it does to
        // this sequence cannot pull the function out from under the call.
        const std::function<void(glm::vec3)> set = target.set;
        set(value);
    }
}

void SequenceState::Advance(double dt) {
    if (!Playing()) {
        return;
    }
    if (EveryTargetGone()) {
        killed_ = true;
        return;
    }
    double left = std::max(0.0, dt);
    if (!started_) {
        started_ = true;
    }
    if (delayLeft_ > 0.0) {
        if (left < delayLeft_ - kTimeTolerance) {
            delayLeft_ -= left;
            return;
        }
        left = std::max(0.0, left - delayLeft_);
        delayLeft_ = 0.0;
    }
    while (!killed_) {
        const double cycleLeft = duration_ - position_;
        if (left < cycleLeft - kTimeTolerance) {
            position_ += left;
            Sweep(position_);
            return;
        }
        Sweep(duration_);
        if (killed_) {
            return;
        }
        left = std::max(0.0, left - cycleLeft);
        ++cyclesDone_;
        if (loops_ >= 0 && cyclesDone_ >= loops_) {
            finished_ = true;
            return;
        }
        if (duration_ <= 0.0) {
            return;  // an empty cycle repeats once per update rather than forever
        }
        // Whole cycles that fit in what is left would only set the same values again.
        if (left >= duration_) {
            if (loops_ < 0) {
                left = std::fmod(left, duration_);
            } else {
                const double whole = std::floor(left / duration_);
                const int remaining = loops_ - cyclesDone_;
                if (whole >= remaining) {
                    cyclesDone_ = loops_;
                    finished_ = true;
                    return;
                }
                cyclesDone_ += static_cast<int>(whole);
                left -= whole * duration_;
            }
        }
        BeginCycle();
    }
}

}  // namespace engine::detail
