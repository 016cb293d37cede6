// The exit fusuma: the lock that takes the exit key, the panel that slides away and back in
// 0.3 s, the opening and closing routines that may overlap, and the restore of the unlock.

#include <gtest/gtest.h>

#include "tests/Scripts/ZoomObjects/GardenAndDoorsFixture.h"

namespace game::testing::garden {
namespace {

using Type = Item::Type;

// A tap's handler runs on the clock of the frame before its own (RoutineScheduler.h): 0.3 s
// later is the 17th frame after the tap's.
constexpr int kSlideFrames = 17;

class Fusuma_ExitTest : public GardenAndDoorsTest {
protected:
    void LoadFacingEast(std::initializer_list<Flag> solved = {}) {
        WriteSave(Record({Type::Key00, Type::SakuraParts00}, solved));
        Load();
        Tap("RightArrow");
    }
    void Unlock() {
        Tap("FusumaLeft");
        ASSERT_EQ(CloseUp(), Pos::ExitKey);
        Select(Type::Key00);
        audio_.ClearPlayed();
        Tap("ExitKeyHole");
    }
};

TEST_F(Fusuma_ExitTest, TheLockedPanelOnlyShowsTheLock) {
    LoadFacingEast();
    Tap("FusumaLeft");
    EXPECT_EQ(CloseUp(), Pos::ExitKey);
    EXPECT_TRUE(BackButtons().empty());
    EXPECT_TRUE(Shown("FusumaLeft"));
    Tap("BackArrow");
    EXPECT_EQ(CloseUp(), std::nullopt);
}

TEST_F(Fusuma_ExitTest, TheLockIgnoresEverythingButTheExitKey) {
    LoadFacingEast();
    Tap("FusumaLeft");
    std::size_t mark = LogMark();
    Tap("ExitKeyHole");  // nothing selected
    EXPECT_TRUE(LoggedSince(mark, "Use Item type: Key00"));
    Select(Type::SakuraParts00);
    Tap("ExitKeyHole");
    Frames(30);
    EXPECT_EQ(CloseUp(), Pos::ExitKey);
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(Shown("FusumaLeft"));
    EXPECT_TRUE(BackButtons().empty());
    EXPECT_TRUE(InItemBar(Type::SakuraParts00));
    EXPECT_TRUE(InItemBar(Type::Key00));
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(Record({Type::Key00, Type::SakuraParts00})));
}

TEST_F(Fusuma_ExitTest, TheKeyIsUsedUpTheUnlockSavedAndThePanelSlidesAwayInTheDoorsCloseUp) {
    LoadFacingEast();
    Unlock();
    EXPECT_EQ(CloseUp(), Pos::Fusuma_Exit);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"OpenExitKey", "FusumaOpen"}));
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    EXPECT_FALSE(InItemBar(Type::Key00));
    SaveData saved = Record({Type::Key00, Type::SakuraParts00}, {Flag::OpendExitFusuma});
    saved.usedItems[static_cast<std::size_t>(Type::Key00)] = true;
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(saved));

    Frames(kSlideFrames - 1);
    EXPECT_TRUE(Shown("FusumaLeft"));
    Frames(1);
    EXPECT_FALSE(Shown("FusumaLeft"));
}

TEST_F(Fusuma_ExitTest, BackSlidesThePanelBackWhileTheCameraStaysAtTheDoor) {
    LoadFacingEast();
    Unlock();
    Frames(kSlideFrames);
    ASSERT_FALSE(Shown("FusumaLeft"));
    audio_.ClearPlayed();

    Tap("SharedBackButton");
    EXPECT_EQ(Effects(), std::vector<std::string>{"FusumaClose"});
    EXPECT_TRUE(BackButtons().empty());
    EXPECT_EQ(CloseUp(), Pos::Fusuma_Exit);
    Frames(kSlideFrames - 1);
    EXPECT_FALSE(Shown("FusumaLeft"));
    Frames(1);
    EXPECT_TRUE(Shown("FusumaLeft"));
    EXPECT_EQ(CloseUp(), Pos::Fusuma_Exit);

    // A tap on the panel in the door's close-up opens it again, without the key.
    Tap("FusumaLeft");
    EXPECT_EQ(CloseUp(), Pos::Fusuma_Exit);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    Frames(kSlideFrames);
    EXPECT_FALSE(Shown("FusumaLeft"));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"FusumaClose", "FusumaOpen"}));

    Tap("SharedBackButton");
    Tap("BackArrow");
    EXPECT_EQ(CloseUp(), std::nullopt);
}

TEST_F(Fusuma_ExitTest, APanelTapWhileItSlidesAwayMakesNoSecondBackButton) {
    LoadFacingEast();
    Unlock();
    Frames(5);
    Tap("FusumaLeft");
    Frames(kSlideFrames);
    EXPECT_FALSE(Shown("FusumaLeft"));
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});

    Tap("SharedBackButton");
    EXPECT_TRUE(BackButtons().empty());
    Tap("BackArrow");
    EXPECT_EQ(CloseUp(), std::nullopt);
}

TEST_F(Fusuma_ExitTest, BackDuringTheOpeningLetsBothSlidesRunInTheOrderTheirWaitsEnd) {
    LoadFacingEast();
    Unlock();
    Frames(5);
    Tap("SharedBackButton");  // the 6th frame after the unlock
    EXPECT_EQ(Effects(), (std::vector<std::string>{"OpenExitKey", "FusumaOpen", "FusumaClose"}));

    Frames(kSlideFrames - 7);
    EXPECT_TRUE(Shown("FusumaLeft"));
    Frames(1);  // the opening's wait ends
    EXPECT_FALSE(Shown("FusumaLeft"));
    Frames(5);
    EXPECT_FALSE(Shown("FusumaLeft"));
    Frames(1);  // then the closing's
    EXPECT_TRUE(Shown("FusumaLeft"));
    EXPECT_TRUE(BackButtons().empty());
}

TEST_F(Fusuma_ExitTest, ARestartWithTheDoorUnlockedStartsShutAndOpensOnTheFirstTap) {
    LoadFacingEast({Flag::OpendExitFusuma});
    EXPECT_TRUE(Shown("FusumaLeft"));
    Tap("FusumaLeft");
    EXPECT_EQ(CloseUp(), Pos::Fusuma_Exit);
    EXPECT_EQ(Effects(), std::vector<std::string>{"FusumaOpen"});
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    EXPECT_TRUE(InItemBar(Type::Key00));  // the key was not needed
    Frames(kSlideFrames);
    EXPECT_FALSE(Shown("FusumaLeft"));
}

TEST_F(Fusuma_ExitTest, OnceUnlockedATapOnTheKeyholeOpensThePanel) {
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "just unlocked");
        if (restarted) {
            LoadFacingEast({Flag::OpendExitFusuma});
            Tap("FusumaLeft");
        } else {
            LoadFacingEast();
            Unlock();
        }
        Frames(kSlideFrames);
        Tap("SharedBackButton");
        Frames(kSlideFrames);
        ASSERT_TRUE(Shown("FusumaLeft"));
        audio_.ClearPlayed();
        // The shipped scene's keyhole lies over the panel (this fixture's does not): its handler.
        exitDoor().ExitKeyClick();
        EXPECT_EQ(CloseUp(), Pos::Fusuma_Exit);
        EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
        EXPECT_EQ(Effects(), std::vector<std::string>{"FusumaOpen"});
        Frames(kSlideFrames + 1);  // called between frames, not within a tap's
        EXPECT_FALSE(Shown("FusumaLeft"));
        Tap("SharedBackButton");
        Tap("BackArrow");
    }
}

}  // namespace
}  // namespace game::testing::garden
