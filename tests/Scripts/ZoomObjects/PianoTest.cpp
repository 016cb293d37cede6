// The piano: the melody of the music score, played on its keyboard in close-up, turns it over
// and 0.3 s later slides open the cover with a hanami piece behind it; the back button closes
// the cover and turns the piano back 0.5 s later. The delayed steps are not cancelled by taps.

#include <gtest/gtest.h>

#include "Scripts/Gimmicks/SequencePuzzle.h"
#include "Scripts/ZoomObjects/Piano.h"
#include "tests/Scripts/ZoomObjects/ChestPictureAndPianoFixture.h"

namespace game::testing {
namespace {

const glm::vec3 kUpright{0.0f, 0.0f, 0.0f};
const glm::vec3 kTurnedOver{0.0f, 0.0f, 180.0f};

class PianoTest : public ChestPictureAndPianoTest {
protected:
    Piano& piano() { return Get<Piano>("Piano"); }
    SequencePuzzle& lock() { return Get<SequencePuzzle>("Piano"); }

    void Play(const std::vector<int>& notes) {
        for (int note : notes) Tap("Key" + std::to_string(note));
    }
    float KeyY(int key) { return LocalPosition("Keyboard/Key" + std::to_string(key)).y; }
    bool TurnedOver() {
        const bool rotated = glm::distance(LocalEuler("Piano/Body"), kTurnedOver) < 1e-4f;
        const bool raised = std::abs(LocalPosition("Piano/Body").y - -2.0f) < 1e-4f;
        EXPECT_EQ(rotated, raised) << "the piano turns and rises together";
        return rotated && raised;
    }
    bool Upright() {
        return glm::distance(LocalEuler("Piano/Body"), kUpright) < 1e-4f &&
               std::abs(LocalPosition("Piano/Body").y - -5.2f) < 1e-4f;
    }
    bool CoverOpen() { return std::abs(LocalPosition("Piano/Body/Cover").x - -0.5f) < 1e-4f; }
    bool CoverShut() { return std::abs(LocalPosition("Piano/Body/Cover").x) < 1e-4f; }
    bool PieceShown() { return Shown("HanamiParts00"); }
    void ExpectAtRest() {
        EXPECT_TRUE(piano().kenbanCollider->enabled);
        EXPECT_TRUE(piano().isClickable_Piano);
        EXPECT_TRUE(Upright());
        EXPECT_TRUE(CoverShut());
        EXPECT_FALSE(PieceShown());
        EXPECT_EQ(Count("SharedBackButton"), 0u);
    }
};

TEST_F(PianoTest, ANewGameSetsUpTheMelodyLockAndHidesThePiece) {
    StartGame();
    EXPECT_FALSE(piano().isOpenedPianoBottomCover);
    EXPECT_FALSE(piano().hasHanamiParts);
    EXPECT_EQ(lock().collectAnswer, chest_fixture::kMelody);
    EXPECT_EQ(lock().numberOfUserInputs, 10);
    EXPECT_TRUE(lock().userInputs.empty());
    ExpectAtRest();
}

TEST_F(PianoTest, AMelodyOfTheWrongLengthInTheSceneDataIsReported) {
    StartGame();
    EXPECT_TRUE(log_.ErrorTexts().empty());
    piano().answer = {5, 5, 6};
    engine::LogCapture start(logger_);
    piano().Start();
    EXPECT_EQ(start.ErrorTexts(),
              std::vector<std::string>{"Piano: the melody (field answer) has 3 notes instead of 10"});
}

TEST_F(PianoTest, TheKeyboardCloseUpHandsTheTapsToTheKeysUntilTheBackButton) {
    StartGame();
    Tap("Piano");
    engine::LogCapture into(logger_);
    Tap("Kenban");
    EXPECT_EQ(into.InfoTexts(), (std::vector<std::string>{"Piano Click", "subcamera", "Set SubCameraPosPiano_Kenban",
                                                          "Piano Clickable? False"}));
    EXPECT_FALSE(piano().kenbanCollider->enabled);
    EXPECT_FALSE(piano().isClickable_Piano);
    ASSERT_EQ(Count("SharedBackButton"), 1u);

    // A second keyboard tap (were it to arrive) is turned away.
    engine::LogCapture again(logger_);
    piano().OnKenbanClick();
    EXPECT_EQ(again.InfoTexts(), std::vector<std::string>{"Piano Clickable? False"});

    Play({0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(Effects(), (std::vector<std::string>{"piano_C", "piano_D", "piano_E", "piano_F", "piano_G", "piano_A",
                                                   "piano_B", "piano_highC"}));
    EXPECT_EQ(lock().userInputs, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    engine::LogCapture back(logger_);
    Tap("SharedBackButton");
    EXPECT_EQ(back.InfoTexts(),
              (std::vector<std::string>{"UserInputs Reset", "Piano ResetInput", "Piano Clickable? True", "subcamera",
                                        "Set SubCameraPosPiano", "Destroy"}));
    EXPECT_TRUE(lock().userInputs.empty());
    Frames(10);
    ExpectAtRest();
    EXPECT_TRUE(Effects().empty());
}

TEST_F(PianoTest, AKeyGoesDownForATenthOfASecondAndPressesOverlap) {
    StartGame();
    Tap("Piano");
    Tap("Kenban");
    EXPECT_FLOAT_EQ(KeyY(3), 0.87f);
    Tap("Key3");
    EXPECT_FLOAT_EQ(KeyY(3), 0.84f);
    Frames(2);
    Tap("Key4");
    EXPECT_FLOAT_EQ(KeyY(3), 0.84f);
    EXPECT_FLOAT_EQ(KeyY(4), 0.84f);
    Frames(2);  // 0.1 s after the first press (the tap's frame counts as the first)
    EXPECT_FLOAT_EQ(KeyY(3), 0.87f);
    EXPECT_FLOAT_EQ(KeyY(4), 0.84f);
    Frames(3);
    EXPECT_FLOAT_EQ(KeyY(4), 0.87f);
    // A key number without a note is still handed to the lock, silently.
    Effects();
    piano().OnKeyClick(9);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(lock().userInputs, (std::vector<int>{3, 4, 9}));
}

TEST_F(PianoTest, AWrongMelodyIsDroppedAndOnlyTheNotesSound) {
    StartGame();
    Tap("Piano");
    Tap("Kenban");
    Effects();
    engine::LogCapture wrong(logger_);
    Play({5, 5, 6, 5, 5, 6, 5, 6, 7, 7});  // the last note wrong
    EXPECT_EQ(Effects().size(), 10u);
    EXPECT_EQ(Lines(wrong, "UserInputs Reset"), 1);
    EXPECT_EQ(Lines(wrong, "pass"), 0);
    EXPECT_TRUE(lock().userInputs.empty());
    // The input starts afresh with the next key: the right melody now passes.
    Play(chest_fixture::kMelody);
    EXPECT_TRUE(piano().isOpenedPianoBottomCover);
}

TEST_F(PianoTest, NotesPlayedBeforeTheMelodyCountUntilAFullWrongBlockOrTheBackButton) {
    StartGame();
    Tap("Piano");
    Tap("Kenban");
    Play({0, 1, 2, 3, 4});
    // Five stray notes and the melody: the first ten notes are judged as one block and fail.
    Play(chest_fixture::kMelody);
    EXPECT_FALSE(piano().isOpenedPianoBottomCover);
    EXPECT_EQ(lock().userInputs, (std::vector<int>{6, 5, 6, 7, 6}));

    // Leaving the keyboard forgets them; on the next visit the melody passes.
    Tap("SharedBackButton");
    Tap("Kenban");
    EXPECT_TRUE(lock().userInputs.empty());
    Play(chest_fixture::kMelody);
    EXPECT_TRUE(piano().isOpenedPianoBottomCover);
}

TEST_F(PianoTest, TheMelodyTurnsThePianoOverAndOpensTheCoverAfterAPause) {
    StartGame({}, {Item::Type::MusicScore});
    ASSERT_GE(SlotOf(Item::Type::MusicScore), 0);
    Tap("Piano");
    Tap("Kenban");
    Play({5, 5, 6, 5, 5, 6, 5, 6, 7});
    Effects();
    engine::LogCapture pass(logger_);
    Tap("Key6");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"piano_B", "BoxOpen"}));
    const auto lines = pass.InfoTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "pass");
    EXPECT_EQ(Lines(pass, "Set SubCameraPosPiano"), 1);
    EXPECT_TRUE(SavedFlag(SaveManager::GimmickFlag::OpenedPianoCoverBottom));
    // The score leaves the bar (it was not even selected) and is recorded as used.
    EXPECT_EQ(SlotOf(Item::Type::MusicScore), -1);
    EXPECT_TRUE(SavedUsed(Item::Type::MusicScore));
    EXPECT_TRUE(TurnedOver());
    EXPECT_TRUE(CoverShut());
    EXPECT_FALSE(PieceShown());
    // The keyboard step's button stays; the keyboard stays off until it is pressed.
    EXPECT_EQ(Count("SharedBackButton"), 1u);
    EXPECT_FALSE(piano().kenbanCollider->enabled);

    // 0.3 s: 18 frames, the tap's frame first.
    Frames(16);
    EXPECT_TRUE(CoverShut());
    EXPECT_FALSE(PieceShown());
    Frames(1);
    EXPECT_TRUE(CoverOpen());
    EXPECT_TRUE(PieceShown());
    EXPECT_TRUE(TurnedOver());

    // Back: the cover shuts at once, the piano turns back 0.5 s (30 frames) later.
    engine::LogCapture back(logger_);
    Tap("SharedBackButton");
    EXPECT_EQ(Lines(back, "Piano ResetInput"), 0);
    EXPECT_TRUE(CoverShut());
    EXPECT_FALSE(PieceShown());
    EXPECT_TRUE(TurnedOver());
    EXPECT_TRUE(piano().kenbanCollider->enabled);
    EXPECT_TRUE(piano().isClickable_Piano);
    Frames(28);
    EXPECT_TRUE(TurnedOver());
    Frames(1);
    ExpectAtRest();
    EXPECT_TRUE(Effects().empty());
}

TEST_F(PianoTest, TheTakenPieceIsNotShownWhenTheCoverOpensAgain) {
    StartGame({SaveManager::GimmickFlag::OpenedPianoCoverBottom});
    Tap("Piano");
    Tap("Kenban");
    Wait(0.3);
    ASSERT_TRUE(PieceShown());
    Tap("HanamiParts00");
    EXPECT_GE(SlotOf(Item::Type::HanamiParts00), 0);
    Tap("SharedBackButton");
    Wait(0.5);
    Tap("Kenban");
    Wait(0.3);
    EXPECT_TRUE(CoverOpen());
    EXPECT_FALSE(PieceShown());
    EXPECT_TRUE(piano().hasHanamiParts);

    // Nor after a restart.
    StartGame({SaveManager::GimmickFlag::OpenedPianoCoverBottom}, {Item::Type::HanamiParts00});
    EXPECT_TRUE(piano().hasHanamiParts);
    Tap("Piano");
    Tap("Kenban");
    Wait(0.3);
    EXPECT_TRUE(CoverOpen());
    EXPECT_FALSE(PieceShown());
}

TEST_F(PianoTest, AfterARestartTheKeyboardTurnsThePianoOverWithoutMovingTheCamera) {
    StartGame({SaveManager::GimmickFlag::OpenedPianoCoverBottom});
    EXPECT_TRUE(piano().isOpenedPianoBottomCover);
    EXPECT_TRUE(lock().collectAnswer.empty());  // a solved lock gets no answer
    ExpectAtRest();
    Tap("Piano");
    engine::LogCapture over(logger_);
    Tap("Kenban");
    EXPECT_EQ(over.InfoTexts(), (std::vector<std::string>{"Piano Click", "Piano Clickable? False"}));
    EXPECT_TRUE(TurnedOver());
    EXPECT_TRUE(piano().kenbanCollider->enabled);  // in place: the keyboard's target stays on
    ASSERT_EQ(Count("SharedBackButton"), 1u);

    // Its taps are turned away until the back button.
    engine::LogCapture again(logger_);
    Tap("Kenban");
    EXPECT_EQ(again.InfoTexts(), std::vector<std::string>{"Piano Clickable? False"});
    EXPECT_EQ(Count("SharedBackButton"), 1u);
    Wait(0.3);
    EXPECT_TRUE(CoverOpen());
    EXPECT_TRUE(PieceShown());
    Tap("SharedBackButton");
    Wait(0.5);
    ExpectAtRest();
}

TEST_F(PianoTest, ABackWithinTheCoversPauseShutsTheCoverForGood) {
    StartGame({SaveManager::GimmickFlag::OpenedPianoCoverBottom});
    Tap("Piano");
    Tap("Kenban");  // turned over; the cover opens 0.3 s after this frame's start
    Frames(5);
    Tap("SharedBackButton");  // the pending opening first, then the cover shuts; the turn back is due 0.5 s later
    EXPECT_TRUE(CoverShut());
    EXPECT_FALSE(PieceShown());
    EXPECT_TRUE(TurnedOver());
    Frames(12);
    EXPECT_TRUE(CoverShut());
    Frames(18);
    EXPECT_TRUE(Upright());
    EXPECT_TRUE(CoverShut());
    EXPECT_FALSE(PieceShown());
    ExpectAtRest();
}

TEST_F(PianoTest, TurningItOverAgainBeforeItHasTurnedBackKeepsItTurnedOver) {
    StartGame({SaveManager::GimmickFlag::OpenedPianoCoverBottom});
    Tap("Piano");
    Tap("Kenban");
    Wait(0.5);
    Tap("SharedBackButton");  // the turn back is due 0.5 s later
    Frames(10);
    Tap("Kenban");
    Wait(1.0);
    EXPECT_TRUE(TurnedOver());
    EXPECT_TRUE(CoverOpen());
    Tap("SharedBackButton");
    Wait(0.5);
    ExpectAtRest();
}

}  // namespace
}  // namespace game::testing
