// Which hint is chosen for a save record and a close-up, and the tiers-read file read back,
// including files that are damaged or hand-edited.
#include <gtest/gtest.h>

#include "Scripts/Hints/HintBook.h"

namespace game::testing {
namespace {

using Flag = SaveManager::GimmickFlag;
using Pos = SubCameraZoomSetter::subCameraPositions;

// A path of three steps in solving order: one solved by taking an item, two by a gimmick flag.
// Monoire is a viewpoint of both Closet (index 1) and Drawer (index 2), so the hint chosen there
// depends on the save.
std::vector<HintPuzzle> Path() {
    std::vector<HintPuzzle> path(3);
    path[0].name = "Score";
    path[0].item = Item::Type::MusicScore;
    path[0].viewpoints = {Pos::EnkaiTable};
    path[1].name = "Closet";
    path[1].gimmick = Flag::OpenedMonoire;
    path[1].viewpoints = {Pos::Monoire, Pos::MonoireKey};
    path[2].name = "Drawer";
    path[2].gimmick = Flag::OpenedSideChestDrawer;
    path[2].viewpoints = {Pos::SideChest, Pos::Monoire};
    return path;
}

// A close-up goes before the path: a fresh save at MonoireKey gives 1 although step 0 is still
// unsolved. Where the close-up has no unsolved hint, the first unsolved step of the whole path is
// taken, and nullopt means that nothing is left.
TEST(HintBook, ChoosesTheFirstUnsolvedOfThePathOrOfTheCloseUp) {
    SaveData fresh;
    SaveData scoreTaken;
    scoreTaken.getItems[static_cast<std::size_t>(Item::Type::MusicScore)] = true;
    // Copied from the record before it, so each save is one step further along the path.
    SaveData closetOpen = scoreTaken;
    closetOpen.gimmick[static_cast<std::size_t>(Flag::OpenedMonoire)] = true;
    SaveData allDone = closetOpen;
    allDone.gimmick[static_cast<std::size_t>(Flag::OpenedSideChestDrawer)] = true;
    // The score used up later still counts as found: it was taken.
    SaveData scoreUsed = fresh;
    scoreUsed.getItems[static_cast<std::size_t>(Item::Type::MusicScore)] = true;
    scoreUsed.usedItems[static_cast<std::size_t>(Item::Type::MusicScore)] = true;

    struct Case {
        const char* what;
        SaveData save;
        std::optional<Pos> closeUp;
        std::optional<std::size_t> expected;
    };
    const std::vector<Case> cases = {
        {"fresh, in the room", fresh, std::nullopt, 0},
        {"fresh, at the closet", fresh, Pos::MonoireKey, 1},
        {"fresh, in a close-up of no hint", fresh, Pos::Piano, 0},
        {"score taken and used", scoreUsed, std::nullopt, 1},
        {"closet open, at the closet: the next hint of that close-up", closetOpen, Pos::Monoire, 2},
        {"closet open, at the closet's key: nothing left there, the path", closetOpen, Pos::MonoireKey, 2},
        {"all solved", allDone, Pos::Monoire, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseHint(Path(), c.save, c.closeUp), c.expected) << c.what;
}

// Damaged text never loses the good entries. In the last case Closet keeps its 2, while a string,
// 0, 4 and 1.5 are dropped and reported. A missing "seen" is a problem, an empty one is not.
TEST(HintBook, ProgressRoundTripsAndDamagedEntriesAreSkipped) {
    const HintProgress progress{{"Closet", 2}, {"Score", 3}};
    const HintProgressReadResult back = HintProgressFromJson(HintProgressToJson(progress));
    EXPECT_EQ(back.progress, progress);
    EXPECT_TRUE(back.problems.empty());

    struct Case {
        const char* text;
        HintProgress expected;
        bool problems;
    };
    const std::vector<Case> cases = {
        {"", {}, true},
        {"{\"seen\":", {}, true},
        {"[1,2]", {}, true},
        {"{\"seen\":[]}", {}, true},
        {"{}", {}, true},
        {"{\"seen\":{}}", {}, false},
        {"{\"seen\":{\"Closet\":2,\"Score\":\"3\",\"Drawer\":0,\"Piano\":4,\"Box\":1.5}}", {{"Closet", 2}}, true},
    };
    for (const Case& c : cases) {
        const HintProgressReadResult read = HintProgressFromJson(c.text);
        EXPECT_EQ(read.progress, c.expected) << c.text;
        // Compared only as some or none, so the wording of a problem is free to change.
        EXPECT_EQ(!read.problems.empty(), c.problems) << c.text;
    }
}

}  // namespace
}  // namespace game::testing
