/*
 * Checks the ad SDK's front end, MobileAds with RewardedAd and BannerView, against a network whose
 * answers the test scripts by hand. A request passes through the SDK to ScriptedAdNetwork, the
 * test answers it or posts events there, and the handlers hear of it when Tick runs. That is why
 * several tests assert an empty log before the tick and a filled one after it. The fixture turns
 * events into strings in one shared vector, so order, repeats and absence show up in a single
 * comparison. The last two tests do without the fixture, because they need another network or
 * control over lifetimes.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdsSdk.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/ads/ScriptedAdNetwork.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ScriptedAds : public testing::Test {
protected:
    // Time starts at 0 and moves on by one frame of 1/60 s per call, so the first tick is at about
    // 0.0167 s.
    void Tick() {
        now += 1.0 / 60.0;
        ads.Tick(now);
    }

    // A rewarded ad, requested and served.
    std::shared_ptr<RewardedAd> ServedAd(std::string responseInfo = "served") {
        // The load callback writes to this local by reference, so the Tick below has to deliver
        // the answer before the function returns. Without that tick the caller would get null.
        std::shared_ptr<RewardedAd> served;
        RewardedAd::Load(ads, "unit-rewarded", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, auto) { served = ad; });
        network.SucceedLoad(network.LastLoad(AdKind::Rewarded).id, std::move(responseInfo));
        Tick();
        return served;
    }

    void Record(RewardedAd& ad) {
        // Value and currency are joined into one entry: a payment of {1500, "JPY"} is logged as
        // "paid 1500 JPY".
        ad.OnAdPaid += [this](AdValue v) { seen.push_back(fmt::format("paid {} {}", v.value, v.currencyCode)); };
        ad.OnAdImpressionRecorded += [this] { seen.push_back("impression"); };
        ad.OnAdClicked += [this] { seen.push_back("clicked"); };
        ad.OnAdFullScreenContentOpened += [this] { seen.push_back("opened"); };
        ad.OnAdFullScreenContentClosed += [this] { seen.push_back("closed"); };
        ad.OnAdFullScreenContentFailed +=
            [this](AdError e) { seen.push_back(fmt::format("failed {} {}", e.GetCode(), e.GetMessage())); };
    }

    // A banner reports its load through events, whereas a rewarded load answers the callback given
    // to Load, hence the two extra handlers here.
    void Record(BannerView& banner) {
        banner.OnBannerAdLoaded += [this] { seen.push_back("loaded"); };
        banner.OnBannerAdLoadFailed += [this](LoadAdError e) { seen.push_back("load failed " + e.GetMessage()); };
        banner.OnAdPaid += [this](AdValue v) { seen.push_back(fmt::format("paid {} {}", v.value, v.currencyCode)); };
        banner.OnAdImpressionRecorded += [this] { seen.push_back("impression"); };
        banner.OnAdClicked += [this] { seen.push_back("clicked"); };
        banner.OnAdFullScreenContentOpened += [this] { seen.push_back("opened"); };
        banner.OnAdFullScreenContentClosed += [this] { seen.push_back("closed"); };
    }

    std::function<void(Reward)> RecordReward() {
        return [this](Reward r) { seen.push_back(fmt::format("reward {} {}", r.type, r.amount)); };
    }

    // Declared before ads because ads is built from it. Members are destroyed in reverse order, so
    // the SDK goes away while its network still exists.
    ScriptedAdNetwork network;
    MobileAds ads{network};
    double now = 0.0;
    std::vector<std::string> seen;
};

TEST_F(ScriptedAds, InitialisationCompletesFromTickAndAskingAgainAnswersOnTheNextTick) {
    ads.SetRaiseAdEventsOnMainLoop(true);
    EXPECT_TRUE(ads.RaisesAdEventsOnMainLoop());

    // The inner call is made from inside the first callback, when the SDK is already initialised.
    // Its answer waits for the next tick instead of running on the spot, and the network is asked
    // only once for both calls.
    ads.Initialize([&](InitializationStatus status) {
        seen.push_back("first " + status.description);
        ads.Initialize([&](InitializationStatus) { seen.push_back("second"); });
    });
    network.CompleteInitialization("ready");
    EXPECT_THAT(seen, IsEmpty());
    EXPECT_FALSE(ads.IsInitialized());

    Tick();
    EXPECT_THAT(seen, ElementsAre("first ready"));
    EXPECT_TRUE(ads.IsInitialized());
    Tick();
    EXPECT_THAT(seen, ElementsAre("first ready", "second"));
    EXPECT_EQ(network.InitializeCount(), 1);
}

TEST_F(ScriptedAds, LoadAnswersReachTheCallbackFromTick) {
    // Nothing stands for an answer with neither an ad nor an error. The callback must still run
    // once, with both arguments empty.
    enum class Answer { Success, Failure, Nothing };
    struct Case {
        Answer answer;
        bool expectAd;
        bool expectError;
    };
    for (Case c : {Case{Answer::Success, true, false}, Case{Answer::Failure, false, true},
                   Case{Answer::Nothing, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        int calls = 0;
        std::shared_ptr<RewardedAd> ad;
        std::optional<LoadAdError> error;
        RewardedAd::Load(ads, "unit-r", AdRequest{}, [&](std::shared_ptr<RewardedAd> a, std::optional<LoadAdError> e) {
            ++calls;
            ad = a;
            error = e;
        });
        const auto& load = network.LastLoad(AdKind::Rewarded);
        EXPECT_EQ(load.adUnitId, "unit-r");
        // Copied out because it is needed after the load is answered: first as the key for the
        // answer, then as the id the served ad must carry.
        AdId id = load.id;
        if (c.answer == Answer::Success) network.SucceedLoad(id, "info");
        if (c.answer == Answer::Failure) network.FailLoad(id, "No fill.", AdErrorCode::kNoFill, "why");
        if (c.answer == Answer::Nothing) network.AnswerLoadWithNothing(id);
        EXPECT_EQ(calls, 0);

        Tick();
        // The second tick would expose an answer that is delivered twice; calls must stay at 1.
        Tick();
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(ad != nullptr, c.expectAd);
        ASSERT_EQ(error.has_value(), c.expectError);
        if (ad) {
            EXPECT_EQ(ad->GetId(), id);
            EXPECT_EQ(ad->GetResponseInfo().ToString(), "info");
            EXPECT_TRUE(ad->CanShowAd());
        }
        if (error) {
            EXPECT_EQ(error->GetMessage(), "No fill.");
            EXPECT_EQ(error->GetCode(), AdErrorCode::kNoFill);
            EXPECT_EQ(error->ToString(), "Code: 3, Message: No fill., Response info: why");
        }
    }
}

TEST_F(ScriptedAds, ShownAdEventsArriveOnlyFromTickInTheOrderPosted) {
    auto ad = ServedAd();
    ASSERT_NE(ad, nullptr);
    Record(*ad);
    ad->Show(RecordReward());
    EXPECT_THAT(network.Shown(), ElementsAre(ad->GetId()));
    // Show uses the ad up at once, before any event has come back from the network.
    EXPECT_FALSE(ad->CanShowAd());

    AdId id = ad->GetId();
    network.Open(id);
    network.RecordImpression(id);
    network.Pay(id, {1500, "JPY"});
    network.Click(id);
    network.Earn(id, {"Hint", 10.0});
    network.Close(id);
    // Six events have been posted by now, and none may reach a handler outside Tick.
    EXPECT_THAT(seen, IsEmpty());

    Tick();
    EXPECT_THAT(seen, ElementsAre("opened", "impression", "paid 1500 JPY", "clicked", "reward Hint 10", "closed"));
}

TEST_F(ScriptedAds, EventPostedWhileTickDeliversWaitsForTheNextTick) {
    auto ad = ServedAd();
    Record(*ad);
    // Added after Record's handler, so "opened" is logged first. The Close it posts arrives while
    // the tick is still delivering and must not join that same batch.
    ad->OnAdFullScreenContentOpened += [&] { network.Close(ad->GetId()); };
    ad->Show(RecordReward());
    network.Open(ad->GetId());

    Tick();
    EXPECT_THAT(seen, ElementsAre("opened"));
    Tick();
    EXPECT_THAT(seen, ElementsAre("opened", "closed"));
}

TEST_F(ScriptedAds, ShowingAnAdThatCannotShowFailsFromTickWithoutShowing) {
    auto ad = ServedAd();
    Record(*ad);
    network.SetCanShow(ad->GetId(), false);
    EXPECT_FALSE(ad->CanShowAd());

    // The failure handler is not called from inside Show. The failure is queued like an ad event
    // and arrives with code 4, and the network never gets a request to show.
    ad->Show(RecordReward());
    EXPECT_THAT(seen, IsEmpty());
    Tick();
    EXPECT_THAT(seen, ElementsAre("failed 4 The ad is not ready to be shown."));
    EXPECT_THAT(network.Shown(), IsEmpty());
}

TEST_F(ScriptedAds, DestroyedAdFiresNothingQueuedBeforeOrAfter) {
    auto ad = ServedAd();
    Record(*ad);
    ad->Show(RecordReward());
    AdId id = ad->GetId();
    // Open and Earn are queued before Destroy, and Close is posted after it. All three must be
    // discarded when the tick comes to deliver them.
    network.Open(id);
    network.Earn(id, {"Hint", 1.0});

    ad->Destroy();
    // Repeating Destroy has no effect: the network's list below holds the id once.
    ad->Destroy();
    network.Close(id);
    Tick();
    EXPECT_THAT(seen, IsEmpty());
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_THAT(network.Destroyed(), ElementsAre(id));
    EXPECT_THAT(network.Dropped(), IsEmpty());
}

TEST_F(ScriptedAds, HandlerThatDestroysAndLetsGoOfItsAdStopsEverythingAfterIt) {
    auto ad = ServedAd();
    AdId id = ad->GetId();
    ad->Show(RecordReward());
    // The lambda captures the local pointer by reference, so the reset releases the test's own
    // reference while the event is running. After that neither the second handler of this event
    // nor the queued reward may run.
    ad->OnAdFullScreenContentOpened += [&] {
        seen.push_back("opened");
        ad->Destroy();
        ad.reset();  // the last reference: the ad must survive to the end of this event
    };
    ad->OnAdFullScreenContentOpened += [&] { seen.push_back("second handler"); };
    network.Open(id);
    network.Earn(id, {"Hint", 1.0});

    Tick();
    EXPECT_THAT(seen, ElementsAre("opened"));
    EXPECT_THAT(network.Destroyed(), ElementsAre(id));
}

// The network tells two endings apart: an ad released without Destroy is listed as dropped and not
// as destroyed.
TEST_F(ScriptedAds, AdLetGoOfWithoutDestroyIsDroppedAndUnansweredLoadsAreHarmless) {
    auto ad = ServedAd();
    AdId id = ad->GetId();
    ad.reset();
    EXPECT_THAT(network.Dropped(), ElementsAre(id));
    EXPECT_THAT(network.Destroyed(), IsEmpty());

    // Nobody keeps the ad a load callback is given: it is dropped at once.
    RewardedAd::Load(ads, "unit-r", AdRequest{}, nullptr);
    network.SucceedLoad(network.LastLoad(AdKind::Rewarded).id);
    Tick();
    EXPECT_EQ(network.Dropped().size(), 2u);
    // The history keeps requests and drops in one sequence. Number 1 is the ad from ServedAd,
    // number 2 the one loaded without a callback.
    EXPECT_THAT(network.History(),
                ElementsAre("load #1 rewarded unit-rewarded", "drop #1", "load #2 rewarded unit-r", "drop #2"));
}

TEST_F(ScriptedAds, BannerLoadsAtItsPlaceAndAFailureHandlerCanRetryAtOnce) {
    BannerView banner(ads, "unit-banner", AdSize::Banner(), 100, 0);
    Record(banner);
    // Runs after Record's handler and asks again from inside the failure event, so a single tick
    // both reports the failure and places the second request.
    banner.OnBannerAdLoadFailed += [&](LoadAdError) { banner.LoadAd(AdRequest{}); };
    EXPECT_EQ(banner.GetResponseInfo().ToString(), "");

    banner.LoadAd(AdRequest{});
    // A copy, since LastLoad refers to the retry later on. The load is answered by its id, while
    // its ad field names the banner that the events go to.
    auto first = network.LastLoad(AdKind::Banner);
    EXPECT_EQ(first.adUnitId, "unit-banner");
    EXPECT_EQ(first.ad, banner.GetId());
    // The position comes from the constructor arguments, the 320 by 50 size from AdSize::Banner().
    EXPECT_EQ(first.placement, (AdRect{100, 0, 320, 50}));

    network.FailLoad(first.id, "No fill.");
    Tick();
    EXPECT_THAT(seen, ElementsAre("load failed No fill."));
    ASSERT_EQ(network.LoadCount(AdKind::Banner), 2);
    // Two loads were made and the first has failed, so only the retry is still waiting.
    EXPECT_EQ(network.PendingLoads().size(), 1u);

    network.SucceedLoad(network.LastLoad(AdKind::Banner).id, "banner info");
    AdId id = banner.GetId();
    network.RecordImpression(id);
    network.Pay(id, {20, "USD"});
    network.Click(id);
    network.Open(id);
    network.Close(id);
    Tick();
    EXPECT_THAT(seen, ElementsAre("load failed No fill.", "loaded", "impression", "paid 20 USD", "clicked", "opened",
                                  "closed"));
    EXPECT_EQ(banner.GetResponseInfo().ToString(), "banner info");
}

TEST_F(ScriptedAds, DestroyedBannerFiresNothingAndLoadsNoMore) {
    BannerView banner(ads, "unit-banner", AdSize::Banner(), 100, 0);
    Record(banner);
    banner.LoadAd(AdRequest{});
    // This event is queued before Destroy, and the load is answered after it; neither may reach a
    // handler. The later LoadAd must not reach the network either, so the load count stays at 1.
    network.RecordImpression(banner.GetId());

    banner.Destroy();
    network.SucceedLoad(network.LastLoad(AdKind::Banner).id);
    banner.LoadAd(AdRequest{});
    Tick();
    EXPECT_THAT(seen, IsEmpty());
    EXPECT_EQ(network.LoadCount(AdKind::Banner), 1);
    EXPECT_THAT(network.Destroyed(), ElementsAre(banner.GetId()));
}

TEST_F(ScriptedAds, BannerFreedByItsOwnHandlerStopsTheRestAndIsDropped) {
    auto banner = std::make_unique<BannerView>(ads, "unit-banner", AdSize::Banner(), 100, 0);
    // Kept apart from the banner, which no longer exists when the id is compared.
    AdId id = banner->GetId();
    // The banner has a single owner, so the reset destroys it in the middle of its own event. The
    // second handler and the impression queued behind the load are then skipped, and the network
    // records a drop because Destroy was never called.
    banner->OnBannerAdLoaded += [&] {
        banner.reset();
        seen.push_back("loaded");  // this handler's captures must outlive the banner that held it
    };
    banner->OnBannerAdLoaded += [&] { seen.push_back("second handler"); };
    banner->LoadAd(AdRequest{});
    network.SucceedLoad(network.LastLoad(AdKind::Banner).id);
    network.RecordImpression(id);

    Tick();
    EXPECT_THAT(seen, ElementsAre("loaded"));
    EXPECT_THAT(network.Dropped(), ElementsAre(id));
}

TEST(MobileAds, OnAnOffNetworkItInitialisesAndNeverFills) {
    LocalAdNetwork network(AdsMode::Off);
    MobileAds ads(network);
    bool initialised = false;
    ads.Initialize([&](InitializationStatus) { initialised = true; });
    std::optional<LoadAdError> error;
    bool answered = false;
    RewardedAd::Load(ads, "unit", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> e) {
        answered = true;
        EXPECT_EQ(ad, nullptr);
        error = e;
    });
    ads.Tick(1.0);
    EXPECT_TRUE(initialised);
    // A full second after the previous tick, well beyond the 18 frames (0.3 s) that Off mode takes
    // to refuse a load.
    ads.Tick(2.0);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->GetCode(), AdErrorCode::kNoFill);
    EXPECT_THAT(error->GetMessage(), testing::HasSubstr("off"));
}

TEST(MobileAds, WhenTheSdkIsDestroyedItsAdsGoQuiet) {
    std::shared_ptr<RewardedAd> ad;
    // Held by pointer so that the test can free it after the SDK but while the ad is still alive.
    auto network = std::make_unique<ScriptedAdNetwork>();
    {
        MobileAds ads(*network);
        RewardedAd::Load(ads, "unit", AdRequest{}, [&](std::shared_ptr<RewardedAd> a, auto) { ad = a; });
        network->SucceedLoad(network->LastLoad(AdKind::Rewarded).id);
        ads.Tick(0.0);
    }
    ASSERT_NE(ad, nullptr);
    network.reset();
    EXPECT_FALSE(ad->CanShowAd());
    // There is no result to compare here. Both calls must simply return without reaching for the
    // SDK or the network, which are already gone.
    ad->Show([](Reward) {});
    ad->Destroy();
}

}  // namespace
}  // namespace engine
