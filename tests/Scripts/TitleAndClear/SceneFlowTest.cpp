// The three scenes end to end, as a player goes through them: a first game, back to the
// title, a continue, the way out, the clear scene and a new game over the old save.
#include "tests/Scripts/TitleAndClear/SceneFlowTest.h"

#include "Scripts/SaveManager/SaveManager.h"

namespace game::testing {
namespace {

using Flag = SaveManager::GimmickFlag;

class ThreeScenesTest : public SceneFlowTest {
protected:
    void SetUp() override { RegisterThreeScenes(); }
};

TEST_F(ThreeScenesTest, TitleGameTitleContinueGameClearTitle) {
    // Fresh installation: no continue, the new game starts without asking.
    LoadNow("TitleScene");
    EXPECT_FALSE(Shown("Canvas/ContinueButton"));
    Tap("StartButton");
    EXPECT_FALSE(DialogOpen());
    ASSERT_EQ(RunFade().loaded, "GameScene");
    EXPECT_EQ(SaveFile(), SaveFileText());
    EXPECT_FALSE(Shown("WhiteCanvas"));
    EXPECT_FLOAT_EQ(WhiteOpacity(), 0.0f);

    // Some progress, then back to the title: No stays, Yes leaves.
    ASSERT_NE(SaveManager::instance, nullptr);
    SaveManager::instance->SetGimmickFlag(Flag::OpenedMonoire);
    const std::string progress = *SaveFile();
    Tap("MenuButton");
    Tap("TitleButton");
    EXPECT_EQ(QuestionEn(), "Do you want to go back to the title?");
    Tap("ButtonNo");
    Wait(2.0);
    EXPECT_EQ(runtime_.activeSceneName(), "GameScene");
    Tap("TitleButton");
    Tap("ButtonYes");
    ASSERT_EQ(RunFade().loaded, "TitleScene");

    // The title afresh: opacity 0, white layer hidden, continue offered.
    EXPECT_FALSE(Shown("WhiteCanvas"));
    EXPECT_FLOAT_EQ(WhiteOpacity(), 0.0f);
    EXPECT_TRUE(Shown("Canvas/ContinueButton"));
    Tap("StartButton");
    EXPECT_TRUE(DialogOpen());
    Tap("ButtonNo");
    EXPECT_EQ(SaveFile(), progress);
    Tap("ContinueButton");
    ASSERT_EQ(RunFade().loaded, "GameScene");
    EXPECT_TRUE(SaveManager::instance->GetGimmickFlag(Flag::OpenedMonoire));

    // Out through the exit: the clear scene, then back to the title.
    SaveManager::instance->SetGimmickFlag(Flag::OpendExitFusuma);
    const std::string finished = *SaveFile();
    Tap("ExitWay");
    ASSERT_EQ(RunFade().loaded, "ClearScene");
    Tap("BackToTitleButton");
    Tap("ButtonYes");
    ASSERT_EQ(RunFade().loaded, "TitleScene");
    EXPECT_EQ(SaveFile(), finished);
    EXPECT_TRUE(Shown("Canvas/ContinueButton"));

    // A new game over the finished one starts from a blank record.
    Tap("StartButton");
    Tap("ButtonYes");
    ASSERT_EQ(RunFade().loaded, "GameScene");
    EXPECT_EQ(SaveFile(), SaveFileText());
    EXPECT_FALSE(SaveManager::instance->GetGimmickFlag(Flag::OpenedMonoire));

    EXPECT_EQ(loads_["TitleScene"], 3);
    EXPECT_EQ(loads_["GameScene"], 3);
    EXPECT_EQ(loads_["ClearScene"], 1);
    const std::vector<std::string> music{"bgm-title", "bgm-game",  "bgm-title", "bgm-game",
                                         "bgm-clear", "bgm-title", "bgm-game"};
    EXPECT_EQ(Music(), music);
    const std::vector<std::string> effects{"GameStart", "BackToTitle", "GameStart", "Exit", "GameStart"};
    EXPECT_EQ(Effects(), effects);
}

}  // namespace
}  // namespace game::testing
