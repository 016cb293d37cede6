#pragma once
// The hints of the level: one entry per lock or item of the solution path, in the order the
// path reaches them, each with three tiers (where to look, what the clue means, the answer)
// in English and Japanese. The chosen hint is the first entry whose flag is not yet set, or,
// in a close-up, the first unsolved entry that close-up belongs to.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"

namespace game {

struct HintTier {
    std::string en;
    std::string ja;
};

inline constexpr int kHintTierCount = 3;

struct HintPuzzle {
    std::string name;  // what the progress file and the log call it ("Monoire")
    std::string titleEn;
    std::string titleJa;
    // Solved once the mechanism's flag is set, or, for a find, once the item has been taken.
    std::optional<SaveManager::GimmickFlag> gimmick;
    std::optional<Item::Type> item;
    std::vector<SubCameraZoomSetter::subCameraPositions> viewpoints;  // the close-ups it is solved in
    std::array<HintTier, kHintTierCount> tiers;
};

bool IsHintSolved(const HintPuzzle& puzzle, const SaveData& save);

// The index of the hint to show, or nullopt when every entry is solved. closeUp is the
// viewpoint the player stands in, if any.
std::optional<std::size_t> ChooseHint(const std::vector<HintPuzzle>& puzzles, const SaveData& save,
                                      std::optional<SubCameraZoomSetter::subCameraPositions> closeUp);

// How many tiers of each hint the player has seen (1 to 3), by the hint's name. Kept in
// Hints.json in the data folder, apart from the save record.
using HintProgress = std::map<std::string, int, std::less<>>;

struct HintProgressReadResult {
    HintProgress progress;
    std::vector<std::string> problems;  // what was skipped, for the error log
};

HintProgressReadResult HintProgressFromJson(std::string_view text);
std::string HintProgressToJson(const HintProgress& progress);

}  // namespace game
