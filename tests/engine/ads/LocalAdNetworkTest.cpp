/*
 * Drives LocalAdNetwork through MobileAds on a simulated clock and checks when loads are answered,
 * how a full-screen ad runs from opening to closing, and which taps the ads take. LocalAds is the
 * shared harness: it steps the clock, ticks the SDK and logs ad events as strings. Events need a
 * tick to arrive, while GetOverlay and HandleTap reflect the network's state at once, so the tests
 * run a frame before reading the log but query the overlay directly. The final test covers the
 * parsing of mode names and needs no network.
 */
#include "engine/ads/LocalAdNetwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/ads/AdsSdk.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The main loop in miniature: fixed 1/60 s frames, the SDK ticked once a frame.
class LocalAds {
public:
    // Ticks once before any step, so the SDK already has the clock's time when a test makes its
    // first request.
    explicit LocalAds(AdsMode mode) : network(mode) { ads.Tick(clock.Time()); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Step();
            ads.Tick(clock.Time());
        }
    }
    // Rounds to whole frames: 4.9 s is 294 frames and 0.1 s is 6, together the 300 frames of a 5 s
    // countdown. Plain truncation could lose a frame when the product falls just below a whole
    // number.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

    std::shared_ptr<RewardedAd> ServedAd() {
        std::shared_ptr<RewardedAd> served;
        ads.LoadRewardedAd("unit-r", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, auto) { served = ad; });
        // 30 frames, more than the 18 that Fill mode needs. Call this in Fill mode only: the
        // callback writes to a local, so the answer has to come before the return.
        Seconds(0.5);
        return served;
    }

    void Record(RewardedAd& ad) {
        ad.OnAdFullScreenContentOpened += [this] { seen.push_back("opened"); };
        ad.OnAdImpressionRecorded += [this] { seen.push_back("impression"); };
        ad.OnAdPaid += [this](AdValue v) { seen.push_back(fmt::format("paid {} {}", v.value, v.currencyCode)); };
        ad.OnAdClicked += [this] { seen.push_back("clicked"); };
        ad.OnAdFullScreenContentClosed += [this] { seen.push_back("closed"); };
    }
    std::function<void(Reward)> RecordReward() {
        return [this](Reward r) { seen.push_back(fmt::format("reward {} {}", r.type, r.amount)); };
    }

    // Keeps HandleTap's result in taken, which is true when an ad took the tap and the game must
    // not see it.
    void TapCentreOf(const AdRect& r) { taken = network.HandleTap(r.x + r.width / 2, r.y + r.height / 2); }

    // The order of these members matters: ads is built from network, and the constructor body then
    // ticks ads with the clock's time.
    Clock clock;
    LocalAdNetwork network;
    MobileAds ads{network};
    std::vector<std::string> seen;
    bool taken = false;
};

TEST(LocalAdNetwork, LoadsAreAnsweredOnTheFrameTheirModesLatencyIsReached) {
    struct Case {
        AdsMode mode;
        // At 60 frames a second, 18 frames are 0.3 s and 300 are 5 s. The errorCode column is
        // compared only for modes that do not fill.
        int framesToAnswer;
        bool fills;
        int errorCode;
    };
    for (Case c : {Case{AdsMode::Fill, 18, true, 0}, Case{AdsMode::Fail, 18, false, AdErrorCode::kNetworkError},
                   Case{AdsMode::Slow, 300, true, 0}, Case{AdsMode::Off, 18, false, AdErrorCode::kNoFill}}) {
        SCOPED_TRACE(AdsModeName(c.mode));
        LocalAds local(c.mode);
        local.Frames(7);  // the latency counts from the request, not from start-up
        int answers = 0;
        std::shared_ptr<RewardedAd> ad;
        std::optional<LoadAdError> error;
        local.ads.LoadRewardedAd("unit-r", AdRequest{},
                                 [&](std::shared_ptr<RewardedAd> a, std::optional<LoadAdError> e) {
                                     ++answers;
                                     ad = a;
                                     error = e;
                                 });
        // Stops one frame short, which pins the answer to an exact frame: in Fill mode there is
        // nothing after 17 frames and one answer after 18.
        local.Frames(c.framesToAnswer - 1);
        EXPECT_EQ(answers, 0);
        local.Frames(1);
        ASSERT_EQ(answers, 1);
        EXPECT_EQ(ad != nullptr, c.fills);
        if (ad) {
            EXPECT_TRUE(ad->CanShowAd());
            EXPECT_THAT(ad->GetResponseInfo().ToString(), testing::HasSubstr("unit-r"));
        }
        ASSERT_EQ(error.has_value(), !c.fills);
        if (error) {
            EXPECT_EQ(error->GetCode(), c.errorCode);
        }
    }
}

TEST(LocalAdNetwork, RewardIsEarnedWhenTheCountdownEndsThenCloseButtonCloses) {
    LocalAds local(AdsMode::Fill);
    auto ad = local.ServedAd();
    // A second ad is loaded before the first is shown, to see that it is blocked meanwhile and
    // becomes available again after the close.
    auto second = local.ServedAd();
    ASSERT_NE(ad, nullptr);
    ASSERT_NE(second, nullptr);
    local.Record(*ad);

    ad->Show(local.RecordReward());
    AdsOverlay overlay = local.network.GetOverlay();
    EXPECT_TRUE(overlay.fullScreenShown);
    EXPECT_EQ(overlay.fullScreen, (AdRect{0, 0, 390, 844}));
    EXPECT_DOUBLE_EQ(overlay.secondsLeft, 5.0);
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_FALSE(second->CanShowAd()) << "one full-screen ad at a time";

    // 294 of the countdown's 300 frames: the opening events have arrived, but the reward has not.
    local.Seconds(4.9);
    EXPECT_THAT(local.seen, ElementsAre("opened", "impression", "paid 1000 USD"));
    EXPECT_NEAR(local.network.GetOverlay().secondsLeft, 0.1, 1e-9);
    local.Seconds(0.1);
    EXPECT_THAT(local.seen, ElementsAre("opened", "impression", "paid 1000 USD", "reward Reward 1"));
    // Read again, because overlay is a copy taken when the ad opened.
    overlay = local.network.GetOverlay();
    EXPECT_TRUE(overlay.rewardEarned);
    EXPECT_EQ(overlay.secondsLeft, 0.0);
    EXPECT_TRUE(overlay.fullScreenShown) << "the player closes a finished ad";

    local.TapCentreOf(overlay.closeButton);
    EXPECT_TRUE(local.taken);
    // The tap closes the ad, but its "closed" event needs a tick to reach the handler.
    local.Frames(1);
    EXPECT_EQ(local.seen.back(), "closed");
    EXPECT_FALSE(local.network.GetOverlay().fullScreenShown);
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(second->CanShowAd());
}

TEST(LocalAdNetwork, ClosingBeforeTheCountdownEndsEarnsNothing) {
    LocalAds local(AdsMode::Fill);
    auto ad = local.ServedAd();
    local.Record(*ad);
    ad->Show(local.RecordReward());
    local.Seconds(2.0);
    EXPECT_NEAR(local.network.GetOverlay().secondsLeft, 3.0, 1e-9);

    local.TapCentreOf(local.network.GetOverlay().closeButton);
    // Runs far past the 3 s that were left, so a reward still waiting for the countdown would show
    // up in the log.
    local.Seconds(10.0);
    EXPECT_THAT(local.seen, ElementsAre("opened", "impression", "paid 1000 USD", "closed"));
}

TEST(LocalAdNetwork, TapsOnAdsAreKeptFromTheGame) {
    LocalAds local(AdsMode::Fill);
    local.network.SetScreenSize(800, 600);
    EXPECT_FALSE(local.network.HandleTap(200, 25)) << "no banner has loaded yet";

    BannerView banner(local.ads, "unit-b", AdSize::Banner(), 100, 0);
    int bannerClicks = 0;
    banner.OnAdClicked += [&] { ++bannerClicks; };
    banner.LoadAd(AdRequest{});
    local.Seconds(0.5);
    // The banner covers x from 100 to 420 and y from 0 to 50. The tap at x = 50 lies to its left,
    // and y = 50 is already outside, since the bottom edge does not belong to the rectangle.
    EXPECT_TRUE(local.network.HandleTap(200, 25));
    EXPECT_FALSE(local.network.HandleTap(50, 25));
    EXPECT_FALSE(local.network.HandleTap(200, 50));
    local.Frames(1);
    EXPECT_EQ(bannerClicks, 1);

    auto ad = local.ServedAd();
    local.Record(*ad);
    ad->Show(local.RecordReward());
    AdsOverlay overlay = local.network.GetOverlay();
    // The close button follows the screen size set above: its right edge is at 788, 12 in from the
    // edge of the 800 wide screen.
    EXPECT_EQ(overlay.closeButton.x + overlay.closeButton.width, 800 - 12);
    EXPECT_TRUE(local.network.HandleTap(10, 300)) << "the full-screen ad covers the game";
    EXPECT_TRUE(local.network.HandleTap(200, 25)) << "and the banner";
    local.Frames(1);
    EXPECT_TRUE(local.network.GetOverlay().fullScreenShown);
    EXPECT_EQ(bannerClicks, 1);
    // The two taps away from the close button each count as a click on the full-screen ad. The
    // second lies over the banner, whose own count stays at 1.
    EXPECT_THAT(local.seen, ElementsAre("opened", "impression", "paid 1000 USD", "clicked", "clicked"));

    local.TapCentreOf(overlay.closeButton);
    EXPECT_TRUE(local.taken);
    // No frame runs in between: the game gets its taps back as soon as the ad is closed, before
    // the event is delivered.
    EXPECT_FALSE(local.network.HandleTap(10, 300));
}

TEST(LocalAdNetwork, BannerShowsAtItsPlaceOnceLoadedUntilDestroyed) {
    LocalAds local(AdsMode::Fill);
    BannerView banner(local.ads, "unit-b", AdSize::Banner(), 100, 0);
    std::vector<std::string> seen;
    banner.OnBannerAdLoaded += [&] { seen.push_back("loaded"); };
    banner.OnAdImpressionRecorded += [&] { seen.push_back("impression"); };
    banner.OnAdPaid += [&](AdValue v) { seen.push_back(fmt::format("paid {} {}", v.value, v.currencyCode)); };

    banner.LoadAd(AdRequest{});
    // 12 frames, short of the 18 needed; the next 0.2 s brings the total to 24.
    local.Seconds(0.2);
    EXPECT_FALSE(local.network.GetOverlay().banner.has_value());
    local.Seconds(0.2);
    EXPECT_EQ(local.network.GetOverlay().banner, (AdRect{100, 0, 320, 50}));
    EXPECT_THAT(seen, ElementsAre("loaded", "impression", "paid 1000 USD"));
    EXPECT_FALSE(banner.GetResponseInfo().IsEmpty());

    banner.Destroy();
    // The banner leaves the overlay at once, without waiting for a tick.
    EXPECT_FALSE(local.network.GetOverlay().banner.has_value());
}

TEST(LocalAdNetwork, BannerThatRetriesEveryFailureAsksAFewTimesASecondNotEveryFrame) {
    for (AdsMode mode : {AdsMode::Fail, AdsMode::Off}) {
        SCOPED_TRACE(AdsModeName(mode));
        LocalAds local(mode);
        BannerView banner(local.ads, "unit-b", AdSize::Banner(), 100, 0);
        int failures = 0;
        banner.OnBannerAdLoadFailed += [&](LoadAdError) {
            ++failures;
            banner.LoadAd(AdRequest{});
        };
        banner.LoadAd(AdRequest{});
        local.Seconds(1.0);
        // Each retry waits out the full 18 frames again, so failures come at 0.3, 0.6 and 0.9 s,
        // and the fourth would fall after the second is over.
        EXPECT_EQ(failures, 3);
        EXPECT_FALSE(local.network.GetOverlay().banner.has_value());
    }
}

TEST(ParseAdsMode, ReadsTheDriverSpellingsAndReportsAnythingElse) {
    Logger logger;
    for (AdsMode mode : {AdsMode::Off, AdsMode::Fill, AdsMode::Fail, AdsMode::Slow})
        EXPECT_EQ(ParseAdsMode(logger, AdsModeName(mode)), mode);

    // Spellings must match exactly: upper case and a trailing space are refused, not folded or
    // trimmed.
    for (std::string_view bad : {"", "FILL", "fill ", "on"}) {
        SCOPED_TRACE(bad);
        // A new capture for each spelling, so the count of one error belongs to this text alone.
        LogCapture capture(logger);
        EXPECT_EQ(ParseAdsMode(logger, bad), std::nullopt);
        ASSERT_EQ(capture.ErrorTexts().size(), 1u);
        EXPECT_THAT(capture.ErrorTexts()[0], testing::HasSubstr(fmt::format("\"{}\"", bad)));
    }
}

}  // namespace
}  // namespace engine
