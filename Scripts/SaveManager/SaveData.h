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

// The most a save file may hold. A record is under 400 bytes; this leaves room for one
// written out by hand with spaces and line breaks. A larger file is no save record.
inline constexpr std::size_t kMaxSaveFileBytes = 8 * 1024;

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
    // False when the text is no save record: not JSON, larger than kMaxSaveFileBytes, nested
    // deeper than kMaxJsonDepth, a key twice in one object, or not an object that carries
    // the three keys, each an array of true and false. Nothing in it is used.
    bool parsed = false;
    // What could be read: a short array padded with false, extra entries ignored.
    SaveData data;
    // What was wrong with the text, one line each ("where: what"); empty for a clean record.
    std::vector<std::string> problems;
};

SaveDataReadResult SaveDataFromJson(std::string_view text);

}  // namespace game
