// The closet: its code panel's close-up, the code that unlocks it, the door that opens and
// closes in its close-up, and what a continued game brings back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Scripts/ZoomObjects/ClosetFixture.h"

namespace game::testing {
namespace {

// Plays the closet through taps on named scene objects and compares its flags, tap targets, camera
// view, sounds, log lines and saved flag with what each step should leave behind. A new game hands
// the code to the panel; the right code sets gimmickClear, returns to the closet view and opens
// the door, all within one tap. The saved OpenedMonoire flag brings back the unlocked state but
// not an open door. The tests call StartGame before they touch the closet, and the door helpers
// read the pose from the transform, so isDoorOpen is checked against the scene rather than against
// itself.
class MonoireTest : public ClosetTest {
protected:
    glm::vec3 DoorPosition() { return scene().FindByPath("MonoireDoorRail/Door")->transform().localPosition(); }
    glm::vec3 DoorRotation() { return scene().FindByPath("MonoireDoorRail/Door")->transform().localEulerAngles(); }
    // Position and rotation must both match, so a door that has moved but not turned is neither
    // closed nor open. The small tolerances leave room for rounding in the stored floats and in
    // the Euler angles.
    bool DoorClosed() {
        return glm::distance(DoorPosition(), glm::vec3(1.5f, 2.5f, -0.75f)) < 1e-5f &&
               glm::distance(DoorRotation(), glm::vec3(0.0f, 90.0f, 0.0f)) < 1e-4f;
    }
    bool DoorOpen() {
        return glm::distance(DoorPosition(), glm::vec3(-12.26f, -4.34f, 10.14f)) < 1e-5f &&
               glm::distance(DoorRotation(), glm::vec3(0.0f)) < 1e-4f;
    }
    // The contents behind the door take taps.
    bool ContentsTappable() {
        return left_->isClickable_BoxLeft && right_->isClickable_BoxRight && zabuton_->isClickable_Zabuton;
    }
    // This is not the negation of ContentsTappable: if one of the three flags differs from the
    // others, both helpers return false and the test fails either way.
    bool ContentsShut() {
        return !left_->isClickable_BoxLeft && !right_->isClickable_BoxRight && !zabuton_->isClickable_Zabuton;
    }
};

TEST_F(MonoireTest, ANewGameStartsLockedWithTheCodeHandedToThePanel) {
    StartGame();
    EXPECT_FALSE(monoire_->gimmickClear);
    EXPECT_TRUE(monoire_->isClickable_MonoireKey);
    EXPECT_FALSE(monoire_->isClickable_Monoire);
    EXPECT_TRUE(Enabled("MonoireKeyPanel"));
    // One digit per dial in dial order, so Dial0 has to show 3 and Dial3 has to show 2.
    EXPECT_EQ(Find("CodePanel")->GetComponent<PassNumberPanel>()->collectAnswer,
              (std::vector<std::int32_t>{3, 1, 4, 2}));
    EXPECT_TRUE(ContentsShut());
    const auto lines = log_.InfoTexts();
    const std::vector<std::string> shutIn{"BoxLeft Clickable? False", "BoxRight Clickable? False",
                                          "Zabuton Clickable? False"};
    // The three lines must appear next to each other and in this order, but anything may be logged
    // before or after them.
    EXPECT_NE(std::search(lines.begin(), lines.end(), shutIn.begin(), shutIn.end()), lines.end());
    EXPECT_TRUE(DoorClosed());
    EXPECT_FALSE(monoire_->isDoorOpen);
    EXPECT_EQ(monoire_->defaultMonoireDoorPosition, glm::vec3(1.5f, 2.5f, -0.75f));
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(MonoireTest, TheCloseUpIsEnteredFromTheRoomWithoutABackButtonOfItsOwn) {
    StartGame();
    // The capture begins after StartGame, so the start-up lines cannot satisfy the check on the
    // tap.
    engine::LogCapture entered(logger_);
    EnterCloset();
    EXPECT_TRUE(AtView(Pos::Monoire));
    EXPECT_TRUE(entered.Contains("Monoire Onclick"));
    EXPECT_TRUE(BackButtons().empty());
    // The door surface of a locked closet only reports why it stays shut.
    engine::LogCapture door(logger_);
    Tap("MonoireFusuma");
    // The whole list is compared, so any further line, such as one from opening the door, would
    // fail here.
    EXPECT_EQ(door.InfoTexts(),
              (std::vector<std::string>{"Fusuma Click", "is Gimmick Clear? False", "is Clickable Monoire? False"}));
    EXPECT_TRUE(DoorClosed());
    EXPECT_TRUE(Effects().empty());
    // The back arrow leaves for the room and changes nothing of the closet.
    Tap("BackArrow");
    EXPECT_FALSE(Shown("SubRig/SubCamera"));
    EXPECT_TRUE(monoire_->isClickable_MonoireKey);
    EXPECT_TRUE(Enabled("MonoireKeyPanel"));
    EXPECT_TRUE(Enabled("MonoireFusuma"));
    EnterCloset();
    EXPECT_TRUE(AtView(Pos::Monoire));
}

TEST_F(MonoireTest, TheKeyCloseUpAndItsBackButtonLeaveTheLockedClosetAsItWas) {
    StartGame();
    EnterCloset();
    engine::LogCapture zoom(logger_);
    Tap("MonoireKeyPanel");
    EXPECT_TRUE(AtView(Pos::MonoireKey));
    EXPECT_EQ(zoom.InfoTexts(), (std::vector<std::string>{"Key Zoom", "subcamera", "Set SubCameraPosMonoireKey",
                                                          "MonoireKeyのBackButton作成"}));
    // Both closet targets go off in the close-up, so a tap meant for the dials or the enter button
    // cannot land on the panel or the door surface.
    EXPECT_FALSE(Enabled("MonoireKeyPanel"));
    EXPECT_FALSE(Enabled("MonoireFusuma"));
    EXPECT_FALSE(monoire_->isClickable_MonoireKey);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireKeyBack"});

    // Some digits, then back out: they stay on the dials.
    SetDial(0, 3);
    SetDial(1, 1);
    engine::LogCapture back(logger_);
    Tap("MonoireKeyBack");
    EXPECT_TRUE(AtView(Pos::Monoire));
    EXPECT_TRUE(back.Contains("MonoireKeyのBackButton削除"));
    EXPECT_TRUE(BackButtons().empty());
    EXPECT_TRUE(Enabled("MonoireKeyPanel"));
    EXPECT_TRUE(Enabled("MonoireFusuma"));
    EXPECT_TRUE(monoire_->isClickable_MonoireKey);
    EXPECT_FALSE(monoire_->isClickable_Monoire);
    // Going back switches the targets on again but does not reset the dials, unlike the lock of
    // the second room, which drops its input.
    EXPECT_EQ(Find("Dial0")->GetComponent<DialNumberChanger>()->number, 3);
    EXPECT_EQ(Find("Dial1")->GetComponent<DialNumberChanger>()->number, 1);
    // The door surface is tappable again but the door stays shut.
    Tap("MonoireFusuma");
    EXPECT_TRUE(DoorClosed());
    EXPECT_TRUE(BackButtons().empty());
    // And the panel can be looked at again.
    Tap("MonoireKeyPanel");
    EXPECT_TRUE(AtView(Pos::MonoireKey));
}

TEST_F(MonoireTest, AWrongCodeOnlyClicks) {
    StartGame();
    EnterCloset();
    Tap("MonoireKeyPanel");
    // Only the last digit differs from 3 1 4 2, so a check that stopped at the first three dials
    // would wrongly pass.
    EnterCode({3, 1, 4, 1});
    // Sounds pile up until they are cleared; from here on the list holds just the two taps on the
    // enter button.
    audio_.ClearPlayed();
    Tap("CodeEnter");
    Tap("CodeEnter");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Button04", "Button04"}));
    EXPECT_TRUE(AtView(Pos::MonoireKey));
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireKeyBack"});
    EXPECT_EQ(Find("Dial3")->GetComponent<DialNumberChanger>()->number, 1);
    EXPECT_FALSE(monoire_->gimmickClear);
    EXPECT_FALSE(Saved(Flag::OpenedMonoire));
    // Put right, the same close-up takes it.
    SetDial(3, 2);
    Tap("CodeEnter");
    EXPECT_TRUE(monoire_->gimmickClear);
}

TEST_F(MonoireTest, TheRightCodeUnlocksAndOpensTheDoorInOneTap) {
    StartGame();
    EnterCloset();
    Tap("MonoireKeyPanel");
    EnterCode({3, 1, 4, 2});
    audio_.ClearPlayed();
    engine::LogCapture solved(logger_);
    Tap("CodeEnter");

    EXPECT_TRUE(AtView(Pos::Monoire));
    // The click of the enter button comes first and the door's sound second; the door needs no tap
    // of its own.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Button04", "Monoire"}));
    EXPECT_TRUE(DoorOpen());
    EXPECT_TRUE(monoire_->isDoorOpen);
    EXPECT_TRUE(monoire_->gimmickClear);
    EXPECT_FALSE(monoire_->isClickable_MonoireKey);
    // The flag is false again because the door is already open: unlocking sets it to true, the
    // door's click handler reads it, and opening clears it. The log lines below show these steps.
    EXPECT_FALSE(monoire_->isClickable_Monoire);
    EXPECT_FALSE(Enabled("MonoireKeyPanel"));
    EXPECT_TRUE(ContentsTappable());
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
    ExpectSaveFile({Flag::OpenedMonoire});

    // The lines that carry the closet's state, in order.
    std::vector<std::string> expected{"MonoireKeyのBackButton削除",
                                      "Monoire Clickable? True",
                                      "Monoire Open",
                                      "Fusuma Click",
                                      "is Gimmick Clear? True",
                                      "is Clickable Monoire? True",
                                      "Monoire Clickable? False",
                                      "Monoire Fusuma Onclick",
                                      "MonoireのBackButton作成"};
    // Keeps the captured lines that occur in the expected list, in the order they were logged.
    // Unrelated lines are ignored, but an expected line logged twice stays in twice and breaks the
    // comparison.
    std::vector<std::string> seen;
    for (const std::string& line : solved.InfoTexts())
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
    EXPECT_EQ(seen, expected);
}

TEST_F(MonoireTest, TheSolvedCodeCannotOpenTheDoorASecondTime) {
    StartGame();
    EnterCloset();
    Tap("MonoireKeyPanel");
    EnterCode({3, 1, 4, 2});
    Tap("CodeEnter");
    audio_.ClearPlayed();

    // The panel's close-up is closed for good.
    monoire_->OnKeyClick();
    EXPECT_TRUE(AtView(Pos::Monoire));
    // The enter button, if it can still be reached, only clicks: no second door, no lost
    // back button.
    monoire_->OnClickButton();
    // A second opening would add a Monoire sound after the click, and a second back button would
    // show up in the next check.
    EXPECT_EQ(Effects(), std::vector<std::string>{"Button04"});
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
    EXPECT_TRUE(DoorOpen());
    // A second tap on the open door does nothing either.
    monoire_->OnFusumaClick();
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
    // Still the one click from the enter button: reading the effects does not clear them, so a
    // sound made by this last call would be a second entry.
    EXPECT_EQ(Effects(), std::vector<std::string>{"Button04"});
}

TEST_F(MonoireTest, BackingOutOfTheOpenDoorClosesItAndShutsTheContentsIn) {
    // Starting from the saved flag skips the code, so the door is opened here by a tap on its
    // surface.
    StartGame({Flag::OpenedMonoire});
    EnterCloset();
    Tap("MonoireFusuma");
    // The remaining checks mean nothing unless the door was open first, so the test stops here if
    // it is not.
    ASSERT_TRUE(DoorOpen());
    audio_.ClearPlayed();
    engine::LogCapture back(logger_);
    Tap("MonoireDoorBack");
    EXPECT_TRUE(DoorClosed());
    EXPECT_EQ(Effects(), std::vector<std::string>{"Monoire"});
    EXPECT_TRUE(ContentsShut());
    EXPECT_TRUE(AtView(Pos::Monoire));
    EXPECT_TRUE(back.Contains("MonoireのBackButton削除"));
    // The button is looked for one frame after the tap, which gives its removal time to take
    // effect.
    Frames(1);
    EXPECT_TRUE(BackButtons().empty());
    // Closing the door makes its surface tappable again; without this flag the unlocked closet
    // could not be opened a second time.
    EXPECT_TRUE(monoire_->isClickable_Monoire);
    EXPECT_TRUE(monoire_->gimmickClear);
    // Still unlocked: the next tap opens it again.
    Tap("MonoireFusuma");
    EXPECT_TRUE(DoorOpen());
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
}

TEST_F(MonoireTest, AContinuedGameWithTheClosetUnlockedOpensAtTheFirstDoorTap) {
    StartGame({Flag::OpenedMonoire});
    EXPECT_TRUE(monoire_->gimmickClear);
    EXPECT_FALSE(monoire_->isClickable_MonoireKey);
    EXPECT_TRUE(monoire_->isClickable_Monoire);
    EXPECT_FALSE(Enabled("MonoireKeyPanel"));
    // A closet that is already unlocked gives the panel no code, so the panel has nothing to
    // compare the dials with.
    EXPECT_TRUE(Find("CodePanel")->GetComponent<PassNumberPanel>()->collectAnswer.empty());
    // Only the unlocking is restored. The door starts shut and the contents stay untappable until
    // the first tap on the door.
    EXPECT_TRUE(DoorClosed());
    EXPECT_TRUE(ContentsShut());

    EnterCloset();
    monoire_->OnKeyClick();  // the panel does not respond
    EXPECT_TRUE(AtView(Pos::Monoire));
    EXPECT_TRUE(BackButtons().empty());
    Tap("MonoireFusuma");
    EXPECT_TRUE(DoorOpen());
    // There is no Button04 before it, because no code was entered on this path.
    EXPECT_EQ(Effects(), std::vector<std::string>{"Monoire"});
    EXPECT_TRUE(ContentsTappable());
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"MonoireDoorBack"});
}

TEST_F(MonoireTest, AMalformedCodeIsReported) {
    ClosetAnswers answers;
    // Three numbers instead of the four used by the other tests, one of them with two digits. The
    // test does not tell which of the two is reported.
    answers.monoire = "[3, 1, 12]";
    StartGame({}, {}, answers);
    const auto errors = log_.ErrorTexts();
    // Only the start of the message is matched, so its details can be reworded without touching
    // this test.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("Monoire: the code") != std::string::npos; }));
}

}  // namespace
}  // namespace game::testing
