// The left box in the closet: its close-up and the letter lock's close-up on two stacked back
// buttons, the word that opens it, the letter-box key inside, and what a continued game
// brings back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Scripts/ZoomObjects/ClosetFixture.h"

namespace game::testing {
namespace {

// Plays the left closet box by tapping scene objects by name, then checks the view, the back
// buttons, the click flags, the sounds and the save file. The tests start a game from a save of
// their choosing, and those that use the lock walk inwards from closet to box to lock. SolveLock
// makes that whole walk, so it needs the closet already open. Once the word is accepted, the view
// falls back to the box and the lock's flag goes down for good.
class BoxInMonoireLeftTest : public ClosetTest {
protected:
    // From the open closet into the box, into its lock, and the word entered.
    void SolveLock() {
        Tap("BoxLeftTap");
        Tap("BoxLeftLock");
        SpellWord("SAKURA");
        Tap("WordEnter");
    }
};

TEST_F(BoxInMonoireLeftTest, TheBoxIgnoresTapsUntilTheClosetDoorOpens) {
    StartGame({Flag::OpenedMonoire});
    EXPECT_FALSE(left_->isClickable_BoxLeft);
    EXPECT_FALSE(left_->isClickable_BoxLeftKey);
    // The tap target is live from the start; the isClickable_BoxLeft flag is what holds the tap
    // back. The saved OpenedMonoire flag alone does not raise it.
    EXPECT_TRUE(Enabled("BoxLeftTap"));
    EXPECT_FALSE(Shown("KeyTebunko"));
    EXPECT_EQ(Find("WordLock")->GetComponent<PassWordPanel>()->collectAnswers, "SAKURA");
    EXPECT_EQ(Find("WordLock")->GetComponent<PassWordPanel>()->words, " UTSRQPOMLKHEFCBA");
    EXPECT_EQ(Find("WordLock")->GetComponent<PassWordPanel>()->numbers, std::vector<std::int32_t>(6, 0));

    EnterCloset();
    engine::LogCapture refused(logger_);
    Tap("BoxLeftTap");
    // The whole log is compared: the click is reported before the refusal, so the tap did arrive.
    // It must still leave the view alone and create no back button.
    EXPECT_EQ(refused.InfoTexts(), (std::vector<std::string>{"BoxLeft Click", "BoxLeft Clickable? False"}));
    EXPECT_TRUE(AtView(Pos::Monoire));
    EXPECT_TRUE(BackButtons().empty());

    Tap("MonoireFusuma");
    EXPECT_TRUE(left_->isClickable_BoxLeft);
}

TEST_F(BoxInMonoireLeftTest, LookingAtTheBoxSwitchesOffItsNeighboursUntilTheBackButton) {
    StartWithClosetOpen();
    engine::LogCapture zoom(logger_);
    Tap("BoxLeftTap");
    EXPECT_TRUE(AtView(Pos::Monoire_BoxLeft));
    EXPECT_TRUE(zoom.Contains("BoxLeftのBackButton作成"));
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "BoxLeftBack"}));
    EXPECT_FALSE(Enabled("BoxLeftTap"));
    EXPECT_TRUE(Enabled("BoxLeftLock"));
    EXPECT_TRUE(left_->isClickable_BoxLeftKey);
    EXPECT_FALSE(left_->isClickable_BoxLeft);
    EXPECT_FALSE(Enabled("BoxRightTap"));
    EXPECT_FALSE(right_->isClickable_BoxRight);
    EXPECT_FALSE(zabuton_->isClickable_Zabuton);
    EXPECT_TRUE(Shown("BoxLeftCover"));  // locked: the lid stays on

    Tap("BoxLeftBack");
    EXPECT_TRUE(AtView(Pos::Monoire));
    // The view has to change within the tap itself, but the back buttons are only read after a
    // frame has run.
    Frames(1);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
    EXPECT_TRUE(Enabled("BoxLeftTap"));
    EXPECT_TRUE(Enabled("BoxRightTap"));
    EXPECT_TRUE(left_->isClickable_BoxLeft);
    EXPECT_FALSE(left_->isClickable_BoxLeftKey);
    EXPECT_TRUE(right_->isClickable_BoxRight);
    EXPECT_TRUE(zabuton_->isClickable_Zabuton);
    // The neighbours respond again.
    Tap("BoxRightTap");
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight));
}

TEST_F(BoxInMonoireLeftTest, TheStackedBackButtonsGoBackOneLevelEach) {
    StartWithClosetOpen();
    Tap("BoxLeftTap");
    engine::LogCapture zoom(logger_);
    Tap("BoxLeftLock");
    EXPECT_TRUE(AtView(Pos::Monoire_BoxLeft_Key));
    EXPECT_TRUE(zoom.Contains("BoxLeftKeyのBackButton作成"));
    EXPECT_FALSE(Enabled("BoxLeftLock"));
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "BoxLeftBack", "BoxLeftKeyBack"}));

    // Only the newest button is within reach.
    ASSERT_NE(Find("BoxLeftBack"), nullptr);
    std::string why;
    // The hit test is made at BoxLeftBack's own tap point, so a miss means that something covers
    // it there, not that the button is gone. The check on point guards the dereference below.
    const auto point = engine::TapPointOf(scene(), *Find("BoxLeftBack"), why);
    ASSERT_TRUE(point);
    EXPECT_FALSE(engine::TapReaches(engine::HitTest(scene(), *point), *Find("BoxLeftBack")));

    Tap("BoxLeftKeyBack");
    EXPECT_TRUE(AtView(Pos::Monoire_BoxLeft));
    Frames(1);
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "BoxLeftBack"}));
    EXPECT_TRUE(Enabled("BoxLeftLock"));
    Tap("BoxLeftBack");
    EXPECT_TRUE(AtView(Pos::Monoire));
    Frames(1);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
}

TEST_F(BoxInMonoireLeftTest, AWrongWordOnlyClicksAndTheWheelsKeepTheirLetters) {
    StartWithClosetOpen();
    Tap("BoxLeftTap");
    Tap("BoxLeftLock");
    // SAKURU differs from SAKURA only in its last letter, so wheel 5, counted from 0, must still
    // show U after the trip, and wheel 4 R.
    SpellWord("SAKURU");
    audio_.ClearPlayed();
    Tap("WordEnter");
    EXPECT_EQ(Effects(), std::vector<std::string>{"Button03"});
    EXPECT_TRUE(AtView(Pos::Monoire_BoxLeft_Key));
    EXPECT_FALSE(left_->boxGimmickClear);
    // Out to the closet and back in: the letters are still there.
    Tap("BoxLeftKeyBack");
    Tap("BoxLeftBack");
    Tap("BoxLeftTap");
    Tap("BoxLeftLock");
    EXPECT_EQ(Find("Wheel5")->GetComponent<engine::Text>()->text, "U");
    EXPECT_EQ(Find("Wheel4")->GetComponent<engine::Text>()->text, "R");
}

TEST_F(BoxInMonoireLeftTest, TheWordOpensTheBoxOnceAndShowsTheKey) {
    StartWithClosetOpen();
    audio_.ClearPlayed();
    SolveLock();
    EXPECT_TRUE(AtView(Pos::Monoire_BoxLeft));
    const std::vector<std::string> effects = Effects();
    ASSERT_GE(effects.size(), 2u);
    // SolveLock also taps and turns wheels, so other sounds may come first and only the last two
    // are compared. The size check above keeps end() - 2 inside the vector.
    EXPECT_EQ(std::vector<std::string>(effects.end() - 2, effects.end()),
              (std::vector<std::string>{"Button03", "BoxOpen"}));
    EXPECT_FALSE(Shown("BoxLeftCover"));
    EXPECT_TRUE(Shown("KeyTebunko"));
    EXPECT_TRUE(left_->boxGimmickClear);
    EXPECT_FALSE(left_->isClickable_BoxLeftKey);
    Frames(1);
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "BoxLeftBack"}));
    ExpectSaveFile({Flag::OpenedMonoire, Flag::OpenedBoxInMonoireLeft});

    // The lock's close-up cannot be entered again.
    engine::LogCapture again(logger_);
    Tap("BoxLeftLock");
    // The solved lock still receives the tap and its lowered flag refuses it. The refusal line
    // names BoxLeft even though the lock was tapped.
    EXPECT_EQ(again.InfoTexts(), (std::vector<std::string>{"BoxLeftKey Click", "BoxLeft Clickable? False"}));
    EXPECT_TRUE(AtView(Pos::Monoire_BoxLeft));

    // Take the key; an enter press that still reaches the lock does not put it back.
    Tap("KeyTebunko");
    EXPECT_FALSE(Shown("KeyTebunko"));
    audio_.ClearPlayed();
    // Called directly because the view has already left the lock's close-up. The press may click,
    // but must neither play BoxOpen again nor bring the key back.
    left_->OnKeyButton();
    EXPECT_EQ(Effects(), std::vector<std::string>{"Button03"});
    EXPECT_FALSE(Shown("KeyTebunko"));
    ExpectSaveFile({Flag::OpenedMonoire, Flag::OpenedBoxInMonoireLeft}, {Item::Type::KeyTebunko});
}

TEST_F(BoxInMonoireLeftTest, AnOpenedBoxShowsItsKeyOnlyUntilTaken) {
    // Solved, key not taken: the close-up shows it without lid; leaving puts the lid back on.
    StartWithClosetOpen({Flag::OpenedBoxInMonoireLeft});
    EXPECT_TRUE(left_->boxGimmickClear);
    // An opened box leaves the lock without a word, where an unsolved one gives it SAKURA.
    EXPECT_TRUE(Find("WordLock")->GetComponent<PassWordPanel>()->collectAnswers.empty());
    EXPECT_TRUE(Shown("KeyTebunko"));  // as the scene has it
    Tap("BoxLeftTap");
    EXPECT_FALSE(Shown("BoxLeftCover"));
    EXPECT_TRUE(Shown("KeyTebunko"));
    EXPECT_FALSE(Enabled("BoxLeftTap"));
    Tap("BoxLeftBack");
    EXPECT_TRUE(Shown("BoxLeftCover"));
    // Leaving hides the key even though nobody took it, so its visibility does not tell whether
    // the player has it. The next look shows it again, which lets the tap below pick it up.
    EXPECT_FALSE(Shown("KeyTebunko"));
    // Back in, the key is taken.
    Tap("BoxLeftTap");
    Tap("KeyTebunko");
    Tap("BoxLeftBack");
    Tap("BoxLeftTap");
    EXPECT_FALSE(Shown("BoxLeftCover"));
    EXPECT_FALSE(Shown("KeyTebunko"));
}

TEST_F(BoxInMonoireLeftTest, AContinuedGameAfterTheKeyWasTakenShowsAnEmptyBox) {
    StartWithClosetOpen({Flag::OpenedBoxInMonoireLeft}, {Item::Type::KeyTebunko});
    // With the item in the save, the key is already hidden before the first look into the box.
    EXPECT_FALSE(Shown("KeyTebunko"));
    Tap("BoxLeftTap");
    EXPECT_FALSE(Shown("BoxLeftCover"));
    EXPECT_FALSE(Shown("KeyTebunko"));
    EXPECT_TRUE(left_->getKeyTebunko);
    Tap("BoxLeftBack");
    EXPECT_TRUE(Shown("BoxLeftCover"));
    EXPECT_FALSE(Shown("KeyTebunko"));
}

TEST_F(BoxInMonoireLeftTest, AWordTheWheelsCannotSpellIsReported) {
    ClosetAnswers answers;
    // Six characters, as many as SAKURA, but D, N, G and the exclamation mark are not among the
    // wheels' letters, while A and O are. The inner quotation marks are part of the value.
    answers.boxLeft = "\"DANGO!\"";
    StartGame({}, {}, answers);
    const auto errors = log_.ErrorTexts();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("BoxInMonoireLeft: the word") != std::string::npos;
    }));
}

}  // namespace
}  // namespace game::testing
