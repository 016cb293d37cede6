#pragma once
// Pieces of scene-file text that many fixture scenes share.

#include <fmt/format.h>

#include <string>

#include "Scripts/Audio/AudioManager.h"

namespace game::testing {

// Every effect's clip name in the order of AudioManager::SE, quoted and comma-separated: the
// audio service's seList.
inline std::string EffectNamesJson() {
    std::string effects;
    for (const std::string& name : AudioManager::SENames()) effects += (effects.empty() ? "\"" : ", \"") + name + "\"";
    return effects;
}

// The ten slots of the item bar, 100 units apart at height y, under barPath (the canvas's
// "PanelItemBoxParent"), each tapping ItemBox's OnSlotClick with its index.
inline std::string ItemBarSlotsJson(const std::string& barPath, int y) {
    std::string slots;
    for (int i = 0; i < 10; ++i)
        slots += fmt::format(R"({}{{ "name": "Slot{}", "components": [
            {{ "type": "RectTransform", "rect": [{}, {}, 90, 90] }}, {{ "type": "Image" }},
            {{ "type": "Button", "onClick": [ {{ "target": "Items#ItemBox", "method": "OnSlotClick", "arg": {} }} ] }},
            {{ "type": "Slot", "image": "{}/Slot{}#Image" }} ] }})",
                             i ? ",\n" : "", i, -450 + 100 * i, y, i, barPath, i);
    return slots;
}

}  // namespace game::testing
