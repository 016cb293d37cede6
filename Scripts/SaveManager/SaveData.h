#pragma once
// The persisted record of a game: which items were picked up, which were used up, and which
// mechanisms of the room were solved. A flag only ever goes from false to true; only a new
// game replaces the record by a blank one.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Items/Item.h"

namespace game {

// The length of SaveData::gimmick: SaveManager::GimmickFlag::Max (checked there).
inline constexpr std::size_t kGimmickFlagCount = 23;

struct SaveData {
    // In declaration order, which is also the order of the keys in the file.
    std::array<bool, kItemTypeCount> getItems{};    // indexed by Item::Type
    std::array<bool, kItemTypeCount> usedItems{};   // indexed by Item::Type
    std::array<bool, kGimmickFlagCount> gimmick{};  // indexed by SaveManager::GimmickFlag

    bool operator==(const SaveData&) const = default;
};

// The file's text: compact JSON, keys in declaration order, true/false, no trailing newline.
std::string SaveDataToJson(const SaveData& data);

struct SaveDataReadResult {
    // False when the text is not JSON or not a JSON object: nothing in it could be used.
    bool parsed = false;
    // What could be read: a short array padded with false, extra entries ignored, a missing
    // or mistyped array (or entry) read as false.
    SaveData data;
    // What was wrong with the text, one line each ("where: what"); empty for a clean record.
    std::vector<std::string> problems;
};

SaveDataReadResult SaveDataFromJson(std::string_view text);

}  // namespace game
