#pragma once
// The item catalogue: authored level data, one record per item kind. It sits on an object
// of the scene data (the catalogue may live in a file of its own that the scene includes)
// and is read-only for the whole game.
//
// In a scene file:
//   { "type": "ItemDatabaseEntity", "items": [
//       { "type": "Pencil", "sprite": "icon-pencil", "zoomTemplate": "@PencilModel",
//         "itemJapaneseName": "鉛筆", "itemEnglishName": "Pencil", "itemObjectName": "Pencil" },
//       null,   // an empty entry: skipped by every lookup
//       ... ] }

#include <memory>
#include <vector>

#include "Scripts/Items/Item.h"
#include "engine/scene/Component.h"

namespace game {

class ItemDatabaseEntity : public engine::Component {
public:
    std::vector<std::shared_ptr<Item>> items;  // in list order; null entries are empty
};

}  // namespace game
