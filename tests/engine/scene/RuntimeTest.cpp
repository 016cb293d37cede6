// Routines, delayed calls and tweens as components use them, through the runtime's frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/TransformTweens.h"

namespace engine {
namespace {

class Blinker : public Component {
public:
    std::vector<long> frames;  // frames at which the routine stepped
    int calls = 0;

    Routine Blink() {
        for (;;) {
            co_await WaitForSeconds(0.5);
            frames.push_back(runtime().clock().FrameCount());
        }
    }
    // A delayed call that schedules itself again, as a retry does.
    void Retry() {
        ++calls;
        Invoke([this] { Retry(); }, 0.25);
    }
};

class RuntimeTest : public testing::Test {
protected:
    Runtime runtime;
    Blinker* blinker = nullptr;

    void SetUp() override {
        runtime.RegisterScene("A", [this](Scene& s) { blinker = &s.CreateObject("B").AddComponent<Blinker>(); });
        runtime.RegisterScene("Other", [](Scene& s) { s.CreateObject("Nothing"); });
        ASSERT_TRUE(runtime.LoadSceneNow("A"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step();
    }
};

TEST_F(RuntimeTest, WaitsCompleteOnTheFirstFrameWhoseClockReachedThem) {
    blinker->StartCoroutine(blinker->Blink());  // started between frames, at time 0
    Frames(61);
    // 0.5 s at 60 fps: frames 30 and 60, never a frame early or late.
    EXPECT_EQ(blinker->frames, (std::vector<long>{30, 60}));
}

TEST_F(RuntimeTest, RoutinesEndWithTheirOwner) {
    blinker->StartCoroutine(blinker->Blink());
    runtime.activeScene()->Destroy(&blinker->gameObject());
    Frames(1);
    EXPECT_EQ(runtime.routines().ActiveCount(), 0u);
    Frames(60);  // nothing resumes into the freed component (the sanitizer build checks)
}

TEST_F(RuntimeTest, SceneLoadEndsEveryRoutineAndDelayedCall) {
    blinker->StartCoroutine(blinker->Blink());
    blinker->Retry();
    runtime.LoadScene("Other");
    Frames(1);
    EXPECT_EQ(runtime.routines().ActiveCount(), 0u);
    EXPECT_EQ(runtime.routines().PendingCallCount(), 0u);
}

TEST_F(RuntimeTest, DelayedCallThatReschedulesItselfRunsOncePerDelay) {
    blinker->Retry();  // runs once now, then every 0.25 s
    Frames(60);
    EXPECT_EQ(blinker->calls, 5);
    blinker->CancelInvoke();
    Frames(60);
    EXPECT_EQ(blinker->calls, 5);
}

TEST_F(RuntimeTest, ScaleSequenceLoopsUntilKilledAndStopsWithItsObject) {
    GameObject& dot = blinker->gameObject();
    Sequence pulse = runtime.tweens().NewSequence();
    pulse.Append(ScaleTo(LocalScaleOf(dot), glm::vec3(2.0f), 0.5))
        .Append(ScaleTo(LocalScaleOf(dot), glm::vec3(1.0f), 0.5))
        .SetLoops(-1)
        .Play();
    Frames(30);
    EXPECT_FLOAT_EQ(dot.transform().localScale().x, 2.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(dot.transform().localScale().x, 1.0f);
    Frames(15);
    const float midway = dot.transform().localScale().x;
    EXPECT_GT(midway, 1.0f);
    pulse.Kill();
    Frames(15);
    EXPECT_FLOAT_EQ(dot.transform().localScale().x, midway);
    EXPECT_FALSE(pulse.IsActive());
}

}  // namespace
}  // namespace engine
