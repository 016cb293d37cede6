#include <algorithm>

#include "Scripts/GameSettings.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/TitleAndClear/TitleManager.h"
#include "tests/Scripts/TitleAndClear/SceneFlowTest.h"

namespace game::testing {
namespace {

bool HasLine(const engine::LogCapture& log, const std::string& line) {
    const auto lines = log.InfoTexts();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class TitleManagerTest : public SceneFlowTest {
protected:
    void SetUp() override { RegisterThreeScenes(); }
    void OpenTitle() {
        LoadNow("TitleScene");
        log_.Clear();  // the lines of the title's start step are read separately
    }
    const std::string blank_ = SaveFileText();
};

TEST_F(TitleManagerTest, FreshInstallHidesContinueAndStartsAtOnceWithABlankSave) {
    engine::LogCapture startLog(logger_);
    LoadNow("TitleScene");
    EXPECT_TRUE(HasLine(startLog, "False"));
    EXPECT_FALSE(HasLine(startLog, "True"));
    EXPECT_EQ(Music(), (std::vector<std::string>{"bgm-title"}));
    EXPECT_FALSE(Shown("Canvas/ContinueButton"));
    EXPECT_FALSE(Shown("WhiteCanvas"));
    EXPECT_FALSE(SaveFile());

    Tap("StartButton");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Effects(), (std::vector<std::string>{"GameStart"}));
    EXPECT_EQ(SaveFile(), blank_);
    EXPECT_EQ(SaveFile()->size(), 382u);
    EXPECT_TRUE(Shown("WhiteCanvas"));

    FadeRun run = RunFade();
    EXPECT_EQ(run.loaded, "GameScene");
    EXPECT_EQ(loads_["GameScene"], 1);
}

TEST_F(TitleManagerTest, WithASaveNewGameAsksAndNoKeepsEverything) {
    const std::string progress = SaveFileText({0, 5});
    WriteSaveFile(progress);
    engine::LogCapture startLog(logger_);
    LoadNow("TitleScene");
    EXPECT_TRUE(HasLine(startLog, "True"));
    EXPECT_TRUE(Shown("Canvas/ContinueButton"));

    Tap("StartButton");
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(QuestionEn(), "Do you want to destroy your save data and play from the beginning?");
    EXPECT_EQ(QuestionJa(), "セーブデータを消して最初から始めますか?");
    EXPECT_EQ(YesButtons(), 1u);

    Tap("ButtonNo");
    EXPECT_FALSE(DialogOpen());
    Wait(3.0);
    EXPECT_EQ(runtime_.activeSceneName(), "TitleScene");
    EXPECT_EQ(TotalLoads(), 1);
    EXPECT_EQ(SaveFile(), progress);
    EXPECT_TRUE(Effects().empty());
    EXPECT_FALSE(Shown("WhiteCanvas"));
    EXPECT_EQ(YesButtons(), 0u);
    EXPECT_TRUE(Shown("Canvas/ContinueButton"));
}

TEST_F(TitleManagerTest, WithASaveYesOverwritesItWithABlankRecordThenFades) {
    WriteSaveFile(SaveFileText({0, 5}));
    OpenTitle();
    Tap("StartButton");
    Tap("ButtonYes");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(SaveFile(), blank_);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"GameStart"}));
    EXPECT_TRUE(Shown("WhiteCanvas"));
    FadeRun run = RunFade();
    EXPECT_EQ(run.loaded, "GameScene");
    // The game scene's own record is the blank one the title wrote.
    ASSERT_NE(SaveManager::instance, nullptr);
    EXPECT_FALSE(SaveManager::instance->GetGimmickFlag(SaveManager::GimmickFlag::OpenedMonoire));
}

// The question is asked at the moment of the tap, not at the start step.
TEST_F(TitleManagerTest, NewGameAsksWhenTheSaveAppearedAfterTheTitleStarted) {
    OpenTitle();
    EXPECT_FALSE(Shown("Canvas/ContinueButton"));
    WriteSaveFile(SaveFileText({3}));
    Tap("StartButton");
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(Effects().empty());
}

TEST_F(TitleManagerTest, ContinueReadsTheSaveAgainAndFadesIntoTheGame) {
    WriteSaveFile(SaveFileText({0}));
    OpenTitle();
    // Changed behind the title's back: continue reads the file as it is now.
    const std::string progress = SaveFileText({0, 22});
    WriteSaveFile(progress);
    Tap("ContinueButton");
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(log_.Contains("SaveData.json"));  // Load logs the path it reads
    EXPECT_EQ(Effects(), (std::vector<std::string>{"GameStart"}));
    EXPECT_TRUE(Shown("WhiteCanvas"));
    FadeRun run = RunFade();
    EXPECT_EQ(run.loaded, "GameScene");
    EXPECT_EQ(SaveFile(), progress);
    ASSERT_NE(SaveManager::instance, nullptr);
    EXPECT_TRUE(SaveManager::instance->GetGimmickFlag(SaveManager::GimmickFlag::OpendExitFusuma));
}

// 51 raises of 0.02 from 0 in single precision, the first at once, one every 0.03 s; the
// 52nd step finds the opacity above 1 and loads the game scene, exactly once.
TEST_F(TitleManagerTest, FadeTakesFiftyTwoStepsAndLoadsTheGameSceneOnce) {
    OpenTitle();
    Tap("StartButton");
    EXPECT_FLOAT_EQ(WhiteOpacity(), 0.02f);
    FadeRun run = RunFade();
    ASSERT_EQ(run.loaded, "GameScene");
    ASSERT_EQ(run.opacities.size(), 51u);
    float expected = 0.0f;
    for (float opacity : run.opacities) {
        expected += 0.02f;
        EXPECT_EQ(opacity, expected);
    }
    EXPECT_GT(run.opacities.back(), 1.0f);
    EXPECT_LT(run.opacities.back(), 1.021f);
    // 51 delays of 0.03 s, two frames each at 60 frames a second (the first counts from the
    // frame before the tap, as taps are delivered before timed calls run); then the load.
    EXPECT_GE(run.frames, 101);
    EXPECT_LE(run.frames, 102);

    Wait(5.0);
    EXPECT_EQ(loads_["GameScene"], 1);
    EXPECT_EQ(runtime_.activeSceneName(), "GameScene");
}

TEST_F(TitleManagerTest, PrivacyButtonOpensThePageOnlyAfterYes) {
    OpenTitle();
    Tap("PrivacyButton");
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(QuestionEn(), "Are you sure you want to connect to an external site?");
    EXPECT_EQ(QuestionJa(), "外部サイトに移動しますがよろしいですか?");
    Tap("ButtonNo");
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(platform_.OpenedUrls().empty());

    Tap("PrivacyButton");
    Tap("ButtonYes");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(platform_.OpenedUrls(), (std::vector<std::string>{kPrivacyPolicyUrl}));
    Wait(3.0);
    EXPECT_EQ(runtime_.activeSceneName(), "TitleScene");
    EXPECT_FALSE(Shown("WhiteCanvas"));
    EXPECT_TRUE(Effects().empty());
    EXPECT_FALSE(SaveFile());
    EXPECT_EQ(YesButtons(), 0u);
}

// The Yes button is made afresh for each question: after No on the privacy question, Yes on
// the new-game question starts the game and opens no page.
TEST_F(TitleManagerTest, YesRunsOnlyTheActionOfTheQuestionShown) {
    WriteSaveFile(SaveFileText({1}));
    OpenTitle();
    Tap("PrivacyButton");
    Tap("ButtonNo");
    Tap("StartButton");
    Tap("ButtonYes");
    EXPECT_TRUE(platform_.OpenedUrls().empty());
    EXPECT_EQ(SaveFile(), blank_);
    EXPECT_EQ(RunFade().loaded, "GameScene");
}

}  // namespace
}  // namespace game::testing
