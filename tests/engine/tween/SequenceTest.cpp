/*
 * Checks how tween sequences play, pause, loop, finish and get killed, by feeding time to a
 * TweenManager by hand. A target reads and writes a plain vector through callbacks and is tied to
 * a LifeToken, whose expiry stands for the loss of the animated object. Time passes only through
 * Update, so the value expected at any moment can be worked out on paper. Tests hold Sequence
 * handles, which turn inactive once the sequence has ended, been killed or lost its manager.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace engine {
namespace {

// One uniformly scaled object, advanced at a fixed 60 fps like the headless driver.
class SequenceTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so tweens made from this act on its scale. Counting the
    // writes lets a test tell a value written again from one that was not written at all.
    TweenTarget Target() {
        return TweenTarget{token.Watch(), [this] { return scale; },
                           [this](glm::vec3 value) {
                               scale = value;
                               ++sets;
                           }};
    }
    void Run(double seconds) {
        // Rounding matters: 1.45 - 1.0 times 60 comes out just below 27, and plain truncation
        // would drop a frame.
        const long frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames; ++i) {
            tweens.Update(1.0 / 60.0);
        }
    }
    // The usual pop: 1 -> 2 over 0.5 s, then back to 1 over 0.5 s.
    Sequence Pop(Ease ease = Ease::Linear) {
        Sequence sequence = tweens.NewSequence();
        // Both tweens are made up front, yet the second one runs from 2 because a tween reads its
        // start only when it begins.
        sequence.Append(ScaleTo(Target(), glm::vec3(2.0f), 0.5, ease))
            .Append(ScaleTo(Target(), glm::vec3(1.0f), 0.5, ease));
        return sequence;
    }

    TweenManager tweens;
    // Life of the object behind Target(); expiring it makes those tweens see their object as gone.
    LifeToken token;
    glm::vec3 scale{1.0f};
    int sets = 0;
};

// Every component is computed the same way, so a uniform scale stays exactly uniform.
::testing::AssertionResult ScaleIs(glm::vec3 value, float expected) {
    // Only x gets a tolerance, for the rounding that builds up over many steps of 1/60 s.
    if (std::abs(value.x - expected) < 1e-4f && value.x == value.y && value.x == value.z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "scale is (" << value.x << ", " << value.y << ", " << value.z
                                         << "), expected " << expected;
}

TEST_F(SequenceTest, PlaysStepsEndToEndAndFinishes) {
    Sequence pop = Pop();
    EXPECT_DOUBLE_EQ(pop.Duration(), 1.0);
    Run(0.5);
    EXPECT_TRUE(ScaleIs(scale, 1.0f)) << "nothing moves before Play";
    EXPECT_EQ(sets, 0);

    pop.Play();
    // The steps are increments, so the samples fall at 0.25, 0.5, 0.75 and 1.0 s.
    const struct {
        double step;
        float value;
    } samples[] = {{0.25, 1.5f}, {0.25, 2.0f}, {0.25, 1.5f}, {0.25, 1.0f}};
    for (const auto& sample : samples) {
        EXPECT_TRUE(pop.IsActive());
        Run(sample.step);
        EXPECT_TRUE(ScaleIs(scale, sample.value));
    }
    EXPECT_FALSE(pop.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    const int setsAtEnd = sets;
    Run(1.0);
    EXPECT_EQ(sets, setsAtEnd);
}

TEST_F(SequenceTest, DefaultEaseIsOutQuad) {
    Sequence pop = tweens.NewSequence();
    pop.Append(ScaleTo(Target(), glm::vec3(2.0f), 0.5)).Play();
    Run(0.25);
    // Half the time is 0.75 of the way under OutQuad, so 1 + 0.75 * (2 - 1) = 1.75; a linear ease
    // would give 1.5.
    EXPECT_TRUE(ScaleIs(scale, 1.75f));
}

TEST_F(SequenceTest, StartValueIsReadWhenTheTweenBegins) {
    Sequence sequence = tweens.NewSequence();
    sequence.AppendInterval(0.5).Append(ScaleTo(Target(), glm::vec3(2.0f), 1.0, Ease::Linear)).Play();
    Run(0.25);
    scale = glm::vec3(4.0f);  // moved by someone else before the tween begins
    Run(0.75);
    // One second in, the tween is half done: from 4 towards 2 that is 3. A start value read at
    // Append time would have given 1.5.
    EXPECT_TRUE(ScaleIs(scale, 3.0f));
}

TEST_F(SequenceTest, IntervalsPauseAndNegativeOnesCountAsZero) {
    Sequence sequence = tweens.NewSequence();
    sequence.Append(ScaleTo(Target(), glm::vec3(2.0f), 0.5, Ease::Linear))
        .AppendInterval(0.5)
        .AppendInterval(-3.0)
        .Append(ScaleTo(Target(), glm::vec3(3.0f), 0.5, Ease::Linear))
        .Play();
    // 0.5 + 0.5 + 0 + 0.5. The samples below fall at 0.75 s, inside the pause, and at 1.25 s,
    // halfway through the second tween.
    EXPECT_DOUBLE_EQ(sequence.Duration(), 1.5);
    Run(0.75);
    EXPECT_TRUE(ScaleIs(scale, 2.0f));
    Run(0.5);
    EXPECT_TRUE(ScaleIs(scale, 2.5f));
}

TEST_F(SequenceTest, DelayComesBeforeTheFirstCycleOnly) {
    Sequence sequence = tweens.NewSequence();
    sequence.Append(ScaleTo(Target(), glm::vec3(2.0f), 0.5, Ease::Linear)).SetDelay(0.3).SetLoops(-1).Play();
    Run(0.25);
    EXPECT_EQ(sets, 0) << "still in the delay";
    // 0.55 s in all, less the 0.3 s delay, is 0.25 s into the tween, hence 1.5.
    Run(0.3);
    EXPECT_TRUE(ScaleIs(scale, 1.5f));
    Run(0.25);  // t = 0.8: the second cycle begins at once, with no second delay
    // Landing on the cycle boundary shows the new cycle's start, 1, and not the old cycle's end,
    // 2.
    EXPECT_TRUE(ScaleIs(scale, 1.0f));
    Run(0.25);
    EXPECT_TRUE(ScaleIs(scale, 1.5f));
}

// 1 -> 2 over 0.5 s, a 0.25 s rest, repeated: each cycle begins again at 1, the value
// captured in the first cycle, even if the scale was changed meanwhile.
TEST_F(SequenceTest, EndlessRestartLoopsReplayFromTheFirstCyclesStartValues) {
    Sequence sequence = tweens.NewSequence();
    sequence.Append(ScaleTo(Target(), glm::vec3(2.0f), 0.5, Ease::Linear)).AppendInterval(0.25).SetLoops(-1).Play();
    // A cycle lasts 0.75 s. So 1.45 is 0.7 s into the second cycle, in the rest; 7.75 is ten
    // cycles and 0.25 s, giving 1.5; 30.2 is forty cycles and 0.2 s, giving 1.4.
    const struct {
        double at;
        float value;
    } samples[] = {
        {0.25, 1.5f}, {0.6, 2.0f}, {0.75, 1.0f}, {1.0, 1.5f}, {1.45, 2.0f}, {7.75, 1.5f}, {30.2, 1.4f},
    };
    double now = 0.0;
    for (const auto& sample : samples) {
        Run(sample.at - now);
        now = sample.at;
        EXPECT_TRUE(ScaleIs(scale, sample.value)) << "at " << sample.at;
        if (sample.at == 0.6) {
            scale = glm::vec3(5.0f);  // during the rest: must not become the next start
        }
    }
    EXPECT_TRUE(sequence.IsActive());
}

// One Update may cover several steps and cycles; the outcome must match small frames.
TEST_F(SequenceTest, LargeStepsMatchFrameByFrame) {
    struct Case {
        int loops;
        double at;
    };
    // One cycle takes 1 s and goes from 1 through 2 to 3. At 2.6 an endless loop is 0.6 s into its
    // cycle, so at 2.2; at 1000.3 it is at 1.6. The times past the last loop must rest at 3.
    const Case cases[] = {{1, 0.75}, {1, 5.0}, {-1, 2.6}, {-1, 1000.3}, {3, 2.2}, {3, 2.9}, {3, 3.5}};
    for (const Case& c : cases) {
        glm::vec3 byFrames;
        // The frame-by-frame pass has to come first, since it fills byFrames for the single-step
        // pass to compare with. Each pass gets its own manager and value, so nothing carries over.
        for (const bool oneStep : {false, true}) {
            TweenManager local;
            LifeToken life;
            glm::vec3 value(1.0f);
            std::vector<float> seen;
            TweenTarget target{life.Watch(), [&] { return value; },
                               [&](glm::vec3 v) {
                                   value = v;
                                   seen.push_back(v.x);
                               }};
            Sequence sequence = local.NewSequence();
            sequence.Append(ScaleTo(target, glm::vec3(2.0f), 0.5, Ease::Linear))
                .Append(ScaleTo(target, glm::vec3(3.0f), 0.5, Ease::Linear))
                .SetLoops(c.loops)
                .Play();
            if (oneStep) {
                local.Update(c.at);
                EXPECT_TRUE(ScaleIs(value, byFrames.x)) << "loops " << c.loops << " at " << c.at;
                if (c.at == 0.75) {
                    // The first tween lands on 2 before the second reads its start.
                    EXPECT_EQ(seen, (std::vector<float>{2.0f, 2.5f}));
                }
            } else {
                for (long i = 0; i < std::lround(c.at * 60.0); ++i) {
                    local.Update(1.0 / 60.0);
                }
                byFrames = value;
            }
            // A finite sequence is active until its loops of 1 s each have run out: three loops
            // are still active at 2.9 and over at 3.5. A negative count does not run out.
            EXPECT_EQ(sequence.IsActive(), c.loops < 0 || c.at < c.loops * 1.0) << c.at;
        }
    }
}

TEST_F(SequenceTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    Sequence sequence = tweens.NewSequence();
    sequence.Append(ScaleTo(Target(), glm::vec3(2.0f), 0.5, Ease::Linear))
        .Append(ScaleTo(Target(), glm::vec3(3.0f), 0.5, Ease::Linear))
        .SetLoops(-1)
        .Play();
    Run(0.25);
    sequence.Kill();
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Run(1.0);
    EXPECT_TRUE(ScaleIs(scale, 1.5f));

    // A dead handle ignores everything.
    sequence.Append(ScaleTo(Target(), glm::vec3(9.0f), 0.1)).Play();
    sequence.Kill(true);
    Run(1.0);
    EXPECT_TRUE(ScaleIs(scale, 1.5f));
    // Zero, although 1 s of tweens had been appended before the kill.
    EXPECT_DOUBLE_EQ(sequence.Duration(), 0.0);
    EXPECT_FALSE(Sequence().IsActive());

    Sequence second = tweens.NewSequence();
    second.Append(ScaleTo(Target(), glm::vec3(2.0f), 0.5, Ease::Linear))
        .Append(ScaleTo(Target(), glm::vec3(3.0f), 0.5, Ease::Linear))
        .SetLoops(-1)
        .Play();
    Run(0.25);
    // The second tween has not begun yet at 0.25 s, so completing has to carry the value past 2 to
    // that tween's end.
    second.Kill(true);
    EXPECT_TRUE(ScaleIs(scale, 3.0f)) << "the end of the cycle, though it loops endlessly";
    Run(1.0);
    EXPECT_TRUE(ScaleIs(scale, 3.0f));
}

TEST_F(SequenceTest, KillingOneSequenceLeavesAnotherRunning) {
    LifeToken otherLife;
    glm::vec3 other(1.0f);
    TweenTarget otherTarget{otherLife.Watch(), [&] { return other; }, [&](glm::vec3 v) { other = v; }};
    Sequence first = Pop();
    Sequence second = tweens.NewSequence();
    second.Append(ScaleTo(otherTarget, glm::vec3(3.0f), 1.0, Ease::Linear));
    first.Play();
    second.Play();
    Run(0.25);
    first.Kill();
    Run(0.25);
    // The killed pop stays at its value from 0.25 s, while the other, going from 1 to 3 over 1 s,
    // has reached 2 at 0.5 s.
    EXPECT_TRUE(ScaleIs(scale, 1.5f));
    EXPECT_TRUE(ScaleIs(other, 2.0f));
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1u);

    // Kills without completing: the other value stays at 2 and does not jump to 3.
    tweens.KillAll();
    EXPECT_FALSE(second.IsActive());
    Run(0.25);
    EXPECT_TRUE(ScaleIs(other, 2.0f));
}

TEST_F(SequenceTest, TargetExpiryStopsItsTweensQuietly) {
    LifeToken otherLife;
    glm::vec3 other(1.0f);
    int otherSets = 0;
    TweenTarget otherTarget{otherLife.Watch(), [&] { return other; },
                            [&](glm::vec3 v) {
                                other = v;
                                ++otherSets;
                            }};
    Sequence both = tweens.NewSequence();
    both.Append(ScaleTo(otherTarget, glm::vec3(2.0f), 0.5, Ease::Linear))
        .Append(ScaleTo(Target(), glm::vec3(2.0f), 0.5, Ease::Linear))
        .Play();
    Run(0.25);
    // Expires halfway through its tween. The dead tween still takes up its remaining 0.25 s, so at
    // 0.75 s the next one is half done at 1.5; if it gave up its time, the value would already be
    // 2.
    otherLife.Expire();
    const int setsBefore = otherSets;
    Run(0.5);
    EXPECT_EQ(otherSets, setsBefore) << "an expired target is never touched again";
    EXPECT_TRUE(ScaleIs(scale, 1.5f)) << "the rest of the sequence keeps its timing";
    EXPECT_TRUE(both.IsActive());

    // A looping sequence whose every target is gone ends by itself.
    Sequence endless = tweens.NewSequence();
    endless.Append(ScaleTo(Target(), glm::vec3(4.0f), 0.5)).SetLoops(-1).Play();
    Run(0.1);
    token.Expire();
    Run(0.1);
    EXPECT_FALSE(endless.IsActive());
    // Only 0.95 s of its 1 s have passed, so it ended early because both of its targets are gone.
    EXPECT_FALSE(both.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, SettersMayKillAndCreateSequencesDuringUpdate) {
    // Declared ahead of the setter, which captures the handles by reference and sees what is
    // assigned to them later.
    Sequence victim;
    Sequence created;
    int selfKills = 0;
    Sequence killer = tweens.NewSequence();
    TweenTarget meddler{token.Watch(), [] { return glm::vec3(0.0f); },
                        [&](glm::vec3) {
                            victim.Kill();
                            // Guards the nested call made by Kill(true), which would otherwise
                            // start a second sequence.
                            if (!created.IsActive()) {
                                created = tweens.Play(ScaleTo(Target(), glm::vec3(3.0f), 0.5, Ease::Linear));
                            }
                            ++selfKills;
                            // Completing calls this setter once more; by then the
                            // sequence is dead and the inner Kill does nothing.
                            killer.Kill(true);
                        }};
    // Created and played after the killer, so it is already dead when its turn comes in the same
    // Update.
    victim = Pop();
    killer.Append(ScaleTo(meddler, glm::vec3(1.0f), 1.0)).SetLoops(-1).Play();
    victim.Play();
    tweens.Update(0.1);
    EXPECT_FALSE(killer.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(selfKills, 2);
    // This also shows that a sequence started during an Update first moves in the next one: 0.1 s
    // of the new tween would have made it 1.4.
    EXPECT_TRUE(ScaleIs(scale, 1.0f)) << "the victim came after the killer and never moved";
    ASSERT_TRUE(created.IsActive());
    tweens.Update(0.25);
    // 0.25 s of the 0.5 s from 1 to 3.
    EXPECT_TRUE(ScaleIs(scale, 2.0f));
}

TEST_F(SequenceTest, HandlesOutliveTheirManager) {
    Sequence kept;
    {
        TweenManager local;
        kept = local.NewSequence();
        kept.Append(ScaleTo(Target(), glm::vec3(2.0f), 1.0)).Play();
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // The target is still alive here, so the zero writes show that the handle itself has gone dead
    // with its manager.
    kept.Kill(true);
    EXPECT_EQ(sets, 0);
}

}  // namespace
}  // namespace engine
