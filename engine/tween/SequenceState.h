#pragma once
// The playback state behind a Sequence handle; owned by the TweenManager, seen only by
// the tween module's own sources.

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine::detail {

class SequenceState {
public:
    // Keeps float sums of frame steps from missing a step's end by a hair.
    static constexpr double kTimeTolerance = 1e-9;

    void Append(Tween tween);
    void AppendInterval(double seconds);
    void SetDelay(double seconds);
    void SetLoops(int loops);
    void Play() { playing_ = true; }
    void Kill(bool complete);
    void Advance(double dt);

    bool Alive() const { return !killed_ && !finished_; }
    bool Playing() const { return Alive() && playing_; }
    double Duration() const { return duration_; }

private:
    struct Step {
        double start = 0.0;
        double duration = 0.0;
        std::optional<Tween> tween;  // none for an interval
        glm::vec3 from{0.0f};
        bool captured = false;  // `from` holds the value read in the first cycle
        bool begun = false;     // within the current cycle
        bool done = false;      // within the current cycle
    };

    void Sweep(double position);
    void BeginCycle();
    bool EveryTargetGone() const;

    std::vector<Step> steps_;
    double duration_ = 0.0;
    double delayLeft_ = 0.0;
    double position_ = 0.0;  // within the current cycle
    int loops_ = 1;          // negative: endless
    int cyclesDone_ = 0;
    bool playing_ = false;
    bool started_ = false;  // time has been advanced since Play
    bool killed_ = false;
    bool finished_ = false;
};

}  // namespace engine::detail
