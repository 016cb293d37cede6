#pragma once
// The catalogue record of one item kind. Records handed out by ItemDatabase::Spawn are
// copies; a copy carries no close-up model template, so close-up models always come from
// the catalogue's own record (ItemDatabase::CreateZoomItem).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EnumTable.h"
#include "engine/scene/ObjectTemplate.h"

namespace game {

class Item {
public:
    // Values index the item flags of the save record and their names appear in the log:
    // both are fixed.
#define TATAMI_TYPE_VALUES(X) \
    X(Key00)                  \
    X(KeyJubako)              \
    X(KeyTebunko)             \
    X(MusicScore)             \
    X(SakuraParts00)          \
    X(SakuraParts01)          \
    X(SakuraParts02)          \
    X(TeaPot)                 \
    X(TeaPotWithTea)          \
    X(ScrewDriver)            \
    X(HanamiParts00)          \
    X(HanamiParts01)          \
    X(HanamiParts02)          \
    X(HanamiParts03)          \
    X(LetterPaper)            \
    X(Pencil)                 \
    X(Shovel)
    ENGINE_ENUM_MEMBER_WITH_MAX(Type, std::int32_t, TATAMI_TYPE_VALUES)
#undef TATAMI_TYPE_VALUES

    Type type = Type::Key00;
    std::string sprite;                   // icon shown in an item-bar slot
    engine::ObjectTemplate zoomTemplate;  // model shown in the item close-up
    std::string itemJapaneseName;
    std::string itemEnglishName;
    std::string itemObjectName;  // name of this kind's pickup object in the room

    Item() = default;
    // Copies everything but zoomTemplate.
    Item(const Item& other);
    Item& operator=(const Item&) = delete;

    // The enumeration name ("Pencil"); "Max" for Max, "" for values outside the enumeration.
    static std::string_view TypeName(Type type);
    // Every kind's name in value order (without Max), as scene data spells them.
    static const std::array<std::string_view, 17>& TypeNames();
};

inline constexpr std::size_t kItemTypeCount = static_cast<std::size_t>(Item::Type::Max);

}  // namespace game
