#pragma once
// Brings the room and the item bar back to the saved state when the game scene loads: the
// pickup of every kind acquired or used is hidden, and every kind acquired and not yet used
// goes back into the bar, in Item::Type order.

#include <string>
#include <vector>

#include "Scripts/SaveManager/SaveData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class ItemManager : public engine::Component {
public:
    std::vector<engine::ObjectRef> itemObjects;  // shown objects tagged "Items" at creation
    SaveData saveData;                           // taken from SaveManager in the start step

    void Awake() override;
    void Start() override;

    void LoadItemAcquisitionData(const SaveData& saveData);

private:
    engine::GameObject* FindItemObject(const std::string& name) const;
};

}  // namespace game
