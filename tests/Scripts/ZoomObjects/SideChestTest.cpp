// The side chest: its drawer locked by a three-digit code, opened with one of the chest's own
// back buttons, the key inside, and the drawer, magazine and puzzle box keeping each other
// untappable while one is in use.

#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Gimmicks/DialNumberChanger.h"
#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "Scripts/Gimmicks/PuzzleBox.h"
#include "Scripts/ZoomObjects/MagagineInSideChest.h"
#include "Scripts/ZoomObjects/SideChest.h"
#include "tests/Scripts/ZoomObjects/ChestPictureAndPianoFixture.h"

namespace game::testing {
namespace {

using chest_fixture::Near;

// Both are local positions of SideChest/Drawer, so they hold wherever the chest stands. The drawer
// travels 0.2 along its own z axis, and the slide test below uses that 0.2 as the upper limit for
// what is drawn on the way.
const glm::vec3 kDrawerShut{0.0f, 0.0f, 0.0f};
const glm::vec3 kDrawerOut{0.0f, 0.0f, 0.2f};

// The accessors look their component up on each call instead of keeping a reference, so a test
// that starts the game a second time, as the one for the taken key does, holds nothing over from
// the first run.
class SideChestTest : public ChestPictureAndPianoTest {
protected:
    SideChest& chest() { return Get<SideChest>("SideChest"); }
    MagagineInSideChest& magagine() { return Get<MagagineInSideChest>("Magagine"); }
    PuzzleBox& box() { return Get<PuzzleBox>("PuzzleBox"); }
    int Dial(int i) { return Get<DialNumberChanger>("Lock/Dial" + std::to_string(i)).number; }

    // Turns the dials from where they are to the digits.
    void DialIn(const std::vector<int>& digits) {
        // Reads the dial again after each tap, so it works from whatever number the dial shows. It
        // ends only when the digit comes up: a digit the dial cannot show would loop for good. It
        // needs at least three digits, and the dials must be in reach, so the tests call IntoLock
        // first.
        for (int i = 0; i < 3; ++i)
            while (Dial(i) != digits[static_cast<std::size_t>(i)]) Tap("Dial" + std::to_string(i));
    }
    // From the room view into the lock view.
    void IntoLock() {
        // Two taps, because the drawer front is reached from the chest's close-up. They end in the
        // lock view only while the lock is unsolved; with the solved flag in the save the second
        // tap opens the drawer instead.
        Tap("SideChest");
        Tap("DrawerFront");
    }
    // The state each way out has to restore: both tap targets on, all three clickable flags set,
    // the drawer shut and neither back button left behind. The key's visibility is not covered, so
    // tests check it separately. The checks are EXPECTs, so one wrong flag does not hide the
    // others.
    void ExpectAtRest() {
        EXPECT_TRUE(chest().drawerCollider->enabled);
        EXPECT_TRUE(chest().magagineCollider->enabled);
        EXPECT_TRUE(chest().isClickable_SideChest);
        EXPECT_TRUE(magagine().isClickable_Magagine);
        EXPECT_TRUE(box().isClickable_puzzleBox);
        EXPECT_FALSE(chest().isOpenedDrawer);
        EXPECT_THAT(LocalPosition("SideChest/Drawer"), Near(kDrawerShut));
        EXPECT_EQ(Count("KeyBackButton") + Count("DrawerBackButton"), 0u);
    }
};

TEST_F(SideChestTest, ANewGameHasTheDrawerLockedAndShutWithTheKeyHidden) {
    StartGame();
    EXPECT_FALSE(chest().isOpenedSideChestDrawerKey);
    // The panel compares against its own copy of the code, which has to be there from the start.
    // In a game with the lock already solved it is empty instead.
    EXPECT_EQ(Get<PassNumberPanel>("Lock").collectAnswer, chest_fixture::kDrawerCode);
    EXPECT_FALSE(Object("SideChest/Drawer/KeyJubako").activeSelf());
    EXPECT_FALSE(Object("SideChest/Cube01").activeSelf());
    EXPECT_FALSE(Object("SideChest/Cube02").activeSelf());
    ExpectAtRest();

    // The chest's own close-up changes nothing and has no back button of its own.
    engine::LogCapture zoom(logger_);
    Tap("SideChest");
    EXPECT_EQ(Lines(zoom, "Set SubCameraPosSideChest"), 1);
    ExpectAtRest();
    // SharedBackButton belongs to the close-ups of the magazine and the puzzle box; from the
    // chest's own close-up the way back is the arrow.
    EXPECT_EQ(Count("SharedBackButton"), 0u);
    Tap("BackArrow");
    ExpectAtRest();
}

TEST_F(SideChestTest, ACodeThatDoesNotFitTheDialsInTheSceneDataIsReported) {
    StartGame();
    // The scene's own code fits, so the error captured below can come only from the changed field.
    EXPECT_TRUE(log_.ErrorTexts().empty());
    chest().answer = {7, 0};
    engine::LogCapture start(logger_);
    // Start is run a second time by hand, with a capture opened just before it, so the list holds
    // this run's errors alone: two digits against three dials give exactly one.
    chest().Start();
    EXPECT_EQ(start.ErrorTexts(),
              std::vector<std::string>{"SideChest: the code (field answer) has 2 digits for the panel's 3 dials"});
}

TEST_F(SideChestTest, TheLockViewSwitchesOffTheMagazineAndThePuzzleBoxUntilItsBackButton) {
    StartGame();
    Tap("SideChest");
    // Opened after the tap on the chest, so that the first camera move stays out of the list. The
    // whole list is compared, which fixes the order too: the camera goes first, then the magazine
    // and the puzzle box are switched off.
    engine::LogCapture into(logger_);
    Tap("DrawerFront");
    EXPECT_EQ(into.InfoTexts(), (std::vector<std::string>{"subcamera", "Set SubCameraPosSideChest_DrawerKey",
                                                          "Magagine Clickable? False", "PuzzleBox Clickable? False"}));
    // Two separate guards: a disabled collider keeps a tap from arriving, while a cleared
    // clickable flag makes the handler turn away a call that arrives all the same. Both have to be
    // given back on the way out.
    EXPECT_FALSE(chest().drawerCollider->enabled);
    EXPECT_FALSE(chest().magagineCollider->enabled);
    EXPECT_FALSE(chest().isClickable_SideChest);
    EXPECT_FALSE(magagine().isClickable_Magagine);
    EXPECT_FALSE(box().isClickable_puzzleBox);
    ASSERT_EQ(Count("KeyBackButton"), 1u);
    EXPECT_EQ(Count("DrawerBackButton"), 0u);
    EXPECT_TRUE(chest().subCameraBackButtonObj_Key);
    EXPECT_TRUE(CanTap("KeyBackButton"));  // over the back arrow

    engine::LogCapture back(logger_);
    Tap("KeyBackButton");
    EXPECT_EQ(back.InfoTexts(), (std::vector<std::string>{"subcamera", "Set SubCameraPosSideChest",
                                                          "Magagine Clickable? True", "PuzzleBox Clickable? True"}));
    EXPECT_TRUE(Effects().empty());  // the drawer never came out, so no closing sound
    EXPECT_FALSE(chest().subCameraBackButtonObj_Key);
    ExpectAtRest();
    // And the drawer takes taps again.
    Tap("DrawerFront");
    // The flag was true at rest, so finding it false shows that the tap was accepted a second
    // time.
    EXPECT_FALSE(chest().isClickable_SideChest);
}

TEST_F(SideChestTest, AWrongCodePlaysTheButtonAndLeavesTheDialsAsTheyAre) {
    StartGame();
    IntoLock();
    DialIn({7, 0, 4});  // all but the last digit
    // Reading the effects also empties the list. This call throws away whatever the dial taps
    // played, so the next one holds the sound of Enter alone.
    Effects();
    engine::LogCapture enter(logger_);
    Tap("Enter");
    EXPECT_EQ(Effects(), std::vector<std::string>{"Button04"});
    // Longer than the 0.6 s between a right code and the opening, so a drawer that opened late
    // would be noticed here.
    Wait(1.0);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(Lines(enter, "Open"), 0);
    EXPECT_EQ(Lines(enter, "Set SubCameraPosSideChest"), 0);
    EXPECT_EQ((std::vector<int>{Dial(0), Dial(1), Dial(2)}), (std::vector<int>{7, 0, 4}));
    EXPECT_FALSE(chest().isOpenedSideChestDrawerKey);
    EXPECT_FALSE(SavedFlag(SaveManager::GimmickFlag::OpenedSideChestDrawer));
    EXPECT_THAT(LocalPosition("SideChest/Drawer"), Near(kDrawerShut));
}

TEST_F(SideChestTest, TheRightCodeOpensTheDrawerAfterAPauseAndTheLockViewButtonClosesIt) {
    StartGame();
    IntoLock();
    DialIn(chest_fixture::kDrawerCode);
    Effects();
    engine::LogCapture enter(logger_);
    Tap("Enter");
    EXPECT_EQ(Effects(), std::vector<std::string>{"Button04"});
    EXPECT_EQ(Lines(enter, "Set SubCameraPosSideChest"), 1);
    // The flag is saved with the press itself, before the drawer has moved, so the solved lock
    // does not depend on the pause running to its end.
    EXPECT_TRUE(SavedFlag(SaveManager::GimmickFlag::OpenedSideChestDrawer));
    EXPECT_TRUE(chest().isOpenedSideChestDrawerKey);

    // The drawer slides out 0.6 s after the code: 36 frames at 60 fps, the tap's frame first.
    Frames(34);
    // The tap's own frame and these 34 make 35 frames, about 0.58 s, so the drawer must still be
    // shut. The single frame that follows is the 36th, at 0.6 s.
    EXPECT_THAT(LocalPosition("SideChest/Drawer"), Near(kDrawerShut));
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));
    EXPECT_EQ(Lines(enter, "Open"), 0);
    Frames(1);
    EXPECT_THAT(LocalPosition("SideChest/Drawer"), Near(kDrawerOut));
    EXPECT_TRUE(Shown("SideChest/Drawer/KeyJubako"));
    EXPECT_TRUE(chest().isOpenedDrawer);
    EXPECT_EQ(Lines(enter, "Open"), 1);
    EXPECT_EQ(Effects(), std::vector<std::string>{"DrawerOpen"});

    // The lock view's button stays the way back; the drawer and its neighbours stay off.
    EXPECT_EQ(Count("KeyBackButton"), 1u);
    EXPECT_EQ(Count("DrawerBackButton"), 0u);
    EXPECT_FALSE(chest().drawerCollider->enabled);
    EXPECT_FALSE(magagine().isClickable_Magagine);
    EXPECT_FALSE(box().isClickable_puzzleBox);

    engine::LogCapture back(logger_);
    Tap("KeyBackButton");
    // Compared with backing out of an unsolved lock, the one additional line is "Close", after the
    // camera has moved and before the neighbours take taps again.
    EXPECT_EQ(back.InfoTexts(), (std::vector<std::string>{"subcamera", "Set SubCameraPosSideChest", "Close",
                                                          "Magagine Clickable? True", "PuzzleBox Clickable? True"}));
    EXPECT_EQ(Effects(), std::vector<std::string>{"DrawerClose"});
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));
    ExpectAtRest();
}

TEST_F(SideChestTest, ASolvedLockComesBackAfterARestartAndTheDrawerOpensAtOnce) {
    StartGame({SaveManager::GimmickFlag::OpenedSideChestDrawer});
    EXPECT_TRUE(chest().isOpenedSideChestDrawerKey);
    EXPECT_TRUE(Get<PassNumberPanel>("Lock").collectAnswer.empty());  // no answer: the lock never matches
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));
    ExpectAtRest();

    Tap("SideChest");
    engine::LogCapture open(logger_);
    Tap("DrawerFront");
    EXPECT_EQ(Lines(open, "Set SubCameraPosSideChest_DrawerKey"), 0);  // in place
    // The button tells which route was taken: KeyBackButton for the lock view, DrawerBackButton
    // for a drawer opened straight from the chest's close-up. This is an ASSERT because the test
    // goes on to tap it.
    ASSERT_EQ(Count("DrawerBackButton"), 1u);
    EXPECT_EQ(Count("KeyBackButton"), 0u);
    EXPECT_FALSE(chest().drawerCollider->enabled);
    EXPECT_FALSE(chest().magagineCollider->enabled);
    EXPECT_FALSE(magagine().isClickable_Magagine);
    EXPECT_FALSE(box().isClickable_puzzleBox);
    Frames(1);  // a zero wait ends in the next frame
    EXPECT_THAT(LocalPosition("SideChest/Drawer"), Near(kDrawerOut));
    EXPECT_TRUE(Shown("SideChest/Drawer/KeyJubako"));
    EXPECT_EQ(Effects(), std::vector<std::string>{"DrawerOpen"});

    Tap("DrawerBackButton");
    EXPECT_EQ(Effects(), std::vector<std::string>{"DrawerClose"});
    EXPECT_FALSE(chest().subCameraBackButtonObj_drawer);
    ExpectAtRest();
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));
}

TEST_F(SideChestTest, ATakenKeyIsNeverShownAgain) {
    StartGame({SaveManager::GimmickFlag::OpenedSideChestDrawer});
    Tap("SideChest");
    Tap("DrawerFront");
    // The key appears only when the drawer is out, one frame after the tap, so it cannot be picked
    // up earlier.
    Frames(1);
    Tap("KeyJubako");
    EXPECT_GE(SlotOf(Item::Type::KeyJubako), 0);
    Tap("DrawerBackButton");
    Tap("DrawerFront");
    Frames(1);
    // Shows that the drawer really is out, so the key is absent because it was taken and not
    // because the drawer is shut.
    EXPECT_THAT(LocalPosition("SideChest/Drawer"), Near(kDrawerOut));
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));
    Tap("DrawerBackButton");
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));

    // Nor after a restart, with the key in the bar.
    StartGame({SaveManager::GimmickFlag::OpenedSideChestDrawer}, {Item::Type::KeyJubako});
    EXPECT_GE(SlotOf(Item::Type::KeyJubako), 0);
    Tap("SideChest");
    Tap("DrawerFront");
    Frames(1);
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));
}

TEST_F(SideChestTest, TheEnterButtonCannotSolveTheLockTwice) {
    StartGame();
    IntoLock();
    DialIn(chest_fixture::kDrawerCode);
    Tap("Enter");
    Effects();
    // A second press (the lock view is left at once, but a press might still reach it).
    engine::LogCapture again(logger_);
    // Calls the handler directly, since Enter's view has already been left. The press still
    // sounds, but the opening already under way must stay the only one: one "DrawerOpen" and one
    // "Open" line.
    chest().OnKeyButton();
    Wait(1.0);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Button04", "DrawerOpen"}));
    EXPECT_EQ(Lines(again, "Open"), 1);
}

TEST_F(SideChestTest, BackingOutBeforeThePauseEndsSlidesTheDrawerOutAndInAtOnce) {
    // The back tap finishes the opening first, then closes the drawer: nothing slides out later.
    StartGame();
    IntoLock();
    DialIn(chest_fixture::kDrawerCode);
    Tap("Enter");
    // Eleven of the 36 frames have passed with the tap's own, so the opening is still pending when
    // the back button is tapped.
    Frames(10);
    Effects();
    Tap("KeyBackButton");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"DrawerOpen", "DrawerClose"}));
    ExpectAtRest();
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));
    // Carries the clock past the 0.6 s mark counted from the code, where an opening left pending
    // would show itself.
    Wait(0.5);
    ExpectAtRest();
    EXPECT_TRUE(Effects().empty());
    EXPECT_FALSE(Shown("SideChest/Drawer/KeyJubako"));
}

TEST_F(SideChestTest, TheDrawerIsSeenSlidingOutInItsPauseWhileItStaysShutForTheGame) {
    StartGame();
    IntoLock();
    DialIn(chest_fixture::kDrawerCode);
    Tap("Enter");
    engine::Transform& drawer = Find("SideChest/Drawer")->transform();
    Frames(5);  // the code stays in view a moment
    EXPECT_EQ(drawer.drawnOffset(), glm::vec3(0.0f));
    Frames(15);
    // With the tap, 21 of the 36 frames have run. The drawn offset is already between 0.02 and 0.2
    // while the position the game works with is unchanged.
    const float drawnZ = drawer.drawnOffset().z;
    EXPECT_GT(drawnZ, 0.02f);
    EXPECT_LT(drawnZ, kDrawerOut.z);
    EXPECT_THAT(LocalPosition("SideChest/Drawer"), Near(kDrawerShut));  // where the game has it
    Frames(10);
    EXPECT_GT(drawer.drawnOffset().z, drawnZ);
    // 31 frames have run so far; six more pass the 36th, at which the real position jumps to the
    // end of the slide and the drawn offset has to fall to zero, or the drawer would be drawn 0.2
    // too far.
    Frames(6);
    // Arrived: the drawer itself is out, and drawn where it is.
    EXPECT_THAT(LocalPosition("SideChest/Drawer"), Near(kDrawerOut));
    EXPECT_EQ(drawer.drawnOffset(), glm::vec3(0.0f));
}

TEST_F(SideChestTest, TheSolvingDigitStaysInViewAMomentWhileTheCameraHasMovedOnForTheGame) {
    StartGame();
    IntoLock();
    DialIn(chest_fixture::kDrawerCode);
    engine::Camera& camera = *SubCameraZoomSetter::instance->subCamera;
    // A copy taken before the press, because the press moves the camera itself.
    const glm::vec3 lockView = camera.transform().position();
    Tap("Enter");
    // For the game and its taps the camera is at the chest at once; it is drawn from the lock.
    EXPECT_TRUE(SubCameraZoomSetter::instance->StandsAt(SubCameraZoomSetter::subCameraPositions::SideChest));
    EXPECT_NE(camera.transform().position(), lockView);
    Frames(10);
    EXPECT_TRUE(camera.drawnElsewhere());
    EXPECT_EQ(camera.DrawnPosition(), lockView);
    EXPECT_EQ(Find("SideChest/Drawer")->transform().drawnOffset(), glm::vec3(0.0f));  // waits for the view
    // The held view ends between the 11th and the 21st frame; the drawer's slide is seen only
    // after it.
    Frames(10);
    EXPECT_FALSE(camera.drawnElsewhere());
    EXPECT_EQ(camera.DrawnPosition(), camera.transform().position());
}

TEST_F(SideChestTest, ABackTapWhileTheEntryIsInViewDrawsTheViewItGoesTo) {
    StartGame();
    IntoLock();
    DialIn(chest_fixture::kDrawerCode);
    Tap("Enter");
    engine::Camera& camera = *SubCameraZoomSetter::instance->subCamera;
    // Without a held view at this point the checks below would pass with nothing to end, hence the
    // ASSERT.
    ASSERT_TRUE(camera.drawnElsewhere());
    Tap("KeyBackButton");
    EXPECT_FALSE(camera.drawnElsewhere());
    Wait(0.5);
    EXPECT_FALSE(camera.drawnElsewhere());
    ExpectAtRest();
}

TEST_F(SideChestTest, ABackTapMidSlideLeavesTheDrawerDrawnWhereItIs) {
    StartGame();
    IntoLock();
    DialIn(chest_fixture::kDrawerCode);
    Tap("Enter");
    Frames(20);
    // Makes sure the back tap really falls in the middle of the slide; the wait after it then runs
    // past the moment the drawer would have arrived.
    ASSERT_GT(Find("SideChest/Drawer")->transform().drawnOffset().z, 0.0f);
    Tap("KeyBackButton");
    Wait(0.5);
    EXPECT_EQ(Find("SideChest/Drawer")->transform().drawnOffset(), glm::vec3(0.0f));
    ExpectAtRest();
}

TEST_F(SideChestTest, TheMagazineAndThePuzzleBoxCloseUpsTurnAwayTapsOnTheDrawer) {
    StartGame();
    Tap("SideChest");
    Tap("Magagine");
    EXPECT_FALSE(chest().isClickable_SideChest);
    engine::LogCapture ignored(logger_);
    chest().OnDrawerClick();  // the magazine leaves the drawer's tap target on
    // The refusal is the only line logged. A handler that went ahead would also have logged the
    // camera move.
    EXPECT_EQ(ignored.InfoTexts(), std::vector<std::string>{"SideChest Clickable? False"});
    EXPECT_EQ(Count("KeyBackButton"), 0u);
    Tap("SharedBackButton");
    EXPECT_TRUE(chest().isClickable_SideChest);

    Tap("PuzzleBox");
    EXPECT_FALSE(chest().isClickable_SideChest);
    engine::LogCapture ignoredToo(logger_);
    chest().OnDrawerClick();
    EXPECT_EQ(ignoredToo.InfoTexts(), std::vector<std::string>{"SideChest Clickable? False"});
    Tap("SharedBackButton");
    ExpectAtRest();
}

TEST_F(SideChestTest, WhileTheDrawerIsInUseTheMagazineAndThePuzzleBoxIgnoreTaps) {
    StartGame({SaveManager::GimmickFlag::OpenedSideChestDrawer});
    Tap("SideChest");
    Tap("DrawerFront");
    Frames(1);
    EXPECT_FALSE(CanTap("Magagine"));  // its tap target is off
    engine::LogCapture ignored(logger_);
    // With the tap targets off a tap could not get here, so the handlers are called directly to
    // test the flags on their own. No camera line among the logged ones means neither close-up was
    // entered.
    magagine().OnMagagineClick();
    box().OnClickBox();
    EXPECT_EQ(ignored.InfoTexts(), (std::vector<std::string>{"False", "Magagine Clickable? False"}));
    EXPECT_EQ(Count("SharedBackButton"), 0u);
    Tap("DrawerBackButton");
    ExpectAtRest();
    EXPECT_TRUE(CanTap("Magagine"));
}

}  // namespace
}  // namespace game::testing
