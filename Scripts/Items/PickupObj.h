#pragma once
// An item lying in the room. Tapping it takes the item into the item bar.

#include "Scripts/Items/Item.h"
#include "engine/scene/Component.h"

namespace game {

class PickupObj : public engine::Component {
public:
    Item::Type type = Item::Type::Key00;  // scene data

    // The pickup's tap handler. With every slot of the bar full the pickup stays where it
    // is and nothing is recorded, so no item can be lost.
    void OnClickObj();
};

}  // namespace game
