// The cushion at the banquet table: two steps, each with its own back button, undone in
// reverse order; the cushion taken away uncovers what lies under it.

#include <gtest/gtest.h>

#include "Scripts/ZoomObjects/ZabutonAroundEnkaiTable.h"
#include "tests/Scripts/ZoomObjects/TableAndAlcoveFixture.h"

namespace game::testing {
namespace {

class ZabutonAroundEnkaiTableTest : public TableAndAlcoveTest {
protected:
    void SetUp() override { LoadGame(); }
    // Which of the two colliders take taps: {first step, second step}.
    std::pair<bool, bool> Colliders() { return {Enabled("ZabutonAtTable"), Enabled("Zabuton")}; }
};

TEST_F(ZabutonAroundEnkaiTableTest, TheTwoStepsAndTheirStackedBackButtonsFollowTheStateTable) {
    // At the table: only the first collider takes taps, although the scene enables both.
    EXPECT_EQ(Colliders(), std::make_pair(true, false));
    Tap("EnkaiTable");

    Tap("ZabutonAtTable");  // -> cushion close-up
    EXPECT_EQ(CurrentView(), View::Zabuton_Bottom);
    EXPECT_EQ(Colliders(), std::make_pair(false, true));
    EXPECT_TRUE(Shown("Zabuton"));
    EXPECT_EQ(Count("ZabutonBack01"), 1);
    EXPECT_EQ(Count("ZabutonBack02"), 0);
    EXPECT_FALSE(Reachable("MusicScore"));  // still under the cushion

    Tap("Zabuton");  // -> cushion taken away, in place
    EXPECT_EQ(CurrentView(), View::Zabuton_Bottom);
    EXPECT_EQ(Colliders(), std::make_pair(false, false));
    EXPECT_FALSE(Shown("Zabuton"));
    EXPECT_EQ(Count("ZabutonBack01"), 1);
    EXPECT_EQ(Count("ZabutonBack02"), 1);
    EXPECT_FALSE(Reachable("ZabutonBack01"));  // the newer button covers it
    EXPECT_TRUE(Reachable("MusicScore"));

    Tap("ZabutonBack02");  // -> cushion close-up again, in place
    Frames(1);
    EXPECT_EQ(CurrentView(), View::Zabuton_Bottom);
    EXPECT_EQ(Colliders(), std::make_pair(false, true));
    EXPECT_TRUE(Shown("Zabuton"));
    EXPECT_EQ(Count("ZabutonBack01"), 1);
    EXPECT_EQ(Count("ZabutonBack02"), 0);

    Tap("ZabutonBack01");  // -> at the table
    Frames(1);
    EXPECT_EQ(CurrentView(), View::EnkaiTable);
    EXPECT_EQ(Colliders(), std::make_pair(true, false));
    EXPECT_EQ(Count("ZabutonBack01"), 0);
    EXPECT_TRUE(SaveManager::instance->saveData == SaveData{});

    // And round again, taking the score this time.
    Tap("ZabutonAtTable");
    Tap("Zabuton");
    Tap("MusicScore");
    EXPECT_TRUE(InItemBar(Item::Type::MusicScore));
    Tap("ZabutonBack02");
    Tap("ZabutonBack01");
    Frames(1);
    EXPECT_EQ(CurrentView(), View::EnkaiTable);
    EXPECT_EQ(Colliders(), std::make_pair(true, false));
    EXPECT_EQ(Count("ZabutonBack01") + Count("ZabutonBack02"), 0);
}

TEST_F(ZabutonAroundEnkaiTableTest, TheFirstBackButtonAlwaysReturnsToTheTable) {
    // The cushion close-up entered from another close-up than the table's.
    SubCameraZoomSetter::instance->SetSubCameraPosition(View::Garden);
    Find("Zabuton")->GetComponent<ZabutonAroundEnkaiTable>()->OnZabuton01Click();
    EXPECT_EQ(CurrentView(), View::Zabuton_Bottom);
    Tap("ZabutonBack01");
    EXPECT_EQ(CurrentView(), View::EnkaiTable);
}

TEST_F(ZabutonAroundEnkaiTableTest, EveryGameStartsWithTheCushionInPlace) {
    Tap("EnkaiTable");
    Tap("ZabutonAtTable");
    Tap("Zabuton");
    LoadGame();  // the game scene again, left with the cushion away
    EXPECT_TRUE(Shown("Zabuton"));
    EXPECT_EQ(Colliders(), std::make_pair(true, false));
    EXPECT_EQ(Count("ZabutonBack01") + Count("ZabutonBack02"), 0);
}

}  // namespace
}  // namespace game::testing
