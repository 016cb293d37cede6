#pragma once
// Owns every sequence and advances the playing ones by the frame's delta time.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A new, empty sequence; it waits for Play().
    Sequence NewSequence();
    // A sequence of just this tween, already playing.
    Sequence Play(Tween tween);

    // Sequences created or played during Update are first advanced in the next one.
    void Update(double dt);
    // Kills every sequence where it stands (a scene load ends them all).
    void KillAll();
    // Sequences neither killed nor finished, playing or not.
    std::size_t ActiveCount() const;

private:
    void RemoveDead();

    std::vector<std::shared_ptr<detail::SequenceState>> sequences_;
    bool updating_ = false;
};

}  // namespace engine
