#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace engine {

TEST(Clock, FixedStepsGiveExactTimes) {
    Clock clock;
    EXPECT_EQ(clock.Time(), 0.0);
    EXPECT_EQ(clock.DeltaTime(), 0.0);
    for (int i = 0; i < 30; ++i) clock.Step();
    EXPECT_EQ(clock.Time(), 0.5);
    EXPECT_EQ(clock.FrameCount(), 30);
    EXPECT_EQ(clock.DeltaTime(), 1.0 / 60.0);

    // A loop that passes the step as a delta stays exact too.
    Clock advanced;
    for (int i = 0; i < 90; ++i) advanced.Advance(1.0 / 60.0);
    EXPECT_EQ(advanced.Time(), 1.5);
    EXPECT_EQ(advanced.FrameCount(), 90);
}

TEST(Clock, OtherDeltasAccumulateAndStepsContinueFromThem) {
    Clock clock(0.1);
    clock.Advance(0.25);
    clock.Advance(0.125);
    EXPECT_EQ(clock.Time(), 0.375);
    EXPECT_EQ(clock.DeltaTime(), 0.125);
    EXPECT_EQ(clock.FrameCount(), 2);

    for (int i = 0; i < 30; ++i) clock.Step();
    EXPECT_EQ(clock.Time(), 0.375 + 30 * 0.1);
    EXPECT_EQ(clock.DeltaTime(), 0.1);
    EXPECT_EQ(clock.FrameCount(), 32);

    clock.Advance(0.0);  // a frame in which no time passed still counts
    EXPECT_EQ(clock.Time(), 0.375 + 30 * 0.1);
    EXPECT_EQ(clock.FrameCount(), 33);
}

}  // namespace engine
