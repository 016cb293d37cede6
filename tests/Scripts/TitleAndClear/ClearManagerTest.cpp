/*
 * Drives the clear scene through its buttons and checks the sounds, the dialog, the save file,
 * quitting and the return to the title. SetUp registers the scenes, writes a save and then loads
 * the clear scene, so scene and save are in place before the first tap. The tests then act through
 * Tap and read the results from the scene and the recorded platform and audio calls.
 */
#include "Scripts/TitleAndClear/ClearManager.h"
#include "tests/Scripts/TitleAndClear/SceneFlowTest.h"

namespace game::testing {
namespace {

class ClearManagerTest : public SceneFlowTest {
protected:
    void SetUp() override {
        RegisterThreeScenes();
        WriteSaveFile(progress_);
        LoadNow("ClearScene");
    }
    // Flag 22 is the last of the 23 gimmick entries; with it set, the text differs from a blank
    // record, so an overwritten save would show.
    const std::string progress_ = SaveFileText({22});
};

TEST_F(ClearManagerTest, StartPlaysTheClearMusicAndTheExitSound) {
    EXPECT_EQ(Music(), (std::vector<std::string>{"bgm-clear"}));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Exit"}));
    EXPECT_FALSE(Shown("WhiteCanvas"));
    EXPECT_FALSE(DialogOpen());
}

TEST_F(ClearManagerTest, NoOnEitherQuestionOnlyClosesTheDialog) {
    struct Case {
        const char* button;
        const char* en;
        const char* ja;
    };
    for (const Case& c :
         {Case{"ExitButton", "Do you want to exit the game?", "ゲームを終了しますか?"},
          Case{"BackToTitleButton", "Do you want to go back to the title?", "タイトル画面に戻りますか?"}}) {
        SCOPED_TRACE(c.button);
        Tap(c.button);
        ASSERT_TRUE(DialogOpen());
        EXPECT_EQ(QuestionEn(), c.en);
        EXPECT_EQ(QuestionJa(), c.ja);
        Tap("ButtonNo");
        EXPECT_FALSE(DialogOpen());
        // A full fade takes about 1.7 seconds (some 102 frames at 60 a second), so one started by
        // No would have reached the title by now.
        Wait(3.0);
        EXPECT_EQ(YesButtons(), 0u);
        EXPECT_FALSE(platform_.QuitRequested());
        EXPECT_EQ(runtime_.activeSceneName(), "ClearScene");
        EXPECT_FALSE(Shown("WhiteCanvas"));
        EXPECT_EQ(audio_.CurrentMusic(), "bgm-clear");
    }
}

TEST_F(ClearManagerTest, YesOnQuitClosesTheDialogAndEndsTheApplication) {
    Tap("ExitButton");
    Tap("ButtonYes");
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(platform_.QuitRequested());
    EXPECT_EQ(runtime_.activeSceneName(), "ClearScene");
    EXPECT_EQ(SaveFile(), progress_);
}

// The title's fade: the first raise at once, the title scene at the 52nd step, no sound.
TEST_F(ClearManagerTest, YesOnBackToTitleFadesSilentlyIntoTheTitle) {
    // Drops the sounds of the scene's start, so Effects() below lists just what follows.
    audio_.ClearPlayed();
    Tap("BackToTitleButton");
    Tap("ButtonYes");
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(Shown("WhiteCanvas"));
    EXPECT_FLOAT_EQ(WhiteOpacity(), 0.02f);
    FadeRun run = RunFade();
    ASSERT_EQ(run.loaded, "TitleScene");
    // The 0.02 already on the panel is the first entry; 50 further raises make 51.
    EXPECT_EQ(run.opacities.size(), 51u);
    EXPECT_GT(run.opacities.back(), 1.0f);
    EXPECT_GE(run.frames, 101);
    EXPECT_LE(run.frames, 102);
    EXPECT_EQ(Effects(), std::vector<std::string>{});  // the title plays music only
    EXPECT_FALSE(platform_.QuitRequested());
    Wait(3.0);
    EXPECT_EQ(loads_["TitleScene"], 1);
    // The save is untouched, so the title offers to continue.
    EXPECT_EQ(SaveFile(), progress_);
    EXPECT_TRUE(Shown("Canvas/ContinueButton"));
    EXPECT_FALSE(Shown("WhiteCanvas"));
}

}  // namespace
}  // namespace game::testing
