#include <algorithm>

#include "Scripts/Ads/GoogleAdsBanner.h"
#include "Scripts/GameManager/GameManager.h"
#include "tests/Scripts/TitleAndClear/SceneFlowTest.h"

namespace game::testing {
namespace {

class GameManagerTest : public SceneFlowTest {
protected:
    void SetUp() override {
        RegisterThreeScenes();
        WriteSaveFile(progress_);
        LoadNow("GameScene");
    }
    // The SDK comes up and the banner is created and asked to load.
    void BringUpBanner() {
        adNetwork_.CompleteInitialization();
        Frames(2);
        ASSERT_NE(GoogleAdsBanner::instance, nullptr);
        ASSERT_TRUE(GoogleAdsBanner::instance->_bannerView);
        bannerId_ = GoogleAdsBanner::instance->_bannerView->GetId();
    }
    void AskBackToTitle() {
        Tap("MenuButton");
        Tap("TitleButton");
    }
    bool BannerDestroyed() const {
        const auto& destroyed = adNetwork_.Destroyed();
        return std::find(destroyed.begin(), destroyed.end(), bannerId_) != destroyed.end();
    }
    const std::string progress_ = SaveFileText({0, 11});
    engine::AdId bannerId_ = 0;
};

TEST_F(GameManagerTest, StartPlaysTheGameMusicUnderAHiddenWhiteLayer) {
    EXPECT_EQ(Music(), (std::vector<std::string>{"bgm-game"}));
    EXPECT_FALSE(Shown("WhiteCanvas"));
    EXPECT_FLOAT_EQ(WhiteOpacity(), 0.0f);
}

TEST_F(GameManagerTest, NoOnBackToTitleKeepsThePlayerAndTheBanner) {
    BringUpBanner();
    AskBackToTitle();
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(QuestionEn(), "Do you want to go back to the title?");
    EXPECT_EQ(QuestionJa(), "タイトル画面に戻りますか?");
    Tap("ButtonNo");
    EXPECT_FALSE(DialogOpen());
    Wait(3.0);
    EXPECT_EQ(runtime_.activeSceneName(), "GameScene");
    EXPECT_TRUE(GoogleAdsBanner::instance->_bannerView);
    EXPECT_FALSE(BannerDestroyed());
    EXPECT_FALSE(Shown("WhiteCanvas"));
    EXPECT_TRUE(Effects().empty());
}

// Banner down at once, dialog closed, the sound, then a fade whose first raise comes after
// the first wait; 51 raises and the title scene at the 52nd step.
TEST_F(GameManagerTest, YesOnBackToTitleTakesTheBannerDownAndFadesToTheTitle) {
    BringUpBanner();
    AskBackToTitle();
    Tap("ButtonYes");
    EXPECT_FALSE(GoogleAdsBanner::instance->_bannerView);
    EXPECT_TRUE(BannerDestroyed());
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(YesButtons(), 0u);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"BackToTitle"}));
    EXPECT_TRUE(Shown("WhiteCanvas"));
    EXPECT_FLOAT_EQ(WhiteOpacity(), 0.0f);
    const auto lines = log_.InfoTexts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Destroying banner view."), 1);  // the routine finds none left

    // The 51st raise (to about 1.02) happens in the frame that loads the scene, so it is
    // never drawn: 0 and 50 raises are seen.
    FadeRun run = RunFade();
    ASSERT_EQ(run.loaded, "TitleScene");
    ASSERT_EQ(run.opacities.size(), 51u);
    float expected = 0.0f;
    for (float opacity : run.opacities) {
        EXPECT_EQ(opacity, expected);
        expected += 0.02f;
    }
    EXPECT_LE(run.opacities.back(), 1.0f);
    // 51 delays of 0.03 s, two frames each at 60 frames a second (the first counts from the
    // frame before the tap, as taps are delivered before timed calls run); then the load.
    EXPECT_GE(run.frames, 101);
    EXPECT_LE(run.frames, 102);

    Wait(3.0);
    EXPECT_EQ(loads_["TitleScene"], 1);
    EXPECT_EQ(SaveFile(), progress_);
    EXPECT_TRUE(Shown("Canvas/ContinueButton"));
}

TEST_F(GameManagerTest, ClearTakesTheBannerDownAndFadesSilentlyToTheClearScene) {
    BringUpBanner();
    Tap("ExitWay");
    EXPECT_FALSE(GoogleAdsBanner::instance->_bannerView);
    EXPECT_TRUE(BannerDestroyed());
    EXPECT_TRUE(Shown("WhiteCanvas"));
    EXPECT_TRUE(Effects().empty());
    FadeRun run = RunFade();
    ASSERT_EQ(run.loaded, "ClearScene");
    EXPECT_EQ(run.opacities.size(), 51u);
    EXPECT_GE(run.frames, 101);
    EXPECT_LE(run.frames, 102);
    Wait(3.0);
    EXPECT_EQ(loads_["ClearScene"], 1);
    EXPECT_EQ(SaveFile(), progress_);
}

// The ad never came up: no banner to take down, both exits go straight to the fade.
TEST_F(GameManagerTest, WithoutABannerBothExitsGoStraightToTheFade) {
    ASSERT_NE(GoogleAdsBanner::instance, nullptr);
    ASSERT_FALSE(GoogleAdsBanner::instance->_bannerView);
    AskBackToTitle();
    Tap("ButtonYes");
    EXPECT_EQ(RunFade().loaded, "TitleScene");

    LoadNow("GameScene");
    Tap("ExitWay");
    EXPECT_EQ(RunFade().loaded, "ClearScene");
    EXPECT_FALSE(log_.Contains("Destroying banner view."));
}

}  // namespace
}  // namespace game::testing
