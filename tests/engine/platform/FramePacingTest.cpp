#include "engine/platform/FramePacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "engine/ads/AdsOverlayLayer.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/LifeToken.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

TEST(FramePacing, AStillViewIsNotRedrawnAndSleeps) {
    RedrawPolicy policy;
    const RedrawDecision idle = policy.Decide({}, 10.0);
    EXPECT_FALSE(idle.redraw);
    EXPECT_DOUBLE_EQ(idle.waitSeconds, RedrawPolicy::kIdleWait);

    LoopActivity pending;
    pending.pendingCalls = 1;
    const RedrawDecision waiting = policy.Decide(pending, 10.1);
    EXPECT_FALSE(waiting.redraw) << "a pending delayed call changes nothing on screen yet";
    EXPECT_DOUBLE_EQ(waiting.waitSeconds, RedrawPolicy::kFrameInterval) << "but it should fire on time";
}

TEST(FramePacing, EveryKindOfChangeRedraws) {
    struct Case {
        const char* name;
        std::function<void(LoopActivity&)> set;
    };
    const Case cases[] = {
        {"tap", [](LoopActivity& a) { a.tapped = true; }},
        {"scene replaced", [](LoopActivity& a) { a.sceneReplaced = true; }},
        {"resized", [](LoopActivity& a) { a.resized = true; }},
        {"exposed", [](LoopActivity& a) { a.exposed = true; }},
        {"ads overlay changed", [](LoopActivity& a) { a.adsOverlayChanged = true; }},
        {"ad counting down", [](LoopActivity& a) { a.adsCountingDown = true; }},
        {"routine running", [](LoopActivity& a) { a.activeRoutines = 1; }},
        {"tween running", [](LoopActivity& a) { a.activeTweens = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RedrawPolicy policy;
        LoopActivity activity;
        c.set(activity);
        const RedrawDecision decision = policy.Decide(activity, 3.0);
        EXPECT_TRUE(decision.redraw);
        EXPECT_DOUBLE_EQ(decision.waitSeconds, RedrawPolicy::kFrameInterval);
    }
}

TEST(FramePacing, RedrawingGoesOnForTheGracePeriodAfterTheLastChange) {
    const double grace = RedrawPolicy::kGracePeriod;
    RedrawPolicy policy;
    LoopActivity tap;
    tap.tapped = true;
    EXPECT_TRUE(policy.Decide(tap, 1.0).redraw);
    EXPECT_TRUE(policy.Decide({}, 1.0 + grace * 0.9).redraw);
    EXPECT_TRUE(policy.Decide(tap, 1.0 + grace * 0.9).redraw) << "a second tap extends the period";
    EXPECT_TRUE(policy.Decide({}, 1.0 + grace * 1.5).redraw);
    EXPECT_FALSE(policy.Decide({}, 1.0 + grace * 1.9 + 1e-6).redraw);
    EXPECT_FALSE(policy.Decide({}, 100.0).redraw);
}

TEST(FramePacing, FrameDeltaKeepsPlannedSleepsAndCutsStalls) {
    struct Case {
        double measured;
        double plannedWait;
        double expected;
    };
    const Case cases[] = {
        {1.0 / 60.0, 1.0 / 60.0, 1.0 / 60.0},            // a drawn frame
        {0.25, 0.25, 0.25},                              // an idle sleep counts in full
        {0.30, 0.25, 0.30},                              // and a little beyond it
        {0.07, 0.0, 0.07},                               // a slow frame
        {4.0, 1.0 / 60.0, 1.0 / 60.0 + kMaxFrameDelta},  // a stall while drawing
        {30.0, 0.25, 0.25 + kMaxFrameDelta},             // a stall while idle
        {-0.001, 0.0, 0.0},                              // a clock that stepped back
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FrameDelta(c.measured, c.plannedWait), c.expected) << c.measured << " " << c.plannedWait;
}

TEST(RuntimeActivityWatch, TellsAReplacedScenePendingCallsAndEveryAdsOverlayChange) {
    Runtime runtime;
    runtime.RegisterScene("A", [](Scene& s) { s.CreateObject("Thing"); });
    ASSERT_TRUE(runtime.LoadSceneNow("A"));
    AdsOverlay overlay;
    const OverlayLayer source = AdsOverlayLayer([&overlay] { return overlay; });
    RuntimeActivityWatch watch(runtime.activeScene());

    LoopActivity first;
    watch.Note(runtime, source, first);
    EXPECT_FALSE(first.sceneReplaced) << "the scene the loop started with";
    EXPECT_TRUE(first.adsOverlayChanged) << "nothing of the overlay was drawn yet";

    LoopActivity still;
    watch.Note(runtime, source, still);
    EXPECT_FALSE(still.adsOverlayChanged);
    EXPECT_FALSE(still.adsCountingDown);

    overlay.banner = AdRect{0, 0, 320, 50};
    ASSERT_TRUE(runtime.LoadSceneNow("A"));
    const LifeToken owner;
    runtime.routines().Invoke([] {}, 1.0, &owner, owner.Watch());
    LoopActivity changed;
    watch.Note(runtime, source, changed);
    EXPECT_TRUE(changed.adsOverlayChanged);
    EXPECT_TRUE(changed.sceneReplaced);
    EXPECT_EQ(changed.pendingCalls, 1u);

    overlay.fullScreenShown = true;
    LoopActivity counting;
    watch.Note(runtime, source, counting);
    EXPECT_TRUE(counting.adsCountingDown);

    LoopActivity noAds;
    watch.Note(runtime, {}, noAds);
    EXPECT_FALSE(noAds.adsOverlayChanged);
}

// The window's and the page's loop as they run, on a pretend real clock: each turn takes
// drawCost when it draws, then the loop sleeps until its planned wait is up. A rewarded ad's
// countdown, on the game's clock that the ads are ticked with, ends in real time: the
// loop neither sleeps through it nor loses the time it slept or drew.
TEST(LoopTurns, ARewardedAdsCountdownEndsInRealTimeWhileTheLoopDrawsAndSleeps) {
    for (const double drawCost : {0.002, 0.05, RedrawPolicy::kFrameInterval + kMaxFrameDelta}) {
        Runtime runtime;
        runtime.RegisterScene("A", [](Scene& s) { s.CreateObject("Thing"); });
        ASSERT_TRUE(runtime.LoadSceneNow("A"));
        LocalAdNetwork network(AdsMode::Fill);
        MobileAds ads(network);
        runtime.AddFrameHook([&ads](double now, double) { ads.Tick(now); });
        LoopTurns turns(runtime, AdsOverlayLayer([&network] { return network.GetOverlay(); }));

        double real = 0.0, last = 0.0, planned = 0.0;
        auto turn = [&] {
            const double dt = FrameDelta(real - last, planned);
            last = real;
            const RedrawDecision decision = turns.Turn({false, false, {1080, 1920}, {}}, dt, real);
            planned = decision.waitSeconds;
            real = std::max(real + (decision.redraw ? drawCost : 0.0), last + decision.waitSeconds);
        };
        std::shared_ptr<RewardedAd> ad;
        ads.LoadRewardedAd("unit-r", AdRequest{}, [&](std::shared_ptr<RewardedAd> served, auto) { ad = served; });
        while (!ad && real < 5.0) turn();
        ASSERT_TRUE(ad) << drawCost;
        // The game goes still before the ad is shown: the loop sleeps its idle wait.
        while (real < 3.0) turn();
        // Shown from the last turn, as the game's tap handler shows it; the reward comes from
        // the first turn that starts 5 s after that one, while the ad draws every frame.
        std::optional<double> rewardedAt;
        ad->Show([&](Reward) { rewardedAt = real; });
        const double shownAt = last;
        while (!rewardedAt && real < shownAt + 30.0) turn();
        ASSERT_TRUE(rewardedAt) << drawCost;
        EXPECT_GE(*rewardedAt - shownAt, 5.0 - 1e-9) << "draw cost " << drawCost;
        EXPECT_LE(*rewardedAt - shownAt, 5.0 + std::max(drawCost, RedrawPolicy::kFrameInterval) + 1e-9)
            << "draw cost " << drawCost;
    }
}

}  // namespace
}  // namespace engine
