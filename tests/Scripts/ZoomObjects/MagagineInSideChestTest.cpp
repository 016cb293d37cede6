// The magazine on the side chest: looked at closed in its own close-up, opened by a second
// tap, closed again by the shared back button; the chest and the puzzle box ignore taps
// meanwhile. Nothing of it is saved.

#include <gtest/gtest.h>

#include "Scripts/Gimmicks/PuzzleBox.h"
#include "Scripts/ZoomObjects/MagagineInSideChest.h"
#include "Scripts/ZoomObjects/SideChest.h"
#include "tests/Scripts/ZoomObjects/ChestPictureAndPianoFixture.h"

namespace game::testing {
namespace {

// Taps the magazine through closed, looked at and opened, and checks its two models, its flags and
// the exact log lines and sounds of each step. The magazine, the chest and the puzzle box each
// have a click switch; a close-up turns the others off, and the shared back button turns them on
// again. Most tests end by comparing everything with the idle state. The chest is tapped first,
// since the magazine is reached from its view.
class MagagineInSideChestTest : public ChestPictureAndPianoTest {
protected:
    MagagineInSideChest& magagine() { return Get<MagagineInSideChest>("Magagine"); }
    SideChest& chest() { return Get<SideChest>("SideChest"); }
    PuzzleBox& box() { return Get<PuzzleBox>("PuzzleBox"); }

    // The state at the start of a game and after every way out of the close-up. After a back press
    // a frame has to run before this is called, because it also expects the button to be gone.
    void ExpectClosedAndIdle() {
        EXPECT_FALSE(Object("Magagine/Open").activeSelf());
        EXPECT_TRUE(Object("Magagine/Closed").activeSelf());
        EXPECT_FALSE(magagine().isZoomedIn);
        EXPECT_TRUE(magagine().isClickable_Magagine);
        EXPECT_TRUE(chest().isClickable_SideChest);
        EXPECT_TRUE(box().isClickable_puzzleBox);
        EXPECT_EQ(Count("SharedBackButton"), 0u);
    }
};

TEST_F(MagagineInSideChestTest, TheFirstTapLooksAtItTheSecondOpensItAndTheBackButtonClosesIt) {
    StartGame();
    ExpectClosedAndIdle();
    Tap("SideChest");

    // A capture is opened just before each tap and read right after it, so its list holds the
    // lines of that tap alone. The whole list is compared, so an extra line or a changed order
    // fails too.
    engine::LogCapture first(logger_);
    Tap("Magagine");
    // The first line matches isZoomedIn as it stood before the tap: False here, True at the second
    // tap, and False again once the magazine is open.
    EXPECT_EQ(first.InfoTexts(),
              (std::vector<std::string>{"False", "subcamera", "Set SubCameraPosSideChest_Magagine",
                                        "SideChest Clickable? False", "PuzzleBox Clickable? False"}));
    EXPECT_TRUE(magagine().isZoomedIn);
    EXPECT_FALSE(chest().isClickable_SideChest);
    EXPECT_FALSE(box().isClickable_puzzleBox);
    EXPECT_TRUE(Object("Magagine/Closed").activeSelf());
    ASSERT_EQ(Count("SharedBackButton"), 1u);
    EXPECT_TRUE(Effects().empty());

    engine::LogCapture second(logger_);
    Tap("Magagine");
    EXPECT_EQ(second.InfoTexts(), (std::vector<std::string>{"True", "Magagine Clickable? False"}));
    EXPECT_EQ(Effects(), std::vector<std::string>{"BookOpen"});
    EXPECT_TRUE(Object("Magagine/Open").activeSelf());
    EXPECT_FALSE(Object("Magagine/Closed").activeSelf());
    // The flag marks only the step between the first and the second tap. It is false again while
    // the open magazine is still in view, so it does not tell whether the close-up is on.
    EXPECT_FALSE(magagine().isZoomedIn);

    // An open magazine takes no more taps until the back button.
    engine::LogCapture third(logger_);
    Tap("Magagine");
    EXPECT_EQ(third.InfoTexts(), (std::vector<std::string>{"False", "Magagine Clickable? False"}));
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(Object("Magagine/Open").activeSelf());

    engine::LogCapture back(logger_);
    Tap("SharedBackButton");
    EXPECT_EQ(Effects(), std::vector<std::string>{"BookClose"});
    // All three switches are back on before the camera returns to the chest, and the button goes
    // last.
    EXPECT_EQ(back.InfoTexts(), (std::vector<std::string>{"Magagine Clickable? True", "SideChest Clickable? True",
                                                          "PuzzleBox Clickable? True", "subcamera",
                                                          "Set SubCameraPosSideChest", "Destroy"}));
    Frames(1);
    ExpectClosedAndIdle();

    // A new visit starts with the closed magazine again.
    Tap("Magagine");
    EXPECT_TRUE(magagine().isZoomedIn);
    EXPECT_FALSE(Object("Magagine/Open").activeSelf());
}

// The closing sound belongs to a magazine that was opened; leaving after the first tap has nothing
// to shut.
TEST_F(MagagineInSideChestTest, BackingOutWithoutOpeningItPlaysNoSound) {
    StartGame();
    Tap("SideChest");
    Tap("Magagine");
    Tap("SharedBackButton");
    EXPECT_TRUE(Effects().empty());
    Frames(1);
    ExpectClosedAndIdle();
}

// The switch is set by hand here, with no close-up involved, so the checks show the gate by
// itself.
TEST_F(MagagineInSideChestTest, ItsSwitchesGateItAndSayHowTheyLeftIt) {
    StartGame();
    engine::LogCapture off(logger_);
    magagine().DisableClickManagine();
    EXPECT_EQ(off.InfoTexts(), std::vector<std::string>{"Magagine Clickable? False"});
    Tap("SideChest");
    engine::LogCapture ignored(logger_);
    Tap("Magagine");
    // A tap that is turned away still logs, first the zoom flag and then the switch that stopped
    // it.
    EXPECT_EQ(ignored.InfoTexts(), (std::vector<std::string>{"False", "Magagine Clickable? False"}));
    EXPECT_FALSE(magagine().isZoomedIn);
    EXPECT_EQ(Count("SharedBackButton"), 0u);
    // The refused tap must not switch off the chest either, since with no back button on show
    // nothing would turn it on again.
    EXPECT_TRUE(chest().isClickable_SideChest);

    engine::LogCapture on(logger_);
    magagine().EnableClickMagagine();
    EXPECT_EQ(on.InfoTexts(), std::vector<std::string>{"Magagine Clickable? True"});
    Tap("Magagine");
    EXPECT_TRUE(magagine().isZoomedIn);
}

// The block also works the other way round: entering the box's close-up switches the magazine off,
// and leaving it switches the magazine on.
TEST_F(MagagineInSideChestTest, ThePuzzleBoxCloseUpTurnsAwayTapsOnTheMagazine) {
    StartGame();
    Tap("SideChest");
    Tap("PuzzleBox");
    EXPECT_FALSE(magagine().isClickable_Magagine);
    // The handler is called directly, as a tap could not reach the magazine from here. That leaves
    // the switch as the only thing to stop it.
    magagine().OnMagagineClick();  // out of view from the box's close-up
    EXPECT_FALSE(magagine().isZoomedIn);
    EXPECT_EQ(Count("SharedBackButton"), 1u);  // only the box's
    Tap("SharedBackButton");
    Frames(1);
    ExpectClosedAndIdle();
}

TEST_F(MagagineInSideChestTest, AnOpenMagazineIsClosedAgainAfterARestart) {
    StartGame();
    Tap("SideChest");
    Tap("Magagine");
    Tap("Magagine");
    // Makes sure the magazine really is open before the restart; otherwise finding it closed
    // afterwards would prove nothing.
    ASSERT_TRUE(Object("Magagine/Open").activeSelf());
    // Starting the game a second time stands for the restart, and the open magazine must leave no
    // trace in it.
    StartGame();
    ExpectClosedAndIdle();
}

}  // namespace
}  // namespace game::testing
