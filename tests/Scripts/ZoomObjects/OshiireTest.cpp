// The second room: the cushion and go board close-ups, and the closet whose mark lock opens
// its sliding door onto the futon, all on one shared back button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Scripts/ZoomObjects/ClosetFixture.h"

namespace game::testing {
namespace {

// Follows the second room's closet from the room view to the closet view and on to the lock, where
// each press is added to the inputs of a SequencePuzzle and the fifth one has them judged. A right
// sequence saves the flag, returns to the closet view and enables the futon at once, while the
// door follows after a delay. The shared back button undoes whichever step is current: it empties
// the inputs of an unsolved lock or shuts the door of a solved one. Several tests therefore check
// the same button before and after the delay.
class OshiireTest : public ClosetTest {
protected:
    void IntoLock() {
        Tap("OshiireInRoom");
        Tap("OshiireLock");
    }
    // The numbers are the suffixes of the button names, so 2 taps OshiireButton2. Repeats are
    // allowed, and the answer itself uses button 0 twice.
    void Press(const std::vector<int>& presses) {
        for (int p : presses) Tap("OshiireButton" + std::to_string(p));
    }
    std::vector<std::int32_t> Inputs() { return Find("Oshiire")->GetComponent<SequencePuzzle>()->userInputs; }
    // Compared exactly, without a tolerance: shutting must restore the stored position itself.
    // Only z differs between the two poses, 3.0 when shut and 22.23 when open.
    bool DoorShut() {
        return scene().FindByPath("OshiireRail/Fusuma")->transform().localPosition() == glm::vec3(0.5f, 1.25f, 3.0f);
    }
    bool DoorOpen() {
        return scene().FindByPath("OshiireRail/Fusuma")->transform().localPosition() == glm::vec3(0.5f, 1.25f, 22.23f);
    }
};

TEST_F(OshiireTest, TheCushionAndTheGoBoardAreCloseUpsWithoutBackButtons) {
    StartGame();
    Tap("WashitsuZabuton");
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_Zabuton));
    EXPECT_TRUE(BackButtons().empty());
    Tap("BackArrow");
    Tap("Goban");
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_Goban));
    EXPECT_TRUE(BackButtons().empty());
    Tap("BackArrow");
    Tap("OshiireInRoom");
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_Oshiire));
    EXPECT_TRUE(BackButtons().empty());
}

TEST_F(OshiireTest, ANewGameHandsTheSequenceToTheLockWithTheDoorShut) {
    StartGame();
    auto* lock = Find("Oshiire")->GetComponent<SequencePuzzle>();
    EXPECT_EQ(lock->collectAnswer, (std::vector<std::int32_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(lock->numberOfUserInputs, 5);
    EXPECT_FALSE(Enabled("Futon"));
    EXPECT_TRUE(DoorShut());
    EXPECT_EQ(oshiire_->defaultFusumapos, glm::vec3(0.5f, 1.25f, 3.0f));
    EXPECT_FALSE(oshiire_->isOpenedOshiireKey);
    EXPECT_FALSE(oshiire_->isOpenedOshiire);
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(OshiireTest, LeavingTheLockDiscardsThePresses) {
    StartGame();
    IntoLock();
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_OshiireKey));
    EXPECT_FALSE(Enabled("OshiireLock"));
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    // The first four of the five presses are right, so the input is neither complete nor judged
    // when the player leaves.
    Press({0, 1, 2, 3});
    engine::LogCapture back(logger_);
    Tap("SharedBackButton");
    EXPECT_TRUE(back.Contains("UserInputs Reset"));
    EXPECT_TRUE(back.Contains("Oshiire ResetInput"));
    EXPECT_TRUE(Inputs().empty());
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_Oshiire));
    EXPECT_TRUE(Enabled("OshiireLock"));
    Frames(1);
    EXPECT_TRUE(BackButtons().empty());
    // The effects were not cleared since the start, so this also shows that entering and leaving
    // the lock make no sound.
    EXPECT_EQ(Effects(), std::vector<std::string>(4, "Button02"));  // no door sound: it never opened
    // The next visit needs all five again.
    Tap("OshiireLock");
    // Had the four earlier presses survived, this 0 would complete 0 1 2 3 0 and open the lock.
    Press({0});
    EXPECT_FALSE(oshiire_->isOpenedOshiireKey);
    EXPECT_EQ(Inputs(), std::vector<std::int32_t>{0});
}

TEST_F(OshiireTest, FivePressesInTheWrongOrderEmptyTheInputAndStayInTheLock) {
    StartGame();
    IntoLock();
    audio_.ClearPlayed();
    engine::LogCapture wrong(logger_);
    // The same buttons as the answer with the first two swapped, so only the order can make it
    // fail.
    Press({1, 0, 2, 3, 0});
    EXPECT_TRUE(wrong.Contains("UserInputs Reset"));
    EXPECT_FALSE(wrong.Contains("pass"));
    EXPECT_TRUE(Inputs().empty());
    EXPECT_EQ(Effects(), std::vector<std::string>(5, "Button02"));
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_OshiireKey));
}

TEST_F(OshiireTest, SolvingReturnsAtOnceAndTheDoorSlidesOpenAFewTenthsLater) {
    StartGame();
    IntoLock();
    audio_.ClearPlayed();
    engine::LogCapture solved(logger_);
    Press({0, 1, 2, 3, 0});
    EXPECT_TRUE(solved.Contains("pass"));
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_Oshiire));
    EXPECT_TRUE(oshiire_->isOpenedOshiireKey);
    EXPECT_TRUE(Enabled("Futon"));
    // The view, the flag and the futon change with the fifth press, but the door has not moved yet
    // and its sound is still missing from the effects.
    EXPECT_TRUE(DoorShut());
    EXPECT_EQ(Effects(), std::vector<std::string>(5, "Button02"));
    ExpectSaveFile({Flag::OpenedOshiire});
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});

    // The two waits bracket the delay: still shut after 0.25 s, open by 0.35 s.
    Wait(0.25);
    EXPECT_TRUE(DoorShut());
    Wait(0.1);
    EXPECT_TRUE(DoorOpen());
    EXPECT_TRUE(oshiire_->isOpenedOshiire);
    EXPECT_EQ(Effects().back(), "FusumaOpen");

    // The futon, then the one back button: door shut, closet close-up.
    Tap("Futon");
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_FutonInOshiire));
    EXPECT_FALSE(Enabled("Futon"));
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    audio_.ClearPlayed();
    engine::LogCapture back(logger_);
    Tap("SharedBackButton");
    EXPECT_EQ(Effects(), std::vector<std::string>{"FusumaClose"});
    // With the lock solved, the button shuts the door instead of resetting the input.
    EXPECT_FALSE(back.Contains("Oshiire ResetInput"));
    EXPECT_TRUE(DoorShut());
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_Oshiire));
    EXPECT_TRUE(Enabled("OshiireLock"));
    EXPECT_FALSE(Enabled("Futon"));
    Frames(1);
    EXPECT_TRUE(BackButtons().empty());
}

TEST_F(OshiireTest, ABackTapBeforeTheDoorOpensOpensItFirstAndShutsItAgain) {
    StartGame();
    IntoLock();
    Press({0, 1, 2, 3, 0});
    audio_.ClearPlayed();
    Tap("SharedBackButton");
    EXPECT_TRUE(DoorShut());
    // Both sounds come from the one tap: the pending opening is carried out first, so the closing
    // has an open door to shut.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"FusumaOpen", "FusumaClose"}));
    // If the opening were still pending, it would slide the door during this wait and add another
    // FusumaOpen.
    Wait(0.3);
    EXPECT_TRUE(DoorShut());  // nothing opens it behind the player's back
    EXPECT_EQ(Effects(), (std::vector<std::string>{"FusumaOpen", "FusumaClose"}));
    EXPECT_TRUE(BackButtons().empty());
    EXPECT_FALSE(Enabled("Futon"));
    // The solved lock opens the closet with its back button, which shuts it.
    Tap("OshiireLock");
    // No wait is needed here: a solved lock opens the door within the tap, and the delay applies
    // only to the moment of solving.
    EXPECT_TRUE(DoorOpen());
    EXPECT_TRUE(Enabled("Futon"));
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    Tap("SharedBackButton");
    EXPECT_TRUE(DoorShut());
}

TEST_F(OshiireTest, AContinuedGameOpensTheDoorAtTheFirstTapOnTheLock) {
    StartGame({Flag::OpenedOshiire});
    EXPECT_TRUE(oshiire_->isOpenedOshiireKey);
    // A solved lock is handed no sequence; its state comes from the saved flag.
    EXPECT_TRUE(Find("Oshiire")->GetComponent<SequencePuzzle>()->collectAnswer.empty());
    EXPECT_TRUE(DoorShut());
    Tap("OshiireInRoom");
    Tap("OshiireLock");
    // The tap does not lead into the lock's close-up, because there is nothing left to press
    // there.
    EXPECT_TRUE(AtView(Pos::WashitsuSecond_Oshiire));
    EXPECT_TRUE(DoorOpen());
    EXPECT_EQ(Effects(), std::vector<std::string>{"FusumaOpen"});
    EXPECT_TRUE(Enabled("Futon"));
    // The lock's target stays off while the door is open, so a second tap cannot open it again or
    // add another back button.
    EXPECT_FALSE(Enabled("OshiireLock"));
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    Tap("SharedBackButton");
    EXPECT_TRUE(DoorShut());
    EXPECT_EQ(Effects().back(), "FusumaClose");
}

TEST_F(OshiireTest, EachPressBlinksItsMarkForAFifthOfASecond) {
    StartGame();
    IntoLock();
    Tap("OshiireButton2");
    EXPECT_FALSE(Shown("OshiireMark2"));
    // Only the pressed button's mark disappears; its neighbour stays visible.
    EXPECT_TRUE(Shown("OshiireMark1"));
    // Hidden at 0.15 s and back by 0.25 s, which brackets the fifth of a second.
    Wait(0.15);
    EXPECT_FALSE(Shown("OshiireMark2"));
    Wait(0.1);
    EXPECT_TRUE(Shown("OshiireMark2"));
}

}  // namespace
}  // namespace game::testing
