/*
 * Follows the rewarded ad from SDK start to reward, together with the menu page it unlocks.
 * Loading the fixture scene sends the initialise request, and the tests decide when the network
 * answers it, serves or refuses the ad, pays the reward and closes it. The results are read from
 * the network's history, the log and the active state of the walkthrough page. Steps that depend
 * on an answer run a frame after it, since that is when the wrapper hears of it.
 */
#include <string>
#include <vector>

#include "Scripts/Ads/GoogleAds.h"
#include "Scripts/Ads/GoogleAdsBanner.h"
#include "Scripts/GameSettings.h"
#include "Scripts/HamburgerMenu/HamburgerMenu.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::AdKind;

// The game scene's ad services and the menu whose walkthrough page (3) the reward unlocks.
constexpr const char* kAdsScene = R"({ "scene": "AdsFixture", "objects": [
    { "name": "GoogleAds", "components": [ { "type": "GoogleAds", "hamburgerMenu": "Menu#HamburgerMenu" } ] },
    { "name": "GoogleAdsBanner", "components": [ { "type": "GoogleAdsBanner" } ] },
    { "name": "Menu", "components": [ { "type": "HamburgerMenu", "menuPanel": "Menu/Panel",
        "menus": ["Menu/Panel/Page0", "Menu/Panel/Page1", "Menu/Panel/Page2", "Menu/Panel/Page3"],
        "backButton": "Menu/Panel/Back" } ],
      "children": [ { "name": "Panel", "children": [
        { "name": "Page0" }, { "name": "Page1", "active": false }, { "name": "Page2", "active": false },
        { "name": "Page3", "active": false }, { "name": "Back", "active": false } ] } ] } ] })";

class GoogleAdsTest : public testing::GameTest {
protected:
    void SetUp() override {
        LoadSceneText("AdsFixture", kAdsScene);
        // ads() dereferences the instance unchecked, so a scene without one has to stop the test
        // here.
        ASSERT_NE(GoogleAds::instance, nullptr);
    }
    GoogleAds& ads() { return *GoogleAds::instance; }
    bool WalkthroughShown() {
        engine::GameObject* page = scene().FindByPath("Menu/Panel/Page3");
        // A missing page counts as not shown. The expectations that want false would therefore
        // also hold with a wrong path; those that want true prove that the path is right.
        return page != nullptr && page->activeSelf();
    }
    // SetUp leaves the SDK's initialise request unanswered. This answers it, and the frame lets
    // the wrapper react by requesting the rewarded ad and the banner.
    void Initialize() {
        adNetwork_.CompleteInitialization();
        Frames(1);
    }
    // Initialises the SDK and serves the rewarded ad; returns its id.
    engine::AdId InitializeAndLoad(const std::string& response = "rewarded response") {
        Initialize();
        // For a rewarded ad the load's id is also the ad's id, so the returned value serves for
        // Open, Earn and Close as well. A banner differs: its view has an id of its own.
        const engine::AdId id = adNetwork_.LastLoad(AdKind::Rewarded).id;
        adNetwork_.SucceedLoad(id, response);
        Frames(1);
        return id;
    }
};

// Order matters here: initialise first, then the rewarded load, then the banner load. Requests
// made before the answer would show in the history during the three idle frames.
TEST_F(GoogleAdsTest, StartInitialisesTheSdkThenLoadsTheRewardedAdAndTheBanner) {
    EXPECT_TRUE(ads_.RaisesAdEventsOnMainLoop());
    EXPECT_EQ(adNetwork_.History(), std::vector<std::string>{"initialize"});
    Frames(3);
    EXPECT_TRUE(adNetwork_.Loads().empty());  // nothing is requested before the SDK is up

    engine::LogCapture log(logger_);
    Initialize();
    EXPECT_EQ(log.InfoTexts(), (std::vector<std::string>{"Mobile Ads SDK initialized successfully.",
                                                         "Loading rewarded ad.", "Loading banner ad."}));
    ASSERT_EQ(adNetwork_.Loads().size(), 2u);
    EXPECT_EQ(adNetwork_.History()[1], std::string("load #1 rewarded ") + kRewardedAdUnitId);
    // Loads and views draw ids from one sequence: the rewarded load is 1, the banner view 2 and
    // the banner's load 3.
    EXPECT_EQ(adNetwork_.History()[2], std::string("load #3 banner ") + kBannerAdUnitId + " for #2 at 100,0 320x50");
    ASSERT_NE(GoogleAdsBanner::instance, nullptr);
    ASSERT_NE(GoogleAdsBanner::instance->_bannerView, nullptr);
    EXPECT_EQ(GoogleAdsBanner::instance->_bannerView->GetSize(), engine::AdSize::Banner());

    // Answers the rewarded load by its number, as seen in the history above. The banner's load
    // stays open and so adds nothing to the log.
    adNetwork_.SucceedLoad(1, "rewarded response");
    Frames(1);
    // Being the last info line, it has to come after the line with the response.
    EXPECT_EQ(log.InfoTexts().back(), "Success Load Ad? : True");
    EXPECT_TRUE(log.Contains("Rewarded ad loaded with response : rewarded response"));
    EXPECT_NE(ads()._rewardedAd, nullptr);
    EXPECT_TRUE(log.ErrorTexts().empty());
}

TEST_F(GoogleAdsTest, AskingBeforeTheSdkIsUpShowsTheWalkthroughAtOnce) {
    engine::LogCapture log(logger_);
    // Nothing has answered the initialise request yet, so no ad is held. The wrapper then opens
    // the page itself, within the call, with no frame needed.
    ads().ShowAd();
    EXPECT_EQ(log.ErrorTexts(), std::vector<std::string>{"Rewarded ad is not ready yet."});
    EXPECT_TRUE(WalkthroughShown());
    // The Back button starts inactive in the fixture, so it too must have been switched on along
    // with the page.
    EXPECT_TRUE(scene().FindByPath("Menu/Panel/Back")->activeSelf());
    EXPECT_TRUE(adNetwork_.Shown().empty());
}

// Walks through one full showing. The page must open on the reward, while the ad is still open,
// and the replacement must be requested on closing and only once.
TEST_F(GoogleAdsTest, EarnedRewardShowsTheWalkthroughAndClosingRequestsExactlyOneNewAd) {
    const engine::AdId first = InitializeAndLoad();
    engine::LogCapture log(logger_);
    ads().ShowAd();
    EXPECT_EQ(adNetwork_.Shown(), std::vector<engine::AdId>{first});
    EXPECT_FALSE(WalkthroughShown());  // not before the reward

    adNetwork_.Open(first);
    adNetwork_.RecordImpression(first);
    adNetwork_.Pay(first, {1500, "JPY"});
    // The amount is a double, yet the log line below prints it as 10, without decimals.
    adNetwork_.Earn(first, {"walkthrough", 10.0});
    // Delivered before the ad is closed, so the check that follows shows that the reward alone
    // opens the page.
    Frames(1);
    EXPECT_TRUE(WalkthroughShown());
    adNetwork_.Click(first);
    adNetwork_.Close(first);
    Frames(1);

    EXPECT_EQ(log.InfoTexts(), (std::vector<std::string>{
                                   "Showing rewarded ad.",
                                   "Rewarded ad full screen content opened.",
                                   "Rewarded ad recorded an impression.",
                                   "Rewarded ad paid 1500 JPY.",
                                   "Rewarded ad rewarded the user. Type: walkthrough, amount: 10.",
                                   "Rewarded ad was clicked.",
                                   "Rewarded ad full screen content closed.",
                                   "Destroying rewarded ad.",
                                   "Loading rewarded ad.",
                               }));
    EXPECT_TRUE(log.ErrorTexts().empty());
    // The load made at start plus one replacement.
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Rewarded), 2);
    EXPECT_EQ(adNetwork_.Destroyed(), std::vector<engine::AdId>{first});
    // The old ad is gone and the new load is not answered yet, so nothing is held in between.
    EXPECT_EQ(ads()._rewardedAd, nullptr);
    // Time for a stray second request to appear, so that "exactly one" holds beyond the closing
    // frame.
    Wait(5.0);
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Rewarded), 2);

    // The new ad serves the next request.
    const engine::AdId second = adNetwork_.LastLoad(AdKind::Rewarded).id;
    adNetwork_.SucceedLoad(second);
    Frames(1);
    // The capture was opened after the first ad had loaded, so this line can only come from the
    // second.
    EXPECT_TRUE(log.Contains("Rewarded ad loaded with response : "));
    ads().ShowAd();
    EXPECT_EQ(adNetwork_.Shown(), (std::vector<engine::AdId>{first, second}));
}

// Without Earn the page stays hidden, yet closing still asks for a replacement, which makes two
// loads.
TEST_F(GoogleAdsTest, ClosingBeforeTheRewardLeavesTheMenuAsItWas) {
    const engine::AdId ad = InitializeAndLoad();
    ads().ShowAd();
    adNetwork_.Close(ad);
    Frames(1);
    EXPECT_FALSE(WalkthroughShown());
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Rewarded), 2);
}

// A failed opening counts as the end of the ad: it is destroyed and replaced as after a close.
// Unlike an ad that is not ready, it does not open the walkthrough.
TEST_F(GoogleAdsTest, FailingToOpenRequestsANewAdWithoutTheWalkthrough) {
    const engine::AdId ad = InitializeAndLoad();
    engine::LogCapture log(logger_);
    ads().ShowAd();
    adNetwork_.FailToOpen(ad, "Ad was dismissed by the system.", engine::AdErrorCode::kInternalError);
    Frames(1);
    EXPECT_EQ(log.ErrorTexts(), std::vector<std::string>{"Rewarded ad failed to open full screen content with error : "
                                                         "Code: 0, Message: Ad was dismissed by the system."});
    EXPECT_EQ(log.InfoTexts(),
              (std::vector<std::string>{"Showing rewarded ad.", "Destroying rewarded ad.", "Loading rewarded ad."}));
    EXPECT_FALSE(WalkthroughShown());
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Rewarded), 2);
}

TEST_F(GoogleAdsTest, ALoadErrorWritesOneLineHoldsNoAdAndIsNotRetried) {
    Initialize();
    engine::LogCapture log(logger_);
    adNetwork_.FailLoad(adNetwork_.LastLoad(AdKind::Rewarded).id, "No fill.");
    // Far longer than the 2 seconds after which the banner makes its first retry. The rewarded ad
    // has no such retry, so the count below stays at 1.
    Wait(10.0);
    EXPECT_EQ(log.ErrorTexts(),
              std::vector<std::string>{"Rewarded ad failed to load an ad with error : Code: 3, Message: No fill."});
    // A retry would have logged "Loading rewarded ad." here.
    EXPECT_TRUE(log.InfoTexts().empty());
    EXPECT_EQ(ads()._rewardedAd, nullptr);
    EXPECT_EQ(adNetwork_.LoadCount(AdKind::Rewarded), 1);

    // Until the scene is loaded again, the walkthrough comes without an ad.
    ads().ShowAd();
    EXPECT_TRUE(WalkthroughShown());
    EXPECT_EQ(log.ErrorTexts().back(), "Rewarded ad is not ready yet.");
}

TEST_F(GoogleAdsTest, ALoadAnsweredWithNeitherAdNorErrorIsReported) {
    Initialize();
    engine::LogCapture log(logger_);
    // Neither an ad nor an error arrives. The wrapper must handle this third outcome separately,
    // since reading either of them would use a null.
    adNetwork_.AnswerLoadWithNothing(adNetwork_.LastLoad(AdKind::Rewarded).id);
    Frames(1);
    EXPECT_EQ(log.ErrorTexts(),
              std::vector<std::string>{"Unexpected error: Rewarded load event fired with null ad and null error."});
    EXPECT_EQ(ads()._rewardedAd, nullptr);
}

TEST_F(GoogleAdsTest, AnAdTheSdkRefusesToShowGivesTheWalkthroughAtOnce) {
    const engine::AdId ad = InitializeAndLoad();
    // The ad is loaded and held, so a check for null alone would pass. The wrapper also has to ask
    // whether it can be shown, and falls back to the page with the same error line as for no ad.
    adNetwork_.SetCanShow(ad, false);
    engine::LogCapture log(logger_);
    ads().ShowAd();
    EXPECT_EQ(log.ErrorTexts(), std::vector<std::string>{"Rewarded ad is not ready yet."});
    EXPECT_TRUE(WalkthroughShown());
    EXPECT_TRUE(adNetwork_.Shown().empty());
}

TEST_F(GoogleAdsTest, AnswersArrivingAfterTheSceneIsGoneAreIgnored) {
    // Initialisation answered after the scene change: nothing is loaded for a dead scene.
    LoadSceneText("Empty", R"({ "scene": "Empty", "objects": [] })");
    EXPECT_EQ(GoogleAds::instance, nullptr);
    EXPECT_EQ(GoogleAdsBanner::instance, nullptr);
    engine::LogCapture log(logger_);
    // Answers the request sent by the scene from SetUp, whose wrappers are gone by now. Acting on
    // it would touch destroyed objects or load ads nobody shows.
    adNetwork_.CompleteInitialization();
    Frames(2);
    EXPECT_TRUE(adNetwork_.Loads().empty());
    EXPECT_TRUE(log.Lines().empty());

    // A load under way when the scene goes.
    LoadSceneText("AdsFixture", kAdsScene);
    Frames(1);  // the SDK answers a second Initialize from the next Tick
    // The earlier scene loaded nothing, so this single load belongs to the scene just opened.
    ASSERT_EQ(adNetwork_.LoadCount(AdKind::Rewarded), 1);
    const engine::AdId load = adNetwork_.LastLoad(AdKind::Rewarded).id;
    LoadSceneText("Empty", R"({ "scene": "Empty", "objects": [] })");
    // A fresh capture, because the first one also holds the lines written while the second scene
    // was starting.
    engine::LogCapture later(logger_);
    adNetwork_.SucceedLoad(load, "too late");
    Frames(1);
    EXPECT_TRUE(later.Lines().empty());
}

TEST_F(GoogleAdsTest, ASecondWrapperInTheSceneRemovesItsOwnObject) {
    std::string twice = kAdsScene;
    // The duplicates go in just before the Menu object and end in a comma, which keeps the list
    // valid. They stand behind the originals, so the originals register first.
    twice.insert(twice.find("{ \"name\": \"Menu\""),
                 R"({ "name": "GoogleAds2", "components": [ { "type": "GoogleAds" } ] },
                    { "name": "GoogleAdsBanner2", "components": [ { "type": "GoogleAdsBanner" } ] },)");
    LoadSceneText("AdsFixture", twice);
    // Holds before a frame has run: the later wrapper does not take the instance over even for a
    // moment. Its object is looked for only after the next frame.
    EXPECT_EQ(GoogleAds::instance, Find("GoogleAds")->GetComponent<GoogleAds>());
    Frames(1);
    EXPECT_EQ(Find("GoogleAds2"), nullptr);
    EXPECT_EQ(Find("GoogleAdsBanner2"), nullptr);
    // Checked again because removing the duplicate must not clear the instance that belongs to the
    // first.
    EXPECT_EQ(GoogleAds::instance, Find("GoogleAds")->GetComponent<GoogleAds>());
    EXPECT_EQ(GoogleAdsBanner::instance, Find("GoogleAdsBanner")->GetComponent<GoogleAdsBanner>());
}

}  // namespace
}  // namespace game
