#include "Scripts/Items/Item.h"

namespace game {

namespace {
constexpr std::array<std::string_view, kItemTypeCount> kTypeNames = {
    "Key00",         "KeyJubako",     "KeyTebunko",    "MusicScore",  "SakuraParts00", "SakuraParts01",
    "SakuraParts02", "TeaPot",        "TeaPotWithTea", "ScrewDriver", "HanamiParts00", "HanamiParts01",
    "HanamiParts02", "HanamiParts03", "LetterPaper",   "Pencil",      "Shovel",
};
}  // namespace

// The model template stays with the catalogue's record: a copy held by a slot never makes
// a model of its own.
Item::Item(const Item& other)
    : type(other.type),
      sprite(other.sprite),
      itemJapaneseName(other.itemJapaneseName),
      itemEnglishName(other.itemEnglishName),
      itemObjectName(other.itemObjectName) {}

std::string_view Item::TypeName(Type type) {
    const auto index = static_cast<std::size_t>(type);
    if (type == Type::Max) return "Max";
    if (static_cast<std::int32_t>(type) < 0 || index >= kTypeNames.size()) return "";
    return kTypeNames[index];
}

const std::array<std::string_view, 17>& Item::TypeNames() { return kTypeNames; }

}  // namespace game
