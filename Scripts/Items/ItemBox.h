#pragma once
// The item bar of the game scene: ten slots under "PanelItemBoxParent". A tap selects a
// slot's item, a second tap opens the item close-up, a third closes it and drops the
// selection. Room objects ask CheckSelectItem and, on true, consume with UseSelectItem.

#include <array>
#include <cstddef>
#include <memory>

#include "Scripts/Items/Item.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Slot;
class ZoomPanel;

class ItemBox : public engine::Component {
public:
    static constexpr std::size_t kSlotCount = 10;

    static inline ItemBox* instance = nullptr;
    std::array<engine::Ref<Slot>, kSlotCount> slots;  // in the order of the slot objects
    engine::Ref<Slot> selectSlot;                     // none, or a slot that holds an item
    engine::Ref<ZoomPanel> zoomPanel;                 // scene data

    void Awake() override;
    void OnDestroy() override;

    // Fills slots from the children of "PanelItemBoxParent".
    void SetSlots();
    // Records the kind as acquired and puts the item into the first empty slot. False when
    // every slot is full (the item is then recorded but shown nowhere; PickupObj asks
    // HasEmptySlot first so a tap never gets here with a full bar).
    bool SetItem(std::shared_ptr<Item> item);
    bool HasEmptySlot() const;
    // Tap handler of every slot button; position is the slot's index 0 to 9.
    void OnSlotClick(int position);
    // Whether the selected item is of the required kind; a wrong item stays selected.
    bool CheckSelectItem(Item::Type requiredItemType);
    // Consumes the selected item and records type as used (after a true CheckSelectItem).
    void UseSelectItem(Item::Type type);
    // Consumes the selected petal without recording it as used: the garden shoji records
    // the petals itself once its puzzle is solved.
    void UseHanabiraItem();
    // Takes the music score out of whichever slot holds it, selected or not, and records it.
    void UseMusicScoreItem();
    // The selected slot's item, or null when nothing is selected.
    std::shared_ptr<Item> GetSelectItem() const;

private:
    ZoomPanel* Panel() const;
};

}  // namespace game
