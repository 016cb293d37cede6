/*
 * Drives the menu by taps in a loaded GameScene and checks which page, back button and question
 * are on screen. SetUp loads the scene and keeps the menu component, and the tests read the result
 * back through PageShown, BackButtonShown and PanelPosition. The walkthrough is Page3 and sits
 * behind a yes/no question, so the later tests follow its outcomes: refused, no ad ready, reward
 * earned, ad closed early. The ad side is scripted through adNetwork_, so the test decides when a
 * load succeeds, a reward is earned or an ad closes.
 */
#include "Scripts/Ads/GoogleAds.h"
#include "Scripts/HamburgerMenu/HamburgerMenu.h"
#include "tests/Scripts/TitleAndClear/SceneFlowTest.h"

namespace game::testing {
namespace {

class HamburgerMenuTest : public SceneFlowTest {
protected:
    void SetUp() override {
        RegisterThreeScenes();
        LoadNow("GameScene");
        menu_ = Object("HamburgerMenu")->GetComponent<HamburgerMenu>();
        ASSERT_NE(menu_, nullptr);
    }
    // Joins the names of the visible pages with commas, so two pages left on together give
    // "Page0,Page1" and fail a comparison with one name. An empty string means that no page is
    // shown.
    std::string PageShown() {
        std::string shown;
        for (const char* page : {"Page0", "Page1", "Page2", "Page3"})
            if (Shown(std::string("Canvas/MenuPanel/") + page)) shown += shown.empty() ? page : std::string(",") + page;
        return shown;
    }
    bool BackButtonShown() { return Shown("Canvas/MenuPanel/BackButton"); }
    glm::vec3 PanelPosition() { return Object("Canvas/MenuPanel")->transform().localPosition(); }

    // The SDK comes up and a rewarded ad is loaded and ready.
    engine::AdId LoadRewardedAd() {
        // Initialization has to finish first: the load request is made in the frames after it, and
        // LastLoad then supplies the id to answer.
        adNetwork_.CompleteInitialization();
        Frames(2);
        const engine::AdId id = adNetwork_.LastLoad(engine::AdKind::Rewarded).id;
        adNetwork_.SucceedLoad(id, "scripted");
        Frames(1);
        EXPECT_NE(GoogleAds::instance, nullptr);
        EXPECT_TRUE(GoogleAds::instance->_rewardedAd);
        return id;
    }
    // Leaves the question open over Page0; the caller answers it with ButtonYes or ButtonNo.
    void AskForWalkthrough() {
        Tap("MenuButton");
        Tap("WalkthroughButton");
    }
    HamburgerMenu* menu_ = nullptr;
};

TEST_F(HamburgerMenuTest, StartsClosedAtTheClosedPosition) {
    EXPECT_FALSE(Shown("Canvas/MenuPanel"));
    EXPECT_FALSE(menu_->isOpen);
    EXPECT_EQ(PanelPosition(), glm::vec3(-300.0f, 0.0f, 0.0f));
    EXPECT_EQ(menu_->current, 0);
}

TEST_F(HamburgerMenuTest, OpeningAlwaysShowsPageZeroWithoutTheBackButton) {
    Tap("MenuButton");
    EXPECT_TRUE(menu_->isOpen);
    EXPECT_TRUE(Shown("Canvas/MenuPanel"));
    EXPECT_EQ(PanelPosition(), glm::vec3(0.0f));
    EXPECT_EQ(PageShown(), "Page0");
    EXPECT_FALSE(BackButtonShown());

    Tap("Page1Button");
    EXPECT_EQ(PageShown(), "Page1");
    EXPECT_TRUE(BackButtonShown());
    EXPECT_EQ(menu_->current, 1);

    // Closed while Page1 is showing, so the reopening below proves that the menu returns to Page0
    // instead of remembering the last page.
    Tap("MenuButton");
    EXPECT_FALSE(menu_->isOpen);
    EXPECT_FALSE(Shown("Canvas/MenuPanel"));
    EXPECT_EQ(PanelPosition(), glm::vec3(-300.0f, 0.0f, 0.0f));

    Tap("MenuButton");
    EXPECT_EQ(PageShown(), "Page0");
    EXPECT_FALSE(BackButtonShown());
    EXPECT_EQ(menu_->current, 0);
}

TEST_F(HamburgerMenuTest, BackButtonReturnsFromTheWalkthroughToPageZero) {
    Tap("MenuButton");
    // Called directly, this reaches Page3 without the question or an ad.
    menu_->OnClickMenu(3);
    EXPECT_EQ(PageShown(), "Page3");
    EXPECT_TRUE(BackButtonShown());
    Tap("BackButton");
    EXPECT_EQ(PageShown(), "Page0");
    EXPECT_FALSE(BackButtonShown());
}

TEST_F(HamburgerMenuTest, WalkthroughQuestionWithNoLeavesTheMenuAsItWas) {
    LoadRewardedAd();
    AskForWalkthrough();
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(QuestionEn(), "After watching the Ad, would you like to see a walkthrough for this game?(Not a hint)");
    EXPECT_EQ(QuestionJa(), "広告動画を見た後, このゲームの攻略を表示しますか?(ヒントではありません)");
    EXPECT_EQ(YesButtons(), 1u);
    Tap("ButtonNo");
    EXPECT_FALSE(DialogOpen());
    Frames(2);
    EXPECT_EQ(PageShown(), "Page0");
    EXPECT_TRUE(adNetwork_.Shown().empty());
    EXPECT_EQ(YesButtons(), 0u);

    // Asked again: one Yes button, never two.
    Tap("WalkthroughButton");
    EXPECT_EQ(YesButtons(), 1u);
}

TEST_F(HamburgerMenuTest, WithNoAdReadyYesShowsTheWalkthroughAtOnce) {
    AskForWalkthrough();
    Tap("ButtonYes");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(PageShown(), "Page3");
    EXPECT_TRUE(BackButtonShown());
    // LoadRewardedAd was not called, so Yes finds no ad: the error is logged and the page opens
    // without one.
    EXPECT_EQ(log_.ErrorTexts(), (std::vector<std::string>{"Rewarded ad is not ready yet."}));
    EXPECT_TRUE(adNetwork_.Shown().empty());
    Frames(1);
    EXPECT_EQ(YesButtons(), 0u);
}

TEST_F(HamburgerMenuTest, AnEarnedRewardShowsTheWalkthrough) {
    const engine::AdId ad = LoadRewardedAd();
    AskForWalkthrough();
    Tap("ButtonYes");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(adNetwork_.Shown(), (std::vector<engine::AdId>{ad}));
    EXPECT_EQ(PageShown(), "Page0");  // not before the reward

    adNetwork_.Open(ad);
    // The reward comes between opening and closing, and the page is checked one frame after the
    // close.
    adNetwork_.Earn(ad, engine::Reward{"walkthrough", 1.0});
    adNetwork_.Close(ad);
    Frames(1);
    EXPECT_EQ(PageShown(), "Page3");
    EXPECT_TRUE(BackButtonShown());
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(HamburgerMenuTest, AnAdClosedBeforeTheRewardLeavesTheMenuAsItWas) {
    const engine::AdId ad = LoadRewardedAd();
    AskForWalkthrough();
    Tap("ButtonYes");
    // Counted before the ad is opened, so the difference below covers only the load that follows
    // this viewing.
    const int loadsBefore = adNetwork_.LoadCount(engine::AdKind::Rewarded);
    adNetwork_.Open(ad);
    adNetwork_.Close(ad);
    Frames(1);
    EXPECT_EQ(PageShown(), "Page0");
    EXPECT_FALSE(BackButtonShown());
    EXPECT_EQ(adNetwork_.LoadCount(engine::AdKind::Rewarded), loadsBefore + 1);  // a new ad for next time
    EXPECT_EQ(YesButtons(), 0u);
}

}  // namespace
}  // namespace game::testing
