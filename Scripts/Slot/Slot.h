#pragma once
// One slot of the item bar: the held item's icon, a highlight shown while it is selected,
// and its tap state (0 not selected, 1 selected, 2 selected with the close-up open).

#include <cstdint>
#include <memory>
#include <string>

#include "Scripts/Items/Item.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class Slot : public engine::Component {
public:
    engine::ObjectRef backImage;       // scene data: the highlight behind the icon
    engine::Ref<engine::Image> image;  // scene data: shows the held item's icon
    std::shared_ptr<Item> item;        // none while the slot is empty
    std::int32_t clickCount = 0;

    void Start() override;

    // Holds item and shows its sprite (the image becomes opaque).
    void Set(std::shared_ptr<Item> newItem);
    // Empty again: no icon (the image turns transparent), no highlight, tap state 0.
    void RemoveItem();
    std::shared_ptr<Item> GetItem() const { return item; }
    bool IsEmpty() const { return item == nullptr; }
    void OnSelect();
    void HideBackImage();
    void SetSlotClickCount(int cc);
    // Logs "ClickCount: <n>" on every call.
    int GetSlotClickCount();
    // "<object name> (Slot)", as the log writes a slot.
    std::string ToString() const;
};

}  // namespace game
