#pragma once
// A timeline of tweens and pauses played one after another, optionally after a start
// delay and looped.
//
//     Sequence pop = tweens.NewSequence();
//     pop.Append(ScaleTo(target, glm::vec3(2.0f), 0.5))
//        .Append(ScaleTo(target, glm::vec3(1.0f), 0.5))
//        .SetLoops(-1)
//        .Play();
//
// A Sequence is a handle that may be kept after the sequence is killed or has finished
// (or its TweenManager is gone): everything on a dead handle is a no-op and IsActive()
// is false. A sequence does nothing until Play().
//
// Timing: a cycle is the appended steps end to end; Duration() is one cycle. With
// Restart loops each new cycle starts again from the start values captured in the first
// cycle, and a time that falls exactly on the boundary between two cycles already shows
// the next cycle's start. Large time steps run through every tween they pass in order,
// so each one captures its start value and lands on its end value as it would frame by
// frame (whole repeated cycles in between are skipped: they would set the same values).

#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class SequenceState;
}

// Only restarting loops: each cycle plays the steps from the start again.
enum class LoopType { Restart };

class Sequence {
public:
    // An empty handle, as dead as a killed one.
    Sequence() = default;

    Sequence& Append(Tween tween);
    // Negative counts as 0.
    Sequence& AppendInterval(double seconds);
    // Waits this long after Play before the first cycle; loops do not repeat it. Only
    // takes effect while the sequence has not yet begun to play.
    Sequence& SetDelay(double seconds);
    // The number of cycles to play: -1 (or any negative) for endless, 0 counts as 1.
    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    Sequence& Play();
    // Without `complete` every value stays where it is; with it, every tween's target is
    // set to its end value (the end of a cycle, for looping sequences) first.
    void Kill(bool complete = false);

    bool IsActive() const;
    bool IsPlaying() const;
    double Duration() const;

private:
    friend class TweenManager;
    explicit Sequence(std::weak_ptr<detail::SequenceState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::SequenceState> Live() const;

    std::weak_ptr<detail::SequenceState> state_;
};

}  // namespace engine
