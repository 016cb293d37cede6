// The cherry tree in the garden: the view under it with its own back button, stacked over the
// garden's, and the hint objects switched off meanwhile.

#include <gtest/gtest.h>

#include "tests/Scripts/ZoomObjects/GardenAndDoorsFixture.h"

namespace game::testing::garden {
namespace {

// Drives the cherry tree's close-up inside the garden and checks the viewpoint, the stack of back
// buttons and the two clickable flags together. Each test starts from a save with the garden shoji
// solved and is already in the garden, so GardenBack exists before the tree is touched. A tap on
// the tree adds TreeBack and clears both flags, and TreeBack undoes that. Some handlers are called
// directly, past the tap routing, so that the silence checked there comes from the handlers
// themselves.
class SakuraTreeTest : public GardenAndDoorsTest {
protected:
    void SetUp() override {
        // The save has to be written before Load, which starts from that file.
        WriteSave(Record({}, {Flag::OpenedShojiFacingGarden}));
        Load();
        EnterGarden();
    }
};

TEST_F(SakuraTreeTest, TheTreeShowsTheGroundUnderItAndSwitchesTheHintsOffUntilBack) {
    std::size_t mark = LogMark();
    Tap("CherryTree");
    EXPECT_EQ(CloseUp(), Pos::Garden_Shovel);
    // The first and last lines fix the order: the click is logged first and the tree's own switch
    // last, with the hints' switch in between.
    EXPECT_EQ(LinesSince(mark).front(), "CherryTree Clicked");
    EXPECT_TRUE(LoggedSince(mark, "Garden's hintobject Clickable? False"));
    EXPECT_EQ(LinesSince(mark).back(), "CherryTree isClickable? False");
    EXPECT_FALSE(tree().isClickable_SakuraTree);
    EXPECT_FALSE(garden().isClickable_hints);
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"SharedBackButton", "GardenBack", "TreeBack"}));

    // Neither the tree nor a hint reacts meanwhile.
    mark = LogMark();
    tree().OnCherryTreeClick();
    garden().OnFanClick();
    Frames(1);
    EXPECT_TRUE(LinesSince(mark).empty());
    EXPECT_EQ(CloseUp(), Pos::Garden_Shovel);

    mark = LogMark();
    Tap("TreeBack");
    EXPECT_EQ(CloseUp(), Pos::Garden);
    EXPECT_TRUE(tree().isClickable_SakuraTree);
    EXPECT_TRUE(garden().isClickable_hints);
    EXPECT_TRUE(LoggedSince(mark, "Garden's hintobject Clickable? True"));
    EXPECT_EQ(LinesSince(mark).back(), "CherryTree isClickable? True");
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"SharedBackButton", "GardenBack"}));

    Tap("Strawberry");
    EXPECT_EQ(CloseUp(), Pos::Garden_Strawberry);
}

TEST_F(SakuraTreeTest, ATreeSwitchedOffByAHintCloseUpIgnoresTaps) {
    // The hint's close-up puts HintsBack on the stack; the ignored tree call must add no TreeBack
    // above it.
    Tap("Drinks");
    const std::size_t mark = LogMark();
    tree().OnCherryTreeClick();
    Frames(1);
    EXPECT_TRUE(LinesSince(mark).empty());
    EXPECT_EQ(CloseUp(), Pos::Garden_Drinks);
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"SharedBackButton", "GardenBack", "HintsBack"}));
}

}  // namespace
}  // namespace game::testing::garden
