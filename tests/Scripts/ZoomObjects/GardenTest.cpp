// The garden close-up behind the opened shoji and its three hint close-ups: stacked own back
// buttons, the clickable switches and the signals to the tiered box and the cherry tree.

#include <gtest/gtest.h>

#include "tests/Scripts/ZoomObjects/GardenAndDoorsFixture.h"

namespace game::testing::garden {
namespace {

class GardenTest : public GardenAndDoorsTest {
protected:
    void SetUp() override {
        WriteSave(Record({}, {Flag::OpenedShojiFacingGarden}));
        Load();
    }
};

struct Hint {
    const char* object;
    const char* line;
    Pos view;
};
constexpr Hint kHints[] = {{"Drinks", "Drinks Clicked", Pos::Garden_Drinks},
                           {"Fan", "Fan Clicked", Pos::Garden_Fan},
                           {"Strawberry", "StrawBerry Clicked", Pos::Garden_Strawberry}};

TEST_F(GardenTest, TheCoverOfTheTieredBoxIsHiddenAtStart) {
    EXPECT_FALSE(Shown("HideJubakoCube"));
    EXPECT_TRUE(garden().isClickable_garden);
    EXPECT_TRUE(garden().isClickable_hints);
}

TEST_F(GardenTest, TheGardenIsEnteredFromTheOpenShojiAndLeftBackToIt) {
    OpenShojiFromRoom();
    std::size_t mark = LogMark();
    Tap("GardenView");
    EXPECT_EQ(CloseUp(), Pos::Garden);
    EXPECT_TRUE(LoggedSince(mark, "Garden Clicked"));
    EXPECT_TRUE(LoggedSince(mark, "create backbutton garden"));
    EXPECT_FALSE(garden().isClickable_garden);
    EXPECT_FALSE(Object<engine::BoxCollider>("GardenView").enabled);
    EXPECT_EQ(BackButtons(), (std::vector<std::string>{"SharedBackButton", "GardenBack"}));

    // A second tap on the garden does nothing, even if it got through.
    mark = LogMark();
    garden().OnClick();
    Frames(1);
    EXPECT_FALSE(LoggedSince(mark, "Garden Clicked"));
    EXPECT_EQ(BackButtons().size(), 2u);

    mark = LogMark();
    Tap("GardenBack");
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
    EXPECT_TRUE(garden().isClickable_garden);
    EXPECT_TRUE(Object<engine::BoxCollider>("GardenView").enabled);
    EXPECT_TRUE(LoggedSince(mark, "Back to ShojiFacingGarden"));
    EXPECT_TRUE(LoggedSince(mark, "Garden isClickable? True"));
    // The garden can be entered again, and the shoji still closes with its own button.
    EXPECT_TRUE(Reachable("GardenView"));
    Tap("SharedBackButton");
    EXPECT_TRUE(Shown("Shoji/ShojiInnerLeft"));
    EXPECT_FALSE(Reachable("GardenView"));
}

TEST_F(GardenTest, EachHintShowsItsCloseUpWithItsOwnButtonOverTheGardensAndSwitchesTheNeighboursOff) {
    EnterGarden();
    for (const Hint& hint : kHints) {
        SCOPED_TRACE(hint.object);
        std::size_t mark = LogMark();
        Tap(hint.object);
        EXPECT_EQ(CloseUp(), hint.view);
        EXPECT_EQ(LinesSince(mark).front(), hint.line);
        EXPECT_TRUE(LoggedSince(mark, "Hint isClickable? True"));
        EXPECT_EQ(LinesSince(mark).back(), "Hint isClickable? False");
        EXPECT_TRUE(LoggedSince(mark, "Jubako Clickable? False"));
        EXPECT_TRUE(LoggedSince(mark, "CherryTree isClickable? False"));
        EXPECT_TRUE(Shown("HideJubakoCube"));
        EXPECT_FALSE(garden().isClickable_hints);
        EXPECT_FALSE(tieredBox().isClickable_jubako);
        EXPECT_FALSE(tree().isClickable_SakuraTree);
        EXPECT_EQ(BackButtons(), (std::vector<std::string>{"SharedBackButton", "GardenBack", "HintsBack"}));

        // Another hint does nothing and says nothing meanwhile.
        mark = LogMark();
        garden().OnDrinkClick();
        garden().OnFanClick();
        garden().OnStrawberryClick();
        Frames(1);
        EXPECT_TRUE(LinesSince(mark).empty());
        EXPECT_EQ(CloseUp(), hint.view);

        mark = LogMark();
        Tap("HintsBack");
        EXPECT_EQ(CloseUp(), Pos::Garden);
        EXPECT_FALSE(Shown("HideJubakoCube"));
        EXPECT_TRUE(LoggedSince(mark, "Back to Garden"));
        EXPECT_EQ(LinesSince(mark).back(), "Hint isClickable? True");
        EXPECT_TRUE(garden().isClickable_hints);
        EXPECT_TRUE(tieredBox().isClickable_jubako);
        EXPECT_TRUE(tree().isClickable_SakuraTree);
        // Only the hint's button went: the garden's is still there for the next step back.
        EXPECT_EQ(BackButtons(), (std::vector<std::string>{"SharedBackButton", "GardenBack"}));
    }
    Tap("GardenBack");
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden);
}

TEST_F(GardenTest, LeavingAHintSwitchesTheBoxAndTheTreeOnEvenIfSomethingElseHadSwitchedThemOff) {
    EnterGarden();
    tieredBox().DisableClickFudzukueDrawar();
    tree().DisableClickSakuraTree();
    Tap("Fan");
    Tap("HintsBack");
    EXPECT_TRUE(tieredBox().isClickable_jubako);
    EXPECT_TRUE(tree().isClickable_SakuraTree);
    Tap("TieredBox");
    EXPECT_EQ(tieredBox().taps, 1);
}

TEST_F(GardenTest, HintsSwitchedOffByANeighbourIgnoreTapsSilently) {
    EnterGarden();
    garden().DisableClickHints();
    const std::size_t mark = LogMark();
    Tap("Drinks");
    EXPECT_TRUE(LinesSince(mark).empty());
    EXPECT_EQ(CloseUp(), Pos::Garden);
    EXPECT_EQ(BackButtons().size(), 2u);

    // Leaving the garden gives the garden its tap back; the hints' flag is left as it is.
    Tap("GardenBack");
    EXPECT_TRUE(garden().isClickable_garden);
    EXPECT_FALSE(garden().isClickable_hints);
}

TEST_F(GardenTest, AGardenSwitchedOffIgnoresItsTap) {
    OpenShojiFromRoom();
    garden().DisableClickGarden();
    Tap("GardenView");
    EXPECT_EQ(CloseUp(), Pos::ShojiFacingGarden);
    EXPECT_EQ(BackButtons(), std::vector<std::string>{"SharedBackButton"});
}

}  // namespace
}  // namespace game::testing::garden
