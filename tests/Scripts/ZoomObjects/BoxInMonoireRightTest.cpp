// The right box in the closet: its close-up and the mark lock's close-up on two stacked back
// buttons, the six presses that open it, the blinking marks, the pencil inside, and what a
// continued game brings back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Scripts/ZoomObjects/ClosetFixture.h"

namespace game::testing {
namespace {

// ♥ ♠ ♦ ♣ ♥ ♦, as the fixture's answer.
const std::vector<int> kSuits{1, 0, 2, 3, 1, 2};

// Plays the right closet box through taps on named objects and checks the view, the back buttons,
// the flags, the sounds and the stored presses. IntoLock goes from the open closet to the lock's
// close-up, and Press then taps one mark for each number, so it relies on that view. The presses
// gather in the SequencePuzzle on BoxRight, which Inputs reads back, and are judged in blocks of
// six. A right block opens the box, while a wrong one, or leaving the lock, empties the list.
class BoxInMonoireRightTest : public ClosetTest {
protected:
    void IntoLock() {
        Tap("BoxRightTap");
        Tap("BoxRightLock");
    }
    void Press(const std::vector<int>& presses) {
        for (int p : presses) Tap("Suit" + std::to_string(p));
    }
    std::vector<std::int32_t> Inputs() { return Find("BoxRight")->GetComponent<SequencePuzzle>()->userInputs; }
};

TEST_F(BoxInMonoireRightTest, ANewGameHandsTheSequenceToTheLockAndHidesThePencil) {
    StartGame();
    auto* lock = Find("BoxRight")->GetComponent<SequencePuzzle>();
    EXPECT_EQ(lock->collectAnswer, (std::vector<std::int32_t>{1, 0, 2, 3, 1, 2}));
    EXPECT_EQ(lock->numberOfUserInputs, 6);
    EXPECT_TRUE(lock->userInputs.empty());
    EXPECT_FALSE(Shown("Pencil"));
    EXPECT_FALSE(right_->isClickable_BoxRight);
    // The lock's flag starts down and is raised by the first look into the box. Unlike the left
    // box's lock flag, it then stays up when the player steps back to the closet.
    EXPECT_FALSE(right_->isClickable_BoxRightKey);
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(BoxInMonoireRightTest, LookingAtTheBoxSwitchesOffItsNeighboursUntilTheBackButton) {
    StartWithClosetOpen();
    engine::LogCapture zoom(logger_);
    Tap("BoxRightTap");
    EXPECT_TRUE(zoom.Contains("BoxRight Click"));
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight));
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "BoxRightBack"}));
    EXPECT_FALSE(Enabled("BoxRightTap"));
    EXPECT_FALSE(Enabled("BoxLeftTap"));
    EXPECT_FALSE(right_->isClickable_BoxRight);
    EXPECT_FALSE(left_->isClickable_BoxLeft);
    EXPECT_FALSE(zabuton_->isClickable_Zabuton);
    EXPECT_TRUE(right_->isClickable_BoxRightKey);
    EXPECT_TRUE(Enabled("BoxRightLock"));
    EXPECT_TRUE(Shown("BoxRightCover"));

    Tap("BoxRightBack");
    EXPECT_TRUE(AtView(Pos::Monoire));
    Frames(1);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
    EXPECT_TRUE(Enabled("BoxRightTap"));
    EXPECT_TRUE(Enabled("BoxLeftTap"));
    EXPECT_TRUE(right_->isClickable_BoxRight);
    EXPECT_TRUE(left_->isClickable_BoxLeft);
    EXPECT_TRUE(zabuton_->isClickable_Zabuton);
    // The lock's gate stays open in the closet view while unsolved.
    EXPECT_TRUE(right_->isClickable_BoxRightKey);
    Tap("BoxLeftTap");
    EXPECT_TRUE(AtView(Pos::Monoire_BoxLeft));
}

TEST_F(BoxInMonoireRightTest, TheSixthRightPressOpensTheBoxAndLaterPressesAreIgnored) {
    StartWithClosetOpen();
    IntoLock();
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight_Key));
    EXPECT_FALSE(Enabled("BoxRightLock"));
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "BoxRightBack", "BoxRightKeyBack"}));
    audio_.ClearPlayed();
    engine::LogCapture presses(logger_);
    // The first five presses of the answer, so that the box can be seen to stay shut until the
    // sixth, 2, completes it.
    Press({1, 0, 2, 3, 1});
    EXPECT_FALSE(right_->boxGimmickClear);
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight_Key));
    Press({2});

    EXPECT_TRUE(presses.Contains("Pass"));
    const auto lines = presses.InfoTexts();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Press");
    EXPECT_EQ(lines[1], "1");
    // One click for each of the six presses, then BoxOpen: the last press clicks like the others
    // before the box opens. The sounds of the walk in were cleared beforehand.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Button02", "Button02", "Button02", "Button02", "Button02",
                                                   "Button02", "BoxOpen"}));
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight));
    EXPECT_FALSE(Shown("BoxRightCover"));
    EXPECT_TRUE(Shown("Pencil"));
    EXPECT_TRUE(right_->boxGimmickClear);
    EXPECT_FALSE(right_->isClickable_BoxRightKey);
    EXPECT_FALSE(Enabled("BoxRightLock"));
    EXPECT_FALSE(Enabled("BoxRightTap"));
    Frames(1);
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "BoxRightBack"}));
    ExpectSaveFile({Flag::OpenedMonoire, Flag::OpenedBoxInMonoireRight});

    // The lock is done with.
    audio_.ClearPlayed();
    // Called directly, since taps no longer lead here: the view has left the marks and the lock's
    // collider is off. Neither handler may make a sound or move the view.
    right_->OnKeyButton(1);
    right_->OnBoxKeyClick();
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight));
}

TEST_F(BoxInMonoireRightTest, LeavingTheLockDropsThePressesSoFar) {
    StartWithClosetOpen();
    IntoLock();
    Press({1, 0, 2, 3, 1});
    engine::LogCapture back(logger_);
    Tap("BoxRightKeyBack");
    EXPECT_TRUE(back.Contains("UserInputs Reset"));
    EXPECT_TRUE(Inputs().empty());
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight));
    EXPECT_TRUE(Enabled("BoxRightLock"));
    Frames(1);
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"MonoireDoorBack", "BoxRightBack"}));

    // Back in, the last press alone does not open it: six fresh presses do.
    Tap("BoxRightLock");
    // Had the five earlier presses survived, this 2 would complete 1, 0, 2, 3, 1, 2 and open the
    // box.
    Press({2});
    EXPECT_FALSE(right_->boxGimmickClear);
    // The block is now 2, 1, 0, 2, 3, 1, which is wrong as a whole although its last five match
    // the start of the answer. Nothing carries over, so the full answer must be pressed again.
    Press({1, 0, 2, 3, 1});  // completes a wrong block of six, which is dropped
    EXPECT_FALSE(right_->boxGimmickClear);
    EXPECT_TRUE(Inputs().empty());
    Press(kSuits);
    EXPECT_TRUE(right_->boxGimmickClear);
}

TEST_F(BoxInMonoireRightTest, AWrongSequenceOnlyClicksAndStartsAgain) {
    StartWithClosetOpen();
    IntoLock();
    audio_.ClearPlayed();
    engine::LogCapture wrong(logger_);
    Press({0, 0, 0, 0, 0, 0});
    // Exactly six clicks: a wrong block gets no sound of its own.
    EXPECT_EQ(Effects(), std::vector<std::string>(6, "Button02"));
    EXPECT_TRUE(wrong.Contains("UserInputs Reset"));
    EXPECT_FALSE(wrong.Contains("Pass"));
    EXPECT_TRUE(Inputs().empty());
    EXPECT_TRUE(AtView(Pos::Monoire_BoxRight_Key));
    EXPECT_FALSE(Saved(Flag::OpenedBoxInMonoireRight));
}

TEST_F(BoxInMonoireRightTest, EachPressBlinksItsMarkAndOverlappingBlinksEachRestoreTheirOwn) {
    StartWithClosetOpen();
    IntoLock();
    Tap("Suit0");
    EXPECT_FALSE(Shown("SuitMark0"));
    // Counted from the first press, mark 0 goes off at 0 s and is pressed again at 0.1 s, together
    // with mark 3. At 0.2 s the first blink turns mark 0 on again, although its second press is
    // only 0.1 s old, while mark 3 stays off until 0.3 s. The last check comes at 0.35 s, past
    // both ends.
    Wait(0.1);
    Tap("Suit0");  // again while still off
    Tap("Suit3");
    EXPECT_FALSE(Shown("SuitMark3"));
    EXPECT_TRUE(Shown("SuitMark1"));
    // The first blink ends 0.2 s after its press, whatever came after it.
    Wait(0.1);
    EXPECT_TRUE(Shown("SuitMark0"));
    EXPECT_FALSE(Shown("SuitMark3"));
    Wait(0.15);
    EXPECT_TRUE(Shown("SuitMark0"));
    EXPECT_TRUE(Shown("SuitMark3"));
}

TEST_F(BoxInMonoireRightTest, AnOpenedBoxShowsThePencilOnlyUntilTaken) {
    StartWithClosetOpen({Flag::OpenedBoxInMonoireRight});
    // A box already opened in the save gives its lock no sequence, and entering it does not raise
    // the lock's flag either.
    EXPECT_TRUE(Find("BoxRight")->GetComponent<SequencePuzzle>()->collectAnswer.empty());
    Tap("BoxRightTap");
    EXPECT_FALSE(Shown("BoxRightCover"));
    EXPECT_TRUE(Shown("Pencil"));
    EXPECT_FALSE(right_->isClickable_BoxRightKey);
    Tap("Pencil");
    EXPECT_TRUE(SaveManager::instance->GetAcquisitionItemFlag(Item::Type::Pencil));
    Tap("BoxRightBack");
    EXPECT_TRUE(Shown("BoxRightCover"));
    Tap("BoxRightTap");
    EXPECT_FALSE(Shown("BoxRightCover"));
    EXPECT_FALSE(Shown("Pencil"));
}

TEST_F(BoxInMonoireRightTest, AContinuedGameAfterThePencilWasTakenShowsAnEmptyBox) {
    StartWithClosetOpen({Flag::OpenedBoxInMonoireRight}, {Item::Type::Pencil});
    // The taken pencil is known as soon as the closet is open, before the box is looked into.
    EXPECT_TRUE(right_->getPencil);
    Tap("BoxRightTap");
    EXPECT_FALSE(Shown("BoxRightCover"));
    EXPECT_FALSE(Shown("Pencil"));
    Tap("BoxRightBack");
    EXPECT_TRUE(Shown("BoxRightCover"));
    EXPECT_FALSE(Shown("Pencil"));
}

}  // namespace
}  // namespace game::testing
