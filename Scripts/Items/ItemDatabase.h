#pragma once
// The game scene's lookup service over the item catalogue. Every lookup walks the
// catalogue in list order, skips empty entries and answers from the first record of the
// kind asked for.

#include <array>
#include <memory>
#include <string>

#include "Scripts/Items/Item.h"
#include "Scripts/Items/ItemDatabaseEntity.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class ItemDatabase : public engine::Component {
public:
    static inline ItemDatabase* instance = nullptr;
    engine::Ref<ItemDatabaseEntity> itemDatabaseEntity;  // scene data

    void Awake() override;
    void OnDestroy() override;

    // A fresh copy of the kind's record (without its model template); null without a record.
    std::shared_ptr<Item> Spawn(Item::Type type) const;
    // A new object from the kind's model template at the scene root; null without a record.
    engine::GameObject* CreateZoomItem(Item::Type itemType) const;
    // [0] the English name, [1] the Japanese name; two empty strings without a record.
    std::array<std::string, 2> GetZoomItemName(Item::Type itemType) const;

private:
    const Item* Find(Item::Type type) const;
};

}  // namespace game
