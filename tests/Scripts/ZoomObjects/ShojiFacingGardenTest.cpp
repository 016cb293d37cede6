// The garden shoji: its petal lock, the door that opens only from the North view or in its
// own close-up, the delayed opening after the solve, and its restore.

#include <gtest/gtest.h>

#include <optional>

#include "Scripts/Feedback/LeavingPart.h"
#include "tests/Scripts/ZoomObjects/GardenAndDoorsFixture.h"

namespace game::testing::garden {
namespace {

using Type = Item::Type;

// Takes the garden shoji from locked through solved to reopened. Petals selected in the item bar
// go into six slots; once exactly slots 0, 2 and 3 are filled, a slot tap sets the
// OpenedShojiFacingGarden flag, swaps SakuraKey for SakuraKeySub and moves the camera to the door,
// whose panels go 0.2 s later. Tests that place petals load a save first, then go to the lock,
// then place. Results are read from the scene, the running SaveManager, the save file, the effects
// played and the log, which can change at different moments.
constexpr Type kPetals[] = {Type::SakuraParts00, Type::SakuraParts01, Type::SakuraParts02};

class ShojiFacingGardenTest : public GardenAndDoorsTest {
protected:
    // The petals are recorded as taken but not used, which is what puts them in the bar after the
    // load. Key00 comes along as an item that is not a petal.
    void LoadWithPetals(std::initializer_list<Flag> solved = {}) {
        WriteSave(Record({Type::Key00, Type::SakuraParts00, Type::SakuraParts01, Type::SakuraParts02}, solved));
        Load();
    }
    std::string Petal(int slot) { return fmt::format("SakuraKey/PetalSlot{0}/Hanabira{0}", slot); }
    // Index i of the result is slot i, the same order as the answer in collectAnswer.
    std::vector<bool> FilledSlots() {
        std::vector<bool> filled;
        for (int i = 0; i < 6; ++i) filled.push_back(At(Petal(i)).activeSelf());
        return filled;
    }
    // Needs the North room view and a locked door, since a solved door opens on this tap instead.
    // A failed ASSERT leaves only this helper; the calling test runs on.
    void ToLock() {
        Tap("ShojiInnerLeft");
        ASSERT_EQ(CloseUp(), Pos::ShojiFacingGarden_Key);
    }
    // A placed petal leaves the bar and clears the selection, so each placement needs its own
    // Select.
    void Place(Type petal, int slot) {
        Select(petal);
        Tap(fmt::format("PetalSlot{}", slot));
    }
    // The record expected right after solving: the flag set and all three petals used, while Key00
    // is only taken.
    SaveData Solved() {
        SaveData data = Record({Type::Key00, Type::SakuraParts00, Type::SakuraParts01, Type::SakuraParts02},
                               {Flag::OpenedShojiFacingGarden});
        for (Type petal : kPetals) data.usedItems[static_cast<std::size_t>(petal)] = true;
        return data;
    }
};

TEST_F(ShojiFacingGardenTest, StartsLockedWithEmptySlotsAndTheAnswerTakenFromTheLevelData) {
    LoadWithPetals();
    EXPECT_EQ(FilledSlots(), std::vector<bool>(6, false));
    EXPECT_TRUE(Shown("SakuraKey"));
    EXPECT_FALSE(Shown("SakuraKeySub"));
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));
    EXPECT_FALSE(shoji().isOpenedFusuma);
    // The three true entries, slots 0, 2 and 3, match the three petals in number, so a solved lock
    // leaves none over.
    EXPECT_EQ(shoji().collectAnswer, (std::array<bool, 6>{true, false, true, true, false, false}));
    for (Type petal : kPetals) EXPECT_TRUE(InItemBar(petal));
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(ShojiFacingGardenTest, FromTheNorthViewTheLockedDoorOnlyShowsTheLock) {
    LoadWithPetals();
    const std::size_t mark = LogMark();
    Tap("ShojiInnerLeft");
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden_Key);
    // The lock's viewpoint brings no back button of its own, unlike the door's, which gets
    // SharedBackButton.
    EXPECT_TRUE(BackButtons().empty());
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));
    const std::vector<std::string> lines = LinesSince(mark);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "メインカメラの角度は: 0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "サブカメラの位置は0 5 -50"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ShojiKey Clicked"), lines.end());
    // The lock is left with the room's back arrow.
    Tap("BackArrow");
    EXPECT_EQ(CloseUp(), std::nullopt);
}

TEST_F(ShojiFacingGardenTest, FromTheOtherWallsATapDoesNothingWhateverTheLockState) {
    for (bool solved : {false, true}) {
        SCOPED_TRACE(solved ? "solved" : "locked");
        // Each pass loads afresh, which also puts the view back to North before the turns are
        // counted.
        if (solved)
            LoadWithPetals({Flag::OpenedShojiFacingGarden});
        else
            LoadWithPetals();
        for (int turns = 1; turns <= 3; ++turns) {
            Tap("RightArrow");  // East, South, West
            const std::size_t mark = LogMark();
            // Calling the handler directly keeps the result independent of whether a tap could
            // reach the door from this wall.
            shoji().OnShojiKeyClick();
            // Longer than the 11 frames the opening takes after a solve, so a delayed reaction
            // would show up too.
            Frames(15);
            EXPECT_EQ(CloseUp(), std::nullopt) << turns;
            EXPECT_TRUE(BackButtons().empty());
            EXPECT_TRUE(Effects().empty());
            EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));
            EXPECT_FALSE(LoggedSince(mark, "ShojiKey Clicked"));
            EXPECT_FALSE(LoggedSince(mark, "Shoji Clicked and Open"));
        }
    }
}

TEST_F(ShojiFacingGardenTest, AwayFromTheRoomViewAndTheDoorsViewpointATapDoesNothing) {
    LoadWithPetals({Flag::OpenedShojiFacingGarden});
    // The camera is moved straight to the garden without passing the door, so no back button
    // exists beforehand. The handler then logs the angle -1, where the North view gives 0.
    SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::Garden);
    const std::size_t mark = LogMark();
    shoji().OnShojiKeyClick();
    Frames(15);
    EXPECT_TRUE(LoggedSince(mark, "メインカメラの角度は: -1"));
    EXPECT_EQ(CloseUp(), Pos::Garden);
    EXPECT_TRUE(BackButtons().empty());
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));
}

TEST_F(ShojiFacingGardenTest, APlacedPetalFillsItsSlotLeavesTheBarAndIsNotRecordedAsUsed) {
    LoadWithPetals();
    ToLock();
    Place(Type::SakuraParts01, 2);
    EXPECT_EQ(FilledSlots(), (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_EQ(Effects(), std::vector<std::string>{"Button03"});
    EXPECT_FALSE(InItemBar(Type::SakuraParts01));
    EXPECT_EQ(Selected(), std::nullopt);
    // The file still equals the starting record: a petal in a slot is not saved as used before the
    // lock is solved, which is why a restart can give it back.
    EXPECT_EQ(ReadDataFile("SaveData.json"),
              SaveDataToJson(Record({Type::Key00, Type::SakuraParts00, Type::SakuraParts01, Type::SakuraParts02})));
}

TEST_F(ShojiFacingGardenTest, WithoutAPetalSelectedNothingIsPlacedButThePatternIsStillChecked) {
    LoadWithPetals();
    ToLock();
    // Both taps still run the pattern check, but with all six slots empty it does not match and
    // the flag stays unset.
    Tap("PetalSlot1");  // nothing selected
    Select(Type::Key00);
    Tap("PetalSlot1");  // not a petal
    EXPECT_EQ(FilledSlots(), std::vector<bool>(6, false));
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(InItemBar(Type::Key00));
    EXPECT_FALSE(SaveManager::instance->GetGimmickFlag(Flag::OpenedShojiFacingGarden));

    // With the pattern already standing, a tap with nothing in hand solves the lock.
    for (int slot : {0, 2, 3}) At(Petal(slot)).SetActive(true);
    Tap("Slot9");  // an empty slot: drops the selection
    ASSERT_EQ(Selected(), std::nullopt);
    // Slot 5 is outside the pattern and stays empty, so the check must look at all the slots and
    // not just the tapped one. No petal is placed, hence no Button03.
    Tap("PetalSlot5");
    EXPECT_TRUE(SaveManager::instance->GetGimmickFlag(Flag::OpenedShojiFacingGarden));
    EXPECT_EQ(Effects(), std::vector<std::string>{"OpenShojiKey"});
}

TEST_F(ShojiFacingGardenTest, APetalOnAFilledSlotIsKeptSelectedSoTheLockCanStillBeSolved) {
    LoadWithPetals();
    ToLock();
    Place(Type::SakuraParts00, 0);
    audio_.ClearPlayed();

    Select(Type::SakuraParts01);
    Tap("PetalSlot0");
    EXPECT_EQ(FilledSlots(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(InItemBar(Type::SakuraParts01));
    // There are only three petals for three slots, so one lost to a filled slot would leave the
    // lock unsolvable until a reload.
    EXPECT_EQ(Selected(), Type::SakuraParts01);

    // The same selection goes into a free slot with the next tap.
    Tap("PetalSlot2");
    Place(Type::SakuraParts02, 3);
    // The first petal's Button03 was cleared above; these are the two later placements, then the
    // solve.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Button03", "Button03", "OpenShojiKey"}));
    EXPECT_TRUE(SaveManager::instance->GetGimmickFlag(Flag::OpenedShojiFacingGarden));
}

TEST_F(ShojiFacingGardenTest, AFilledSlotOutsideThePatternBlocksTheLockUntilARestartGivesThePetalsBack) {
    LoadWithPetals();
    ToLock();
    Place(Type::SakuraParts00, 0);
    Place(Type::SakuraParts01, 1);
    // Slots 0, 1 and 2 are now filled: slot 1 should be empty and slot 3 is missing, with no petal
    // left in the bar to go on with.
    Place(Type::SakuraParts02, 2);
    EXPECT_FALSE(SaveManager::instance->GetGimmickFlag(Flag::OpenedShojiFacingGarden));
    EXPECT_TRUE(Shown("SakuraKey"));
    for (Type petal : kPetals) EXPECT_FALSE(InItemBar(petal));

    // Loads the unchanged save file again, without a new WriteSave, so it tests what the game
    // itself left there.
    Load();
    EXPECT_EQ(FilledSlots(), std::vector<bool>(6, false));
    for (Type petal : kPetals) EXPECT_TRUE(InItemBar(petal));
    ToLock();
    // The same petals go to the same slots in another order, which must not matter.
    Place(Type::SakuraParts02, 3);
    Place(Type::SakuraParts00, 0);
    Place(Type::SakuraParts01, 2);
    EXPECT_TRUE(SaveManager::instance->GetGimmickFlag(Flag::OpenedShojiFacingGarden));
}

TEST_F(ShojiFacingGardenTest, SolvingSavesEverythingAtOnceAndOpensTheDoorAFifthOfASecondLater) {
    LoadWithPetals();
    ToLock();
    Place(Type::SakuraParts00, 0);
    Place(Type::SakuraParts01, 2);
    audio_.ClearPlayed();
    Place(Type::SakuraParts02, 3);

    // Compared before any further frames run: the flag and the used marks are in the file while
    // the door is still shut, so quitting during the delay would not lose the solve.
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(Solved()));
    EXPECT_FALSE(Shown("SakuraKey"));
    EXPECT_TRUE(Shown("SakuraKeySub"));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Button03", "OpenShojiKey"}));
    // Already in the door's close-up with its back button, the door still shut.
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));

    // A tap's handler runs on the clock of the frame before its own (RoutineScheduler.h), so
    // 0.2 s later is the 11th frame after the tap's.
    Frames(10);
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));
    // Checking just before and just after this frame catches a delay that is one frame too short
    // or too long.
    Frames(1);
    EXPECT_FALSE(Shown("Shoji/ShojiInnerLeft"));
    EXPECT_FALSE(Shown("Shoji/ShojiInnerRight"));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Button03", "OpenShojiKey", "ShojiOpen"}));
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden);

    // The solved lock is out of reach: it cannot be solved a second time.
    SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::ShojiFacingGarden_Key);
    EXPECT_FALSE(Reachable("PetalSlot4"));
}

TEST_F(ShojiFacingGardenTest, TheTakenPanelsAreSeenSlidingApartAfterTheirPause) {
    LoadWithPetals();
    ToLock();
    Place(Type::SakuraParts00, 0);
    Place(Type::SakuraParts01, 2);
    Place(Type::SakuraParts02, 3);
    // The pattern the last petal completed stays in view while the view is drawn from the lock.
    EXPECT_FALSE(Shown("SakuraKey"));
    // The real object is hidden at once; a separate one, with " (leaving)" added to its name, is
    // what stays in view for a while.
    EXPECT_NE(scene().FindByPath("SakuraKey (leaving)"), nullptr);
    Wait(0.2);
    EXPECT_EQ(scene().FindByPath("SakuraKey (leaving)"), nullptr);
    ASSERT_FALSE(Shown("Shoji/ShojiInnerLeft"));
    const auto slid = [this](const char* path) {
        const engine::GameObject* standIn = scene().FindByPath(path);
        return standIn ? std::optional<float>(standIn->GetComponent<LeavingPart>()->DrawnOffset().x) : std::nullopt;
    };
    Wait(0.3);
    ASSERT_TRUE(slid("Shoji/ShojiInnerLeft (leaving)"));
    ASSERT_TRUE(slid("Shoji/ShojiInnerRight (leaving)"));
    EXPECT_LT(*slid("Shoji/ShojiInnerLeft (leaving)"), -0.5f);  // away from the middle
    EXPECT_GT(*slid("Shoji/ShojiInnerRight (leaving)"), 0.5f);
    Wait(0.4);
    EXPECT_FALSE(slid("Shoji/ShojiInnerLeft (leaving)"));
    EXPECT_FALSE(slid("Shoji/ShojiInnerRight (leaving)"));
}

TEST_F(ShojiFacingGardenTest, ADoorTapBeforeThePanelsGoMakesNoSecondBackButton) {
    LoadWithPetals();
    ToLock();
    Place(Type::SakuraParts00, 0);
    Place(Type::SakuraParts01, 2);
    Place(Type::SakuraParts02, 3);
    ASSERT_TRUE(Shown("Shoji/ShojiInnerLeft"));
    Tap("ShojiInnerLeft");
    // Runs past the 11th frame, so both the tap's opening and the delayed one have had their turn
    // by the time the buttons are counted.
    Frames(12);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});

    Tap("SharedBackButton");
    EXPECT_TRUE(BackButtons().empty());
    Tap("BackArrow");
    EXPECT_EQ(CloseUp(), std::nullopt);
}

TEST_F(ShojiFacingGardenTest, BackClosesTheDoorWhereTheCameraIsAndATapOnTheDoorOpensItAgain) {
    LoadWithPetals({Flag::OpenedShojiFacingGarden});
    OpenShojiFromRoom();
    audio_.ClearPlayed();

    std::size_t mark = LogMark();
    Tap("SharedBackButton");
    EXPECT_EQ(Effects(), std::vector<std::string>{"ShojiClose"});
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));
    EXPECT_TRUE(Shown("Shoji/ShojiInnerRight"));
    EXPECT_TRUE(BackButtons().empty());
    // Back shuts the door but leaves the camera in the close-up; it takes the room's BackArrow to
    // leave it.
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden);
    EXPECT_TRUE(LoggedSince(mark, "Shoji"));

    mark = LogMark();
    Tap("ShojiInnerRight");
    EXPECT_TRUE(LoggedSince(mark, "Shoji Clicked and Open"));
    // From the room the door logs this line and moves the camera. From its own close-up it does
    // neither, yet a single SharedBackButton is there again.
    EXPECT_FALSE(LoggedSince(mark, "create shojiBackButton"));
    EXPECT_FALSE(LoggedSince(mark, "Set SubCameraPosShojiFacingGarden"));  // the camera is not moved
    EXPECT_EQ(Effects(), (std::vector<std::string>{"ShojiClose", "ShojiOpen"}));
    EXPECT_FALSE(Shown("Shoji/ShojiInnerLeft"));
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden);

    Tap("SharedBackButton");
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));
    Tap("BackArrow");
    EXPECT_EQ(CloseUp(), std::nullopt);
}

TEST_F(ShojiFacingGardenTest, ARestartWithTheLockSolvedHidesTheLockAndTheFirstNorthTapOpensTheDoor) {
    LoadWithPetals({Flag::OpenedShojiFacingGarden});
    // The flag is true while the panels are still shown, so it stands for a solved lock and not
    // for a door that is open now.
    EXPECT_TRUE(shoji().isOpenedFusuma);
    EXPECT_FALSE(Shown("SakuraKey"));
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));

    const std::size_t mark = LogMark();
    Tap("ShojiInnerLeft");
    // No frames are waited for here: unlike the opening after a solve, this tap moves the camera
    // and opens the door without the 0.2 s pause.
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden);
    EXPECT_FALSE(Shown("Shoji/ShojiInnerLeft"));
    EXPECT_EQ(Effects(), std::vector<std::string>{"ShojiOpen"});
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    EXPECT_TRUE(LoggedSince(mark, "Shoji Clicked and Open"));
    EXPECT_TRUE(LoggedSince(mark, "create shojiBackButton"));
    // The garden behind the door is in reach now.
    EXPECT_TRUE(Reachable("GardenView"));
}

TEST_F(ShojiFacingGardenTest, APatternThatDoesNotFillThreeSlotsIsReported) {
    WriteSave(Record({Type::SakuraParts00}));
    // This answer has only two true slots, 0 and 1, where the lock expects three.
    Load({"[true, true, false, false, false, false]"});
    EXPECT_FALSE(log_.ErrorTexts().empty());
    // A slot index from bad wiring is reported, not followed.
    shoji().OnKeyClick(6);
    // Six slots make 0 to 5 the valid indices, so 6 is the first past the end. The total covers
    // the pattern's report and this one.
    EXPECT_EQ(log_.ErrorTexts().size(), 2u);
}

}  // namespace
}  // namespace game::testing::garden
