/*
 * Keeps the item bar: it fills slots with picked-up items, tracks the selected one and hands it to
 * the puzzles that use it. Awake must have bound the slots before the other methods find any.
 * OnSlotClick drives each slot's click count through 0 (not selected), 1 (selected) and 2 (shown
 * in the zoom panel), with selectSlot pointing at the chosen slot. CheckSelectItem and the Use
 * methods work on that selection, except UseMusicScoreItem, which searches the slots. Pickups and
 * uses are recorded in the SaveManager if there is one.
 */
#include "Scripts/Items/ItemBox.h"

#include <string>

#include "Scripts/Feedback/TapFeedback.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/Slot/Slot.h"
#include "Scripts/ZoomPanel/ZoomPanel.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"

namespace game {

void ItemBox::Awake() {
    // The first box stays the instance; a later one removes its own object without binding slots.
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    slots = {};
    SetSlots();
}

void ItemBox::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Binds slots by child order, so a slot's position is its index under PanelItemBoxParent.
void ItemBox::SetSlots() {
    engine::GameObject* parent = scene().Find("PanelItemBoxParent");
    logger().Info(parent ? parent->name() + " (Transform)" : std::string("Null"));
    if (!parent) return;
    logger().InfoF("slots.Length:{}", slots.size());
    if (parent->ChildCount() != slots.size())
        logger().ErrorF("ItemBox: PanelItemBoxParent has {} children instead of {} slots", parent->ChildCount(),
                        slots.size());
    // Stops at the shorter of the two counts. Slots without a child or a Slot component stay null,
    // which is why the loops over slots test each reference.
    for (std::size_t i = 0; i < slots.size() && i < parent->ChildCount(); ++i) {
        slots[i] = parent->Child(i).GetComponent<Slot>();
        if (!slots[i]) logger().ErrorF("ItemBox: {} has no Slot", parent->Child(i).Path());
    }
}

bool ItemBox::HasEmptySlot() const {
    for (const engine::Ref<Slot>& slot : slots)
        if (slot && slot->IsEmpty()) return true;
    return false;
}

bool ItemBox::SetItem(std::shared_ptr<Item> item) {
    if (!item) {
        logger().Error("ItemBox: SetItem without an item");
        return false;
    }
    const std::string_view name = Item::TypeName(item->type);
    logger().Info(fmt::format("アイテム{}を取得した", name));
    // Recorded before a slot is sought, so the pickup counts as made even when the bar turns out
    // to be full and false is returned.
    if (SaveManager::instance) SaveManager::instance->SetAcquisitionItemFlag(item->type);
    for (const engine::Ref<Slot>& slot : slots) {
        if (slot && slot->IsEmpty()) {
            slot->Set(std::move(item));
            // The slot may still have a count from its former item; from 0, the first tap selects
            // the new item instead of zooming it.
            slot->SetSlotClickCount(0);
            return true;
        }
    }
    logger().InfoF("The item bar is full: {} is in no slot", name);
    return false;
}

// A panel set in the scene takes precedence over the global instance. Both can be missing, so
// callers test for null.
ZoomPanel* ItemBox::Panel() const { return zoomPanel ? zoomPanel.Get() : ZoomPanel::instance; }

void ItemBox::OnSlotClick(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= slots.size() ||
        !slots[static_cast<std::size_t>(position)]) {
        logger().ErrorF("ItemBox: no slot at position {}", position);
        return;
    }
    Slot& slot = *slots[static_cast<std::size_t>(position)];

    std::string selected = "selectSlot  ";
    if (selectSlot) selected += selectSlot->IsEmpty() ? "True" : "False";
    logger().Info(selected);
    logger().InfoF("今選択しようとしているslotは {}", position);
    logger().InfoF("slotclickcount: {}", slot.GetSlotClickCount());

    // Tapping a slot that is not selected drops every other selection and highlight first.
    if (slot.GetSlotClickCount() == 0) {
        for (const engine::Ref<Slot>& each : slots) {
            if (!each) continue;
            each->HideBackImage();
            each->SetSlotClickCount(0);
        }
    }
    // Three taps on a filled slot: the first selects it (count 1), the second opens the zoom panel
    // (count 2), and the third falls to the end, which closes the panel and deselects (count 0).
    if (!slot.IsEmpty() && slot.GetSlotClickCount() == 0) {
        slot.OnSelect();
        selectSlot = &slot;
        logger().Info("今選んでいるSlotは： " + slot.ToString());
        slot.SetSlotClickCount(1);
        return;
    }
    if (slot.GetSlotClickCount() == 1) {
        if (ZoomPanel* panel = Panel()) panel->OnClickZoom();
        slot.SetSlotClickCount(2);
        const std::shared_ptr<Item> item = GetSelectItem();
        logger().Info(fmt::format("拡大しているアイテムは{}", item ? Item::TypeName(item->type) : ""));
        return;
    }
    // Also reached by tapping an empty slot with count 0: the loop above has cleared the
    // highlights, and resetting selectSlot then drops the selection.
    const int was = slot.GetSlotClickCount();
    slot.SetSlotClickCount(0);
    if (was == 2) {
        slot.HideBackImage();
        if (ZoomPanel* panel = Panel()) panel->HideZoomPanel();
    }
    selectSlot.Reset();
}

bool ItemBox::CheckSelectItem(Item::Type requiredItemType) {
    logger().Info(fmt::format("Use Item type: {}", Item::TypeName(requiredItemType)));
    if (!selectSlot) {
        logger().Info("まだ持っていないアイテムです");
        // Only a missing selection shows this refusal; a selected item of the wrong type just
        // returns false.
        ShowRefusal(kNoItemEnglish, kNoItemJapanese);
        return false;
    }
    const std::shared_ptr<Item> item = selectSlot->GetItem();
    return item && item->type == requiredItemType;
}

// Check with CheckSelectItem first: the slot emptied is the selected one, while the flag recorded
// is that of the argument.
void ItemBox::UseSelectItem(Item::Type type) {
    if (!selectSlot) {
        logger().ErrorF("ItemBox: UseSelectItem({}) with nothing selected", Item::TypeName(type));
        return;
    }
    selectSlot->RemoveItem();
    selectSlot.Reset();
    if (SaveManager::instance) SaveManager::instance->SetUsedItemFlag(type);
}

// Removes the selected item as UseSelectItem does, but records no used flag.
void ItemBox::UseHanabiraItem() {
    if (!selectSlot) {
        logger().Error("ItemBox: UseHanabiraItem with nothing selected");
        return;
    }
    selectSlot->RemoveItem();
    selectSlot.Reset();
}

// Works without a selection: every slot holding a music score is emptied.
void ItemBox::UseMusicScoreItem() {
    for (const engine::Ref<Slot>& slot : slots) {
        if (!slot || !slot->GetItem() || slot->GetItem()->type != Item::Type::MusicScore) continue;
        slot->RemoveItem();
        // The selection is dropped only if it was this slot, so another item the player has
        // selected stays selected.
        if (selectSlot == slot.Get()) selectSlot.Reset();
        if (SaveManager::instance) SaveManager::instance->SetUsedItemFlag(Item::Type::MusicScore);
    }
}

std::shared_ptr<Item> ItemBox::GetSelectItem() const { return selectSlot ? selectSlot->GetItem() : nullptr; }

ENGINE_REGISTRATION(ItemBox, registry) {
    registry.Register<ItemBox>("ItemBox")
        .Field("zoomPanel", &ItemBox::zoomPanel)
        .Handler("OnSlotClick", &ItemBox::OnSlotClick);
}

}  // namespace game
