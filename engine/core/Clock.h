#pragma once
// The game's one clock. The main loop advances it with each frame's delta; routines,
// tweens and delayed calls read it and nothing else, so a headless run on fixed steps is
// exactly repeatable.

namespace engine {

class Clock {
public:
    explicit Clock(double fixedStep = 1.0 / 60.0);

    // One frame of dt seconds (dt >= 0). A dt equal to the fixed step counts as a Step().
    void Advance(double dt);
    // One frame of exactly FixedStep() seconds.
    void Step();

    // Seconds since the clock started.
    double Time() const;
    // Length of the last frame (0 before the first).
    double DeltaTime() const;
    long FrameCount() const;
    double FixedStep() const { return fixedStep_; }

private:
    double fixedStep_;
    // Time is kept as anchor + steps * fixedStep rather than as a running sum: adding 1/60
    // thirty times gives 0.49999999999999994, multiplying gives exactly 0.5, so a test (or
    // a script) that waits 0.5 s on fixed steps sees a timer of 0.5 s fire on that frame.
    // Only an Advance with another dt moves the anchor.
    double anchorTime_ = 0.0;
    long stepsSinceAnchor_ = 0;
    long frameCount_ = 0;
    double deltaTime_ = 0.0;
};

}  // namespace engine
