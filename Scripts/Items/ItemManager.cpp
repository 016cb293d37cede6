/*
 * Replays the saved item flags onto a freshly loaded scene. Awake gathers the tagged pickups, and
 * Start then copies the save data and walks it kind by kind, hiding pickups and refilling the bar
 * through ItemDatabase and ItemBox. The walk belongs in Start because ItemDatabase sets its shared
 * instance in Awake.
 */
#include "Scripts/Items/ItemManager.h"

#include "Scripts/Items/ItemBox.h"
#include "Scripts/Items/ItemDatabase.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"

namespace game {

void ItemManager::Awake() {
    // Room objects hide the pickups they hold in their own start steps, after this.
    itemObjects.clear();
    for (engine::GameObject* object : scene().FindGameObjectsWithTag("Items")) itemObjects.emplace_back(object);
}

void ItemManager::Start() {
    if (!SaveManager::instance) {
        logger().Error("ItemManager: the scene has no SaveManager; nothing restored");
        return;
    }
    saveData = SaveManager::instance->saveData;
    LoadItemAcquisitionData(saveData);
}

// Returns the first pickup of that name. The list holds references, so an entry that no longer
// refers to an object is skipped, and a failed search is logged here, which lets callers just move
// on.
engine::GameObject* ItemManager::FindItemObject(const std::string& name) const {
    for (const engine::ObjectRef& object : itemObjects)
        if (object && object->name() == name) return object.Get();
    logger().ErrorF("ItemManager: no pickup named {} tagged Items", name);
    return nullptr;
}

void ItemManager::LoadItemAcquisitionData(const SaveData& data) {
    if (!ItemDatabase::instance || !ItemBox::instance) {
        logger().Error("ItemManager: the scene lacks an ItemDatabase or ItemBox; nothing restored");
        return;
    }
    // The index is the numeric value of Item::Type, and usedItems is read with the same index, so
    // it must be at least as long as getItems.
    for (std::size_t i = 0; i < data.getItems.size(); ++i) {
        const auto type = static_cast<Item::Type>(i);
        const bool used = data.usedItems[i];
        // Used wins over acquired: a kind with both flags set has its pickup hidden but does not
        // return to the bar.
        if (!used && !data.getItems[i]) continue;
        std::shared_ptr<Item> record = ItemDatabase::instance->Spawn(type);
        if (!record) {
            logger().ErrorF("ItemManager: the item catalogue has no record of {}", Item::TypeName(type));
            continue;
        }
        // Copied out because the record is moved into the bar below, before the name is needed for
        // the search.
        const std::string objectName = record->itemObjectName;
        if (used) {
            engine::GameObject* object = FindItemObject(objectName);
            if (!object) continue;
            object->SetActive(false);
            logger().Info("UseItem name: " + object->name());
            logger().Info(object->activeSelf() ? "True" : "False");
        } else {
            // Done before the pickup search, so the item returns to the bar even when no object of
            // that name is found.
            ItemBox::instance->SetItem(std::move(record));
            engine::GameObject* object = FindItemObject(objectName);
            if (!object) continue;
            logger().Info("Get Item name: " + object->name());
            object->SetActive(false);
            logger().Info(object->activeSelf() ? "True" : "False");
        }
    }
}

ENGINE_REGISTRATION(ItemManager, registry) { registry.Register<ItemManager>("ItemManager"); }

}  // namespace game
