// The banquet table: the plate and dango close-ups on the shared back button, and which
// plates take taps during and after them.

#include <gtest/gtest.h>

#include "Scripts/ZoomObjects/EnkaiTable.h"
#include "tests/Scripts/ZoomObjects/TableAndAlcoveFixture.h"

namespace game::testing {
namespace {

const std::vector<std::string> kPlates{"PlateTop", "PlateBottom", "PlateLeft", "PlateRight"};

class EnkaiTableTest : public TableAndAlcoveTest {
protected:
    void SetUp() override {
        LoadGame();
        Tap("EnkaiTable");
        ASSERT_EQ(CurrentView(), View::EnkaiTable);
    }
    std::vector<bool> PlatesEnabled() {
        std::vector<bool> enabled;
        for (const std::string& plate : kPlates) enabled.push_back(Enabled(plate));
        return enabled;
    }
};

TEST_F(EnkaiTableTest, EachPlateHasItsOwnViewpointAndOnlyItsColliderIsSwitched) {
    struct Case {
        int direction;
        View view;
    };
    // The viewpoints go round the table clockwise from the top; the directions do not.
    const std::vector<Case> cases{{0, View::Plate_00}, {1, View::Plate_02}, {2, View::Plate_03}, {3, View::Plate_01}};
    EXPECT_FALSE(Shown("TableCube"));  // hidden by the start step although the scene shows it

    // Another part of the table has switched the left plate off: the plate close-ups leave it so.
    scene().FindByPath("PlateLeft")->GetComponent<engine::BoxCollider>()->enabled = false;
    for (const Case& c : cases) {
        const std::string& plate = kPlates[static_cast<std::size_t>(c.direction)];
        SCOPED_TRACE(plate);
        std::vector<bool> before = PlatesEnabled();
        if (c.direction == 2) {
            // The left plate cannot be tapped: look at it the way its tap would.
            Find("EnkaiTable")->GetComponent<EnkaiTable>()->OnPlateClick(2);
        } else {
            Tap(plate);
        }
        EXPECT_EQ(CurrentView(), c.view);
        EXPECT_TRUE(Shown("TableCube"));
        std::vector<bool> during = before;
        during[static_cast<std::size_t>(c.direction)] = false;
        EXPECT_EQ(PlatesEnabled(), during);
        EXPECT_EQ(Count("SharedBackButton"), 1);

        Tap("SharedBackButton");
        Frames(1);
        EXPECT_EQ(CurrentView(), View::EnkaiTable);
        EXPECT_FALSE(Shown("TableCube"));
        EXPECT_EQ(Count("SharedBackButton"), 0);
        std::vector<bool> after = before;
        after[static_cast<std::size_t>(c.direction)] = true;
        EXPECT_EQ(PlatesEnabled(), after);
    }
    EXPECT_EQ(PlatesEnabled(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(EffectsPlayed().empty());
    EXPECT_TRUE(SaveManager::instance->saveData == SaveData{});  // nothing is saved here
    for (const std::string& error : log_.ErrorTexts()) ADD_FAILURE() << error;
}

TEST_F(EnkaiTableTest, TheDangoLiftsItsCoverWithASoundEveryVisitAndBackEnablesEveryPlate) {
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        Tap("DangoCover");
        EXPECT_EQ(CurrentView(), View::Dango);
        EXPECT_FALSE(Shown("DangoCover"));
        EXPECT_TRUE(Shown("TableCube"));
        EXPECT_EQ(PlatesEnabled(), (std::vector<bool>{false, false, false, false}));
        EXPECT_EQ(EffectsPlayed(), std::vector<std::string>(static_cast<std::size_t>(visit), "DangoOpen"));

        Tap("SharedBackButton");
        Frames(1);
        EXPECT_EQ(CurrentView(), View::EnkaiTable);
        EXPECT_TRUE(Shown("DangoCover"));
        EXPECT_FALSE(Shown("TableCube"));
        EXPECT_EQ(Count("SharedBackButton"), 0);
        EXPECT_EQ(PlatesEnabled(), (std::vector<bool>{true, true, true, true}));
    }
    // The plates take taps again.
    Tap("PlateRight");
    EXPECT_EQ(CurrentView(), View::Plate_01);
}

TEST_F(EnkaiTableTest, TheBackArrowLeavesTheTableCloseUpAsItWas) {
    Tap("BackArrow");
    EXPECT_EQ(CurrentView(), View::Max);
    EXPECT_EQ(PlatesEnabled(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(Shown("DangoCover"));
    EXPECT_FALSE(Shown("TableCube"));
    Tap("EnkaiTable");
    Tap("PlateTop");
    EXPECT_EQ(CurrentView(), View::Plate_00);
}

TEST_F(EnkaiTableTest, APlateTapWithADirectionOutsideTheTableIsReportedAndChangesNothing) {
    Find("EnkaiTable")->GetComponent<EnkaiTable>()->OnPlateClick(4);
    EXPECT_FALSE(log_.ErrorTexts().empty());
    EXPECT_EQ(CurrentView(), View::EnkaiTable);
    EXPECT_FALSE(Shown("TableCube"));
    EXPECT_EQ(Count("SharedBackButton"), 0);
    EXPECT_EQ(PlatesEnabled(), (std::vector<bool>{true, true, true, true}));
}

}  // namespace
}  // namespace game::testing
