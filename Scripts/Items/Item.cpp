#include "Scripts/Items/Item.h"

namespace game {

// The model template stays with the catalogue's record: a copy held by a slot never makes
// a model of its own.
Item::Item(const Item& other)
    : type(other.type),
      sprite(other.sprite),
      itemJapaneseName(other.itemJapaneseName),
      itemEnglishName(other.itemEnglishName),
      itemObjectName(other.itemObjectName) {}

std::string_view Item::TypeName(Type type) {
    if (type == Type::Max) return "Max";
    return engine::EnumName(type);
}

const std::array<std::string_view, 17>& Item::TypeNames() { return engine::kEnumNames<Type>; }

}  // namespace game
