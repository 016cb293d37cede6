#include "Scripts/Items/PickupObj.h"

#include "Scripts/Feedback/TapFeedback.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/Items/ItemDatabase.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/Slot/Slot.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"

namespace game {

void PickupObj::OnClickObj() {
    const std::string_view name = Item::TypeName(type);
    if (!ItemBox::instance || !ItemDatabase::instance || !SaveManager::instance) {
        logger().ErrorF("Pickup {}: the scene lacks an ItemBox, ItemDatabase or SaveManager", name);
        return;
    }
    // A full bar would record the item as acquired and show it nowhere: with a petal or a
    // piece the game could no longer be finished. The pickup waits for a free slot instead.
    if (!ItemBox::instance->HasEmptySlot()) {
        logger().InfoF("The item bar is full: {} stays where it is", name);
        return;
    }
    std::shared_ptr<Item> item = ItemDatabase::instance->Spawn(type);
    if (!item) {
        logger().ErrorF("Pickup {}: the item catalogue has no record of this kind", name);
        return;
    }
    gameObject().SetActive(false);
    SaveManager::instance->SetAcquisitionItemFlag(type);
    const Item shown = *item;
    ItemBox::instance->SetItem(std::move(item));
    if (TapFeedback::instance) {
        const engine::Image* slotImage = nullptr;
        for (const engine::Ref<Slot>& slot : ItemBox::instance->slots)
            if (slot && slot->GetItem() && slot->GetItem()->type == type) slotImage = slot->image.Get();
        TapFeedback::instance->ShowPickup(shown.itemEnglishName, shown.itemJapaneseName, shown.sprite,
                                          transform().position(), slotImage);
    }
}

ENGINE_REGISTRATION(PickupObj, registry) {
    registry.Register<PickupObj>("PickupObj")
        .Field("type", &PickupObj::type)
        .Handler("OnClickObj", &PickupObj::OnClickObj);
}

}  // namespace game
