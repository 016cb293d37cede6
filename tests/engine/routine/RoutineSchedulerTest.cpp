/*
 * Drives the coroutine scheduler with frame times chosen by the tests, so no real clock is
 * involved and a resume can be pinned to an exact frame number. Start runs a routine up to its
 * first wait; after that it moves only when a test calls Update. The routines report through
 * references to test locals or to the fixture's log, so whatever they write to has to stay alive
 * for as long as they can still run. Stopped routines are checked from two sides: a resume counter
 * that must not grow, and a destruction counter that must.
 */
#include "engine/routine/RoutineScheduler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A fixed 60 fps frame loop; frame n runs at time n/60 (computed, not summed).
// Members are public: the routines under test are free functions that write to them.
class RoutineTest : public ::testing::Test {
public:
    // The number goes up before Update, so the first call runs frame 1 at 1/60 s, and code resumed
    // inside Update already reads the number of the frame it runs in.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            scheduler.Update(frame / 60.0);
        }
    }
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(frame)); }

    // Declared first and so destroyed last: a routine still suspended at the end of a test is
    // freed after log and owner are gone, and the destructors of its locals must not touch them.
    RoutineScheduler scheduler;
    // Its Watch() goes into nearly every Start and Invoke here. Tests that are not about lifetime
    // keep it unexpired, so that nothing ends for that reason.
    LifeToken owner;
    int frame = 0;
    std::vector<std::string> log;
};

// Counts destructions, to see that a stopped routine's frame (and a nested one's) is freed.
struct Local {
    // Keeps a pointer to the caller's counter, which must outlive the coroutine frame holding this
    // object. Copying is deleted, so one declared local adds exactly one to the count.
    explicit Local(int& counter) : destroyed(&counter) {}
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    ~Local() { ++*destroyed; }
    int* destroyed;
};

// The frame number comes by reference, so the value stored is the one at the moment of resuming.
// Passed by value, it would be the number at the start.
Routine WaitThenRecord(double seconds, const int& frame, int& resumedAt) {
    co_await WaitForSeconds(seconds);
    resumedAt = frame;
}

TEST_F(RoutineTest, WaitForSecondsCompletesInTheFirstFrameAtOrPastItsEnd) {
    struct Case {
        double seconds;
        int startFrame;
        int resumeFrame;
    };
    // The expected frame is the first n with n/60 at or past start plus wait. From frame 7, 7/60 +
    // 0.5 is 37/60, so frame 37; a wait of 0.51 s is 30.6 frames, so frame 31.
    const Case cases[] = {
        {0.5, 0, 30},          // the 60 fps case: exactly frame 30, not 31
        {0.5, 7, 37},          // measured from the frame it began in
        {0.0, 0, 1},           // zero still yields to the next frame
        {-1.0, 4, 5},          // negative counts as zero
        {1.0 / 60.0, 0, 1},    // one frame step
        {0.51, 0, 31},         // a partial frame rounds up
        {0.5 + 1e-10, 0, 30},  // within the tolerance of a frame time: lands on it
        {0.5 + 1e-6, 0, 31},   // beyond it: the next frame
    };
    for (const Case& c : cases) {
        RoutineScheduler local;
        int now = 0;
        int resumedAt = -1;
        // Brings the scheduler's time to the start frame before the routine exists. A start frame
        // of 0 makes no Update at all, so that wait counts from a fresh scheduler's time.
        for (now = 1; now <= c.startFrame; ++now) {
            local.Update(now / 60.0);
        }
        // The loop leaves now one past the start frame; without this reset the search below would
        // skip a frame.
        now = c.startFrame;
        local.Start(WaitThenRecord(c.seconds, now, resumedAt), nullptr, owner.Watch());
        // The cap of 200 frames makes a wait that never ends fail the comparison with -1 instead
        // of hanging the test.
        while (resumedAt < 0 && now < 200) {
            ++now;
            local.Update(now / 60.0);
        }
        EXPECT_EQ(resumedAt, c.resumeFrame) << "wait " << c.seconds << " from frame " << c.startFrame;
        EXPECT_EQ(local.ActiveCount(), 0u);
    }
}

TEST_F(RoutineTest, SummedFrameStepsStillLandOnTheExactFrame) {
    // Thirty additions of 1/60 do not sum to exactly 0.5; the tolerance must cover it.
    double now = 0.0;
    int count = 0;
    int resumedAt = -1;
    // Gives the wait a starting time of exactly 0, so the rounding error comes from the thirty
    // additions alone.
    scheduler.Update(now);
    scheduler.Start(WaitThenRecord(0.5, count, resumedAt), nullptr, owner.Watch());
    while (resumedAt < 0 && count < 100) {
        now += 1.0 / 60.0;
        ++count;
        scheduler.Update(now);
    }
    EXPECT_EQ(resumedAt, 30);
}

// Never finishes by itself. The tick comes before the wait, so the synchronous run inside Start is
// counted too, and both kinds of wait must give the same counts.
Routine CountFrames(int& ticks, bool useZeroSeconds) {
    for (;;) {
        ++ticks;
        if (useZeroSeconds) {
            co_await WaitForSeconds(0);
        } else {
            co_await WaitOneFrame();
        }
    }
}

TEST_F(RoutineTest, RunsAtStartAndThenOncePerFrame) {
    for (const bool useZeroSeconds : {false, true}) {
        RoutineScheduler local;
        int ticks = 0;
        local.Start(CountFrames(ticks, useZeroSeconds), nullptr, owner.Watch());
        EXPECT_EQ(ticks, 1) << "runs synchronously up to its first wait";
        local.Update(0.0);
        local.Update(0.0);  // a frame of zero length still counts as a frame
        local.Update(1.0);
        // One tick from Start and one from each of the three updates, although the second update
        // does not move time forward.
        EXPECT_EQ(ticks, 4);
        EXPECT_EQ(local.ActiveCount(), 1u);
    }
}

// The name is taken by value so that the coroutine frame owns it: a temporary string given at the
// call would be gone by the time the routine resumes. Negative seconds skip the wait, and the
// routine then finishes without suspending.
Routine Child(RoutineTest& test, std::string name, double seconds) {
    test.log.push_back(name + " begins");
    if (seconds >= 0) {
        co_await WaitForSeconds(seconds);
    }
    test.log.push_back(name + " ends");
}

Routine Middle(RoutineTest& test) {
    test.log.push_back("middle begins");
    co_await Child(test, "inner", 0.1);
    test.log.push_back("middle ends");
}

Routine Parent(RoutineTest& test, const int& frame, int& doneAt) {
    test.log.push_back("parent begins");
    co_await Child(test, "quick", -1);  // never waits: the parent goes on at once
    co_await Middle(test);
    co_await WaitOneFrame();
    co_await Child(test, "last", 0.0);
    test.log.push_back("parent ends");
    doneAt = frame;
}

TEST_F(RoutineTest, NestedRoutinesStartAtOnceAndHandBackInTheSameUpdate) {
    int doneAt = -1;
    scheduler.Start(Parent(*this, frame, doneAt), nullptr, owner.Watch());
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "quick begins", "quick ends", "middle begins",
                                             "inner begins"}));
    log.clear();
    // Frame 5 is at 0.083 s, short of the inner 0.1 s; frame 6 is at exactly 6/60.
    Frames(5);
    EXPECT_TRUE(log.empty());
    Frames(1);  // frame 6 >= 0.1 s: inner, middle and the parent all go on in this update
    EXPECT_EQ(log, (std::vector<std::string>{"inner ends", "middle ends"}));
    log.clear();
    // In frame 6 the parent stopped at its one-frame wait. Frame 7 starts the last child, whose
    // zero wait costs one more frame, so the parent ends in frame 8.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"last begins"}));
    Frames(1);
    EXPECT_EQ(doneAt, 8);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

// The condition holds a reference to the caller's flag, so a change made between frames is seen at
// the next asking.
Routine WaitForFlag(const bool& flag, int& resumed) {
    co_await WaitUntil([&flag] { return flag; });
    ++resumed;
}

TEST_F(RoutineTest, WaitUntilIsAskedOncePerUpdateAndNeverAtTheAwait) {
    int asked = 0;
    bool flag = true;
    int resumed = 0;
    // The lambda captures nothing and gets its variables as parameters, because the closure is a
    // temporary that dies at the end of this statement while the coroutine lives on. Reference
    // parameters are kept in the coroutine frame; captures would dangle after the first wait.
    scheduler.Start(
        [](const bool& f, int& count, int& done) -> Routine {
            co_await WaitUntil([&f, &count] {
                ++count;
                return f;
            });
            ++done;
        }(flag, asked, resumed),
        nullptr, owner.Watch());
    EXPECT_EQ(asked, 0) << "already true at the await, yet it still waits for the frame";
    EXPECT_EQ(resumed, 0);
    Frames(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(resumed, 1);

    flag = false;
    int resumedLater = 0;
    scheduler.Start(WaitForFlag(flag, resumedLater), nullptr, owner.Watch());
    Frames(3);
    EXPECT_EQ(resumedLater, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(resumedLater, 1);
    // Two more frames with the flag still true show that the finished routine is not resumed
    // again.
    Frames(2);
    EXPECT_EQ(resumedLater, 1);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

// The local is destroyed whether the routine ends or is freed while waiting, but the resume
// counter rises only if it got past the wait. The two counters together tell the cases apart.
Routine HoldLocal(int& destroyed, int& resumed, double seconds) {
    Local local(destroyed);
    co_await WaitForSeconds(seconds);
    ++resumed;
}

// Holds two locals on one counter, its own and the nested routine's, so freeing the whole nest
// adds 2. Run to its end it would also add 2 to the resume counter.
Routine HoldNested(int& destroyed, int& resumed) {
    Local local(destroyed);
    co_await HoldLocal(destroyed, resumed, 1.0);
    ++resumed;
}

TEST_F(RoutineTest, OwnerDeathDestroysTheRoutineWithoutResumingIt) {
    int destroyed = 0;
    int resumed = 0;
    LifeToken other;
    scheduler.Start(HoldNested(destroyed, resumed), this, owner.Watch());
    scheduler.Start(HoldLocal(destroyed, resumed, 0.5), &other, other.Watch());
    EXPECT_EQ(scheduler.ActiveCount(), 2u);

    owner.Expire();
    EXPECT_EQ(scheduler.ActiveCount(), 1u) << "an expired owner's routine no longer counts";
    // Sixty frames make one second, long enough for both the 0.5 s and the 1.0 s wait, so the
    // expired routine would have shown itself had it been resumed.
    Frames(60);
    EXPECT_EQ(destroyed, 3) << "the parent's and the nested routine's locals, and the other's";
    EXPECT_EQ(resumed, 1) << "only the other owner's routine went on";
    EXPECT_EQ(scheduler.ActiveCount(), 0u);

    // An owner that is already gone starts nothing.
    int ran = 0;
    // The counting routine ticks before its first wait, so a count of 0 proves that not even its
    // synchronous part ran.
    const RoutineHandle handle = scheduler.Start(CountFrames(ran, false), this, owner.Watch());
    EXPECT_FALSE(handle.Valid());
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(scheduler.Invoke([&] { ++ran; }, 0.0, this, owner.Watch()).Valid());
    Frames(1);
    EXPECT_EQ(ran, 0);
}

TEST_F(RoutineTest, StopStopOwnerAndStopAllFreeWhatTheyEnd) {
    int destroyed = 0;
    int resumed = 0;
    // Just the addresses matter: they are the keys that group routines and calls, separately from
    // the watch, which all of them share here.
    const int keyA = 0;
    const int keyB = 0;
    const RoutineHandle first = scheduler.Start(HoldNested(destroyed, resumed), &keyA, owner.Watch());
    scheduler.Start(HoldLocal(destroyed, resumed, 0.5), &keyA, owner.Watch());
    const RoutineHandle third = scheduler.Start(HoldLocal(destroyed, resumed, 0.5), &keyB, owner.Watch());
    int called = 0;
    scheduler.Invoke([&] { ++called; }, 0.5, &keyA, owner.Watch());
    scheduler.Invoke([&] { ++called; }, 0.5, &keyB, owner.Watch());

    scheduler.Stop(first);
    EXPECT_EQ(destroyed, 2) << "Stop outside Update frees the frame at once";
    EXPECT_FALSE(scheduler.IsRunning(first));
    scheduler.Stop(first);            // stopping twice is harmless
    scheduler.Stop(RoutineHandle{});  // so is a default handle

    // Ends the remaining routine under keyA, taking the count from 2 to 3. The call scheduled
    // under the same key stays pending, so ending routines and cancelling calls are separate
    // steps.
    scheduler.StopOwner(&keyA);
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(scheduler.IsRunning(third));
    EXPECT_EQ(scheduler.ActiveCount(), 1u);
    EXPECT_EQ(scheduler.PendingCallCount(), 2u) << "StopOwner leaves delayed calls alone";

    scheduler.StopAll();
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
    EXPECT_EQ(scheduler.PendingCallCount(), 0u);
    // Runs past every wait and delay used above, the longest being 1.0 s, to show that nothing
    // stopped comes back.
    Frames(60);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(called, 0);
}

TEST_F(RoutineTest, DestroyingTheSchedulerFreesSuspendedRoutines) {
    int destroyed = 0;
    int resumed = 0;
    {
        RoutineScheduler local;
        local.Start(HoldNested(destroyed, resumed), nullptr, owner.Watch());
        // A call is left pending as well, so the destructor meets both kinds of unfinished work.
        local.Invoke([] {}, 1.0, nullptr, owner.Watch());
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(resumed, 0);
}

// Edits during Update: routines that start and stop routines (themselves included) while
// the scheduler walks them.
Routine Spawner(RoutineTest& test, RoutineHandle& victim, RoutineHandle& self, LifeWatch watch) {
    // This wait is needed: the first part runs inside Start, before the test has assigned either
    // handle. The handles are references, so after the wait they hold the real values.
    co_await WaitOneFrame();
    test.Mark("spawner");
    test.scheduler.Start(Child(test, "spawned", 0.0), nullptr, watch);
    test.scheduler.Stop(victim);
    // Stopping itself must not free the frame this code is running in. The routine carries on to
    // its next wait and is ended there, so the last Mark is never reached.
    test.scheduler.Stop(self);
    test.Mark("spawner after stopping itself");
    co_await WaitOneFrame();
    test.Mark("spawner resumed after Stop");
}

Routine Victim(RoutineTest& test) {
    for (;;) {
        co_await WaitOneFrame();
        test.Mark("victim");
    }
}

TEST_F(RoutineTest, StartAndStopDuringUpdate) {
    RoutineHandle victim;
    RoutineHandle self;
    self = scheduler.Start(Spawner(*this, victim, self, owner.Watch()), nullptr, owner.Watch());
    victim = scheduler.Start(Victim(*this), nullptr, owner.Watch());
    int destroyed = 0;
    int resumed = 0;
    // Sits behind the stopped victim in the same walk; if ending routines disturbed the walk, this
    // one would be missed.
    scheduler.Start(HoldLocal(destroyed, resumed, 0.0), nullptr, owner.Watch());

    Frames(1);
    // The victim came after the spawner in the same update and was stopped first; the
    // routine started during the update ran to its first wait only; the spawner ran on
    // to its next wait and no further.
    EXPECT_EQ(log, (std::vector<std::string>{"spawner@1", "spawned begins", "spawner after stopping itself@1"}));
    EXPECT_EQ(resumed, 1) << "an untouched routine later in the list still ran";
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scheduler.ActiveCount(), 1u) << "only the spawned routine is left";
    log.clear();
    // The spawned routine began its zero wait in frame 1 and ends in frame 2; the further frames
    // would show a late resume of the spawner or the victim.
    Frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"spawned ends"});
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceTheirTimeHasCome) {
    scheduler.Invoke([&] { Mark("half second"); }, 0.5, nullptr, owner.Watch());
    scheduler.Invoke([&] { Mark("zero"); }, 0.0, nullptr, owner.Watch());
    const DelayedCallHandle cancelled = scheduler.Invoke([&] { Mark("cancelled"); }, 0.1, nullptr, owner.Watch());
    EXPECT_TRUE(scheduler.IsPending(cancelled));
    // Without the cancelling, this call would have run in frame 6, well inside the 40 frames that
    // follow.
    scheduler.CancelInvoke(cancelled);
    EXPECT_FALSE(scheduler.IsPending(cancelled));
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"zero@1", "half second@30"}));
    EXPECT_EQ(scheduler.PendingCallCount(), 0u);
}

TEST_F(RoutineTest, ADelayedCallThatReschedulesItselfWaitsItsOwnDelay) {
    struct Repeater {
        RoutineTest* test;
        double delay;
        LifeWatch watch;
        const void* key;
        void operator()() const {
            test->Mark("tick");
            // Schedules a copy of itself with the same delay, key and watch. With delay 0 the new
            // call must wait for the next Update, or a single Update would never finish.
            test->scheduler.Invoke(*this, delay, key, watch);
        }
    };
    const int key = 0;
    for (const double delay : {0.0, 0.5}) {
        log.clear();
        frame = 0;
        // Drops the call left pending by the previous round, and the Update after it sets the time
        // back to 0, so both rounds count from the same start.
        scheduler.StopAll();
        scheduler.Update(0.0);
        scheduler.Invoke(Repeater{this, delay, owner.Watch(), &key}, delay, &key, owner.Watch());
        Frames(95);
        std::vector<std::string> expected;
        if (delay == 0.0) {
            for (int f = 1; f <= 95; ++f) {
                expected.push_back("tick@" + std::to_string(f));
            }
        } else {
            expected = {"tick@30", "tick@60", "tick@90"};
        }
        EXPECT_EQ(log, expected) << "delay " << delay;
        // The last tick has already scheduled the next one; with delay 0.5 it would be due at
        // frame 120.
        EXPECT_EQ(scheduler.PendingCallCount(), 1u);
    }
    scheduler.CancelInvoke(&key);
    EXPECT_EQ(scheduler.PendingCallCount(), 0u);
    log.clear();
    Frames(60);
    EXPECT_TRUE(log.empty());
}

Routine MarkAfter(RoutineTest& test, std::string name, double seconds) {
    co_await WaitForSeconds(seconds);
    test.Mark(name);
}

TEST_F(RoutineTest, CallsAndRoutinesRunInTheOrderTheyWereScheduled) {
    const int keyA = 0;
    LifeToken callOwner;
    // Due time decides first: 0.05 s is frame 3 and 0.1 s is frame 6. Among those due in frame 6
    // the order of scheduling holds, across calls and routines alike, so the routine runs between
    // the two calls.
    scheduler.Invoke([&] { Mark("call A"); }, 0.1, &keyA, owner.Watch());
    scheduler.Start(MarkAfter(*this, "routine", 0.1), nullptr, owner.Watch());
    scheduler.Invoke([&] { Mark("call B"); }, 0.1, nullptr, owner.Watch());
    scheduler.Invoke([&] { Mark("dropped with its owner"); }, 0.1, nullptr, callOwner.Watch());
    scheduler.Invoke([&] { Mark("earlier, though invoked last"); }, 0.05, nullptr, owner.Watch());
    callOwner.Expire();
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"earlier, though invoked last@3", "call A@6", "routine@6", "call B@6"}));
}

TEST_F(RoutineTest, NowIsTheCurrentFrameTimeAndWaitsStartedBetweenFramesCountFromIt) {
    EXPECT_EQ(scheduler.Now(), 0.0);
    Frames(12);
    EXPECT_DOUBLE_EQ(scheduler.Now(), 0.2);
    // Started between frame 12 and 13: the wait is measured from frame 12's time.
    int resumedAt = -1;
    // Frame 12 plus six frames of 1/60 gives 18. In doubles 0.2 + 0.1 comes out slightly above
    // 18/60, so an end reckoned that way needs the tolerance to land there.
    scheduler.Start(WaitThenRecord(0.1, frame, resumedAt), nullptr, owner.Watch());
    scheduler.Invoke([&] { Mark("call"); }, 0.1, nullptr, owner.Watch());
    Frames(10);
    EXPECT_EQ(resumedAt, 18);
    EXPECT_EQ(log, std::vector<std::string>{"call@18"});
}

}  // namespace
}  // namespace engine
