/*
 * Checks the banner wrapper from outside: which requests reach the ad network, what is logged and
 * which view is held. SetUp loads a scene holding just the banner object, and the tests then call
 * the static instance directly. The network side is scripted through adNetwork_, whose answers are
 * raised by hand and reach the wrapper as frames run. Retry waits are measured by counting frames.
 * A LogCapture hears only what is written after it is opened, so where it stands in a test decides
 * which lines are expected.
 */
#include <string>
#include <vector>

#include "Scripts/Ads/GoogleAdsBanner.h"
#include "Scripts/GameSettings.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::AdKind;

class GoogleAdsBannerTest : public testing::GameTest {
protected:
    void SetUp() override {
        LoadSceneText("BannerFixture", R"({ "scene": "BannerFixture", "objects": [
            { "name": "GoogleAdsBanner", "components": [ { "type": "GoogleAdsBanner" } ] } ] })");
        // A fatal failure here keeps the test body from running, which matters because banner()
        // dereferences the instance unchecked.
        ASSERT_NE(GoogleAdsBanner::instance, nullptr);
    }
    GoogleAdsBanner& banner() { return *GoogleAdsBanner::instance; }
    // Presumes that a banner load has been requested. The record carries two ids: id names the
    // load and is what answers refer to, ad names the view the load belongs to.
    const engine::ScriptedAdNetwork::LoadRecord& LastBannerLoad() { return adNetwork_.LastLoad(AdKind::Banner); }
    // Fails the pending banner load and delivers the failure.
    void FailLastLoad() {
        adNetwork_.FailLoad(LastBannerLoad().id, "Network error.", engine::AdErrorCode::kNetworkError);
        Frames(1);
    }
    // Frames until the next banner load is requested (at most limit seconds).
    double SecondsUntilNextLoad(double limit = 120.0) {
        // Counted after FailLastLoad has spent its own frame on delivery, so the wait starts from
        // the frame after that one.
        const int before = adNetwork_.LoadCount(AdKind::Banner);
        // The default limit is 7200 frames, twice the 3600 that the longest expected wait of 60
        // seconds takes.
        for (int frame = 1; frame <= static_cast<int>(limit * 60.0); ++frame) {
            Frames(1);
            // Dividing a whole frame count keeps the expected values exact: 120 frames give 2.0
            // and 3600 give 60.0, so the tests can compare doubles with plain equality.
            if (adNetwork_.LoadCount(AdKind::Banner) > before) return frame / 60.0;
        }
        // No expected wait is negative, so a retry that does not come fails the comparison.
        return -1.0;
    }
};

TEST_F(GoogleAdsBannerTest, NothingIsCreatedBeforeItIsAskedFor) {
    Frames(5);
    EXPECT_EQ(banner()._bannerView, nullptr);
    EXPECT_TRUE(adNetwork_.History().empty());
}

TEST_F(GoogleAdsBannerTest, CreatingTwiceDestroysTheFirstBeforeTheSecondExists) {
    engine::LogCapture log(logger_);
    banner().CreateBannerView();
    ASSERT_NE(banner()._bannerView, nullptr);
    // Copied now, because the second CreateBannerView replaces the view this id is read from.
    const engine::AdId first = banner()._bannerView->GetId();
    EXPECT_EQ(banner()._bannerView->GetAdUnitId(), kBannerAdUnitId);
    EXPECT_EQ(banner()._bannerView->GetRect(), (engine::AdRect{100.0f, 0.0f, 320.0f, 50.0f}));
    EXPECT_TRUE(log.Lines().empty());

    banner().CreateBannerView();
    EXPECT_EQ(log.InfoTexts(), std::vector<std::string>{"Destroying banner view."});
    EXPECT_EQ(adNetwork_.Destroyed(), std::vector<engine::AdId>{first});
    ASSERT_NE(banner()._bannerView, nullptr);
    EXPECT_NE(banner()._bannerView->GetId(), first);
}

TEST_F(GoogleAdsBannerTest, DestroyWithoutABannerWritesNothing) {
    engine::LogCapture log(logger_);
    banner().DestroyBannerView();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(adNetwork_.History().empty());

    banner().LoadAd();
    // LoadAd made a view, so this call logs its line. The second call below finds none and adds
    // nothing, which leaves two lines in total.
    banner().DestroyBannerView();
    EXPECT_EQ(banner()._bannerView, nullptr);
    banner().DestroyBannerView();
    EXPECT_EQ(log.InfoTexts(), (std::vector<std::string>{"Loading banner ad.", "Destroying banner view."}));
}

TEST_F(GoogleAdsBannerTest, LoadWithoutABannerCreatesOneWithItsHandlers) {
    engine::LogCapture log(logger_);
    banner().LoadAd();
    ASSERT_NE(banner()._bannerView, nullptr);
    const engine::AdId bannerId = banner()._bannerView->GetId();
    ASSERT_EQ(adNetwork_.LoadCount(AdKind::Banner), 1);
    EXPECT_EQ(LastBannerLoad().ad, bannerId);

    // The load is answered by the load's id, while the events after it are addressed by the
    // banner's id.
    adNetwork_.SucceedLoad(LastBannerLoad().id, "banner response");
    adNetwork_.RecordImpression(bannerId);
    adNetwork_.Pay(bannerId, {2500, "USD"});
    adNetwork_.Click(bannerId);
    adNetwork_.Open(bannerId);
    adNetwork_.Close(bannerId);
    // One frame delivers the load answer and the six events, and the log must keep the order in
    // which they were raised.
    Frames(1);
    EXPECT_EQ(log.InfoTexts(), (std::vector<std::string>{
                                   "Loading banner ad.",
                                   "Banner view loaded an ad with response : banner response",
                                   "Banner view recorded an impression.",
                                   "Banner view paid 2500 USD.",
                                   "Banner view was clicked.",
                                   "Banner view full screen content opened.",
                                   "Banner view full screen content closed.",
                               }));
    EXPECT_TRUE(log.ErrorTexts().empty());
}

// Answers eight loads in a row with a failure. The wait doubles from 2 to 32 seconds, and the
// sixth is 60 instead of 64 because the delay is capped.
TEST_F(GoogleAdsBannerTest, FailedLoadsAreRetriedAfterADoublingDelayResetByASuccess) {
    banner().LoadAd();
    engine::LogCapture log(logger_);
    std::vector<double> waits;
    for (int i = 0; i < 8; ++i) {
        FailLastLoad();
        waits.push_back(SecondsUntilNextLoad());
    }
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 60, 60, 60}));
    // One error line per failure, one request per retry, on the same banner.
    EXPECT_EQ(log.ErrorTexts().size(), 8u);
    EXPECT_EQ(log.ErrorTexts()[0], "Banner view failed to load an ad with error : Code: 2, Message: Network error.");
    // The first request plus eight retries.
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Banner), 9);
    EXPECT_TRUE(adNetwork_.Destroyed().empty());

    adNetwork_.SucceedLoad(LastBannerLoad().id);
    Frames(1);
    // The delay had reached its cap of 60 seconds, so this holds only if the success put it back.
    EXPECT_EQ(banner().NextRetryDelay(), GoogleAdsBanner::kFirstRetryDelay);
    // A later loss of fill starts again from the shortest wait.
    banner().LoadAd();
    FailLastLoad();
    EXPECT_EQ(SecondsUntilNextLoad(), 2.0);
    // A second failure in a row waits 4 seconds: the doubling runs again after the reset instead
    // of staying at the first delay.
    FailLastLoad();
    EXPECT_EQ(SecondsUntilNextLoad(), 4.0);
}

TEST_F(GoogleAdsBannerTest, ARetryPendingWhenTheBannerIsRemovedBringsNoBannerBack) {
    banner().LoadAd();
    FailLastLoad();
    banner().DestroyBannerView();  // the scene's exit
    engine::LogCapture log(logger_);
    // Longer than the 60-second cap, so a surviving retry would have fired whatever delay it had
    // been given.
    Wait(70.0);
    EXPECT_EQ(banner()._bannerView, nullptr);
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Banner), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GoogleAdsBannerTest, EventsOfARemovedBannerAreNotHeard) {
    banner().LoadAd();
    // The id is kept because the answer is sent after the view is gone.
    const engine::AdId load = LastBannerLoad().id;
    banner().DestroyBannerView();
    engine::LogCapture log(logger_);
    adNetwork_.FailLoad(load, "late");
    // Outlasts the first retry delay of 2 seconds, so a failure that was still heard would show up
    // as a second load.
    Wait(5.0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Banner), 1);
}

TEST_F(GoogleAdsBannerTest, LeavingTheSceneTakesTheBannerDownQuietly) {
    banner().LoadAd();
    const engine::AdId bannerId = banner()._bannerView->GetId();
    // Leaves a retry due in 2 seconds at the moment the scene is replaced.
    FailLastLoad();
    engine::LogCapture log(logger_);
    LoadSceneText("Empty", R"({ "scene": "Empty", "objects": [] })");
    EXPECT_EQ(GoogleAdsBanner::instance, nullptr);
    // The view is listed as dropped and no "Destroying banner view." line is logged, unlike a
    // removal through DestroyBannerView.
    EXPECT_EQ(adNetwork_.Dropped(), std::vector<engine::AdId>{bannerId});
    Wait(5.0);
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Banner), 1);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace game
