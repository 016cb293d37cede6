/*
 * Answers lookups by item kind from the catalogue component that scene data binds: a copy of a
 * record, a new close-up model or the two display names. All three go through Find, so a kind
 * without a record gives null or empty strings. The first instance to wake becomes the shared one,
 * and a later one destroys its own object.
 */
#include "Scripts/Items/ItemDatabase.h"

#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"

namespace game {

void ItemDatabase::Awake() {
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
}

// The check keeps a destroyed duplicate from clearing the pointer to the surviving instance.
void ItemDatabase::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The result points into the catalogue, which keeps ownership; callers must not hold it past the
// entity's life.
const Item* ItemDatabase::Find(Item::Type type) const {
    if (!itemDatabaseEntity) return nullptr;
    for (const std::shared_ptr<Item>& record : itemDatabaseEntity->items)
        if (record && record->type == type) return record.get();
    return nullptr;
}

std::shared_ptr<Item> ItemDatabase::Spawn(Item::Type type) const {
    const Item* record = Find(type);
    return record ? std::make_shared<Item>(*record) : nullptr;
}

engine::GameObject* ItemDatabase::CreateZoomItem(Item::Type itemType) const {
    const Item* record = Find(itemType);
    if (!record) return nullptr;
    // A missing record returns null silently, but a record without a template is logged as an
    // error in the data.
    if (!record->zoomTemplate) {
        logger().ErrorF("Item catalogue: {} has no zoomTemplate", Item::TypeName(itemType));
        return nullptr;
    }
    engine::GameObject* model = scene().Instantiate(record->zoomTemplate, nullptr);
    if (model) logger().Info("今表示したいアイテムは" + model->name());
    return model;
}

std::array<std::string, 2> ItemDatabase::GetZoomItemName(Item::Type itemType) const {
    std::array<std::string, 2> names;
    if (const Item* record = Find(itemType)) {
        names[0] = record->itemEnglishName;
        logger().Info("表示したいアイテムの英語名は" + names[0]);
        names[1] = record->itemJapaneseName;
        logger().Info("表示したいアイテムの日本語名は" + names[1]);
    }
    return names;
}

ENGINE_REGISTRATION(ItemDatabase, registry) {
    registry.Register<ItemDatabase>("ItemDatabase").Field("itemDatabaseEntity", &ItemDatabase::itemDatabaseEntity);
}

}  // namespace game
