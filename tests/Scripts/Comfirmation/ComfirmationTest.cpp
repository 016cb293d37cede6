/*
 * Tests the question dialog through its shared instance, with scenes built from JSON text. Opening
 * a question shows the panel, fills both language texts and puts a new Yes button in objButtonYes;
 * the caller then adds the action. The tests follow that button through a Yes, a No and a plain
 * close, and check that a second dialog in one scene gives way to the first.
 */
#include "Scripts/Comfirmation/Comfirmation.h"
#include "engine/ui/Button.h"
#include "tests/Scripts/TitleAndClear/SceneFlowTest.h"

namespace game::testing {
namespace {

// The dialog on its own, asked from the test as a caller would.
class ComfirmationTest : public SceneFlowTest {
protected:
    void SetUp() override {
        LoadSceneText("Dialog", R"({ "scene": "Dialog", "objects": [ )" + DialogObjects() + R"( ], "templates": { )" +
                                    YesTemplate() + " } }");
        // Read only after the load, because the instance belongs to the loaded scene and is null
        // once that scene is unloaded.
        dialog_ = Comfirmation::instance;
        ASSERT_NE(dialog_, nullptr);
    }
    // Opens a question whose Yes action counts into counter and closes the dialog.
    void Ask(const std::string& en, const std::string& ja, int& counter) {
        dialog_->OpenMenu(en, ja);
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(dialog_->objButtonYes);
        auto& button = dialog_->objButtonYes->AddComponent<engine::Button>();
        // The counter is captured by reference, so it must outlive the button; the tests use
        // locals declared before the call.
        button.AddListener([this, &counter] {
            ++counter;
            dialog_->CloseMenu();
        });
    }
    Comfirmation* dialog_ = nullptr;
};

TEST_F(ComfirmationTest, OpensWithBothTextsAndOneFreshYesButtonAndClosesWithout) {
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(dialog_->objButtonYes);

    const std::string en = "After watching the Ad, would you like to see a walkthrough for this game?(Not a hint)";
    const std::string ja = "広告動画を見た後, このゲームの攻略を表示しますか?(ヒントではありません)";
    dialog_->OpenMenu(en, ja);
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(QuestionEn(), en);  // in full, however long
    EXPECT_EQ(QuestionJa(), ja);
    ASSERT_EQ(YesButtons(), 1u);
    engine::GameObject& yes = Object("DialogCanvas/ComfirmationPanel/YesParent")->Child(0);
    EXPECT_EQ(dialog_->objButtonYes.Get(), &yes);
    EXPECT_EQ(yes.name(), "ButtonYes");
    EXPECT_EQ(yes.GetComponent<engine::Button>(), nullptr);  // no action until the caller gives one

    dialog_->CloseMenu();
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(dialog_->objButtonYes);
    // The reference is empty straight after closing, while the button's removal from the parent is
    // checked one frame later.
    Frames(1);
    EXPECT_EQ(YesButtons(), 0u);
}

TEST_F(ComfirmationTest, NoClosesAndTheNextQuestionCarriesNoOldAction) {
    int first = 0;
    int second = 0;
    Ask("Do you want to exit the game?", "ゲームを終了しますか?", first);
    Tap("ButtonNo");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(YesButtons(), 0u);
    EXPECT_EQ(first, 0);

    Ask("Do you want to go back to the title?", "タイトル画面に戻りますか?", second);
    EXPECT_EQ(QuestionEn(), "Do you want to go back to the title?");
    EXPECT_EQ(YesButtons(), 1u);
    Tap("ButtonYes");
    // Had the first question's listener survived, this Yes would have raised first to 1 as well.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(YesButtons(), 0u);
}

TEST_F(ComfirmationTest, ASecondDialogInTheSceneRemovesItself) {
    LoadSceneText("TwoDialogs", R"({ "scene": "TwoDialogs", "objects": [ )" + DialogObjects() + R"(,
        { "name": "Second", "components": [ { "type": "Comfirmation", "buttonYes": "@ButtonYes" } ] } ],
        "templates": { )" + YesTemplate() +
                                    " } }");
    // Taken afresh, since dialog_ still points to the dialog from the scene loaded in SetUp.
    Comfirmation* first = Comfirmation::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject(), Object("Comfirmation"));
    Frames(1);
    EXPECT_EQ(scene().FindByPath("Second"), nullptr);
    EXPECT_EQ(Comfirmation::instance, first);
    EXPECT_FALSE(DialogOpen());

    runtime_.UnloadScene();
    EXPECT_EQ(Comfirmation::instance, nullptr);  // nothing outlives its scene
}

}  // namespace
}  // namespace game::testing
