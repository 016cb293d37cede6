/*
 * Builds the scene as JSON text, so that a test can vary it through a few options. ItemSceneText
 * collects a record, a pickup and a model template for each kind, then the slots, and puts these
 * pieces into one large format string. The pieces refer to one another by name, so an object
 * renamed in one place has to be renamed wherever a path or target mentions it. In the format
 * strings a doubled brace stands for a single one in the JSON.
 */
#pragma once
// A small game scene for the item tests: the save store, the catalogue (one record per
// kind, with a close-up model template each), the item bar with its ten slots, the item
// close-up panel, the pickup restore and one tappable pickup per kind lying in the room.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "Scripts/Items/Item.h"

namespace game::testing {

struct ItemSceneOptions {
    // A value other than 10 gives the bar the wrong number of children, which the item box reports
    // as an error.
    int slotCount = 10;
    // Extra catalogue entries put in front of the generated ones (raw JSON, comma-free).
    std::vector<std::string> leadingRecords;
    // Written inverted into the panel's "active" field: true here gives "active": false.
    bool zoomPanelStartsHidden = false;
};

// The template name is passed without the @, which is added here: "PencilModel" becomes
// "@PencilModel" and refers to the key of that name under "templates".
inline std::string ItemRecordJson(Item::Type type, const std::string& templateName) {
    const std::string name(Item::TypeName(type));
    return fmt::format(
        R"({{ "type": "{0}", "sprite": "icon-{0}", "zoomTemplate": "@{1}", "itemJapaneseName": "{0}の和名",)"
        R"( "itemEnglishName": "{0} in English", "itemObjectName": "{0}" }})",
        name, templateName);
}

inline std::string ItemSceneText(const ItemSceneOptions& options = {}) {
    // The extra records go first because the first record of a kind is the one that answers.
    std::vector<std::string> records = options.leadingRecords;
    std::string pickups;
    std::string templates;
    for (std::size_t i = 0; i < kItemTypeCount; ++i) {
        const auto type = static_cast<Item::Type>(i);
        const std::string name(Item::TypeName(type));
        records.push_back(ItemRecordJson(type, name + "Model"));
        // A grid in front of the camera, clear of the item bar at the bottom of the screen.
        const std::size_t row = i / 4;
        const std::size_t column = i % 4;
        // Kind 5 is in row 1, column 1, so it lies at x = -0.8, y = 2.3; kind 16 is in row 4,
        // column 0, at x = -2.4, y = -1.3. The steps of 1.6 and 1.2 are wider than the 0.6
        // colliders, so neighbours do not overlap.
        const float x = -2.4f + 1.6f * static_cast<float>(column);
        const float y = 3.5f - 1.2f * static_cast<float>(row);
        // The component is named by "component" here, because "type" holds the item kind. Each
        // pickup can end with a comma since the Canvas object follows in the same list.
        pickups += fmt::format(
            R"(    {{ "name": "{0}", "tag": "Items", "position": [{1}, {2}, 0],
      "components": [ {{ "type": "BoxCollider", "size": [0.6, 0.6, 0.6], "onTap": {{ "target": "{0}#PickupObj", "method": "OnClickObj" }} }},
                      {{ "component": "PickupObj", "type": "{0}" }} ] }},
)",
            name, x, y);
        // The comma after each template is valid because the "Unused" entry closes the block.
        templates += fmt::format(
            R"(    "{0}Model": {{ "name": "{0}Model", "position": [0.5, 0.25, -1], "rotation": [0, 45, 0], "scale": [2, 2, 2] }},
)",
            name);
    }
    std::string recordList;
    // The separator goes before each record but the first, so none is left over at the end.
    for (std::size_t i = 0; i < records.size(); ++i) recordList += (i ? ",\n      " : "      ") + records[i];

    std::string slots;
    for (int i = 0; i < options.slotCount; ++i) {
        // The x values run from -450 for slot 0 to 450 for slot 9, which centres ten slots of
        // width 100 in the bar. Back and Icon are not raycast targets, so a tap on them reaches
        // the slot's button, which passes its own number to OnSlotClick. The last slot gets no
        // comma.
        slots += fmt::format(
            R"(          {{ "name": "Slot{0}", "components": [
              {{ "type": "RectTransform", "rect": [{1}, 0, 100, 100] }}, {{ "type": "Image" }},
              {{ "type": "Button", "onClick": [ {{ "target": "ItemBox#ItemBox", "method": "OnSlotClick", "arg": {0} }} ] }},
              {{ "type": "Slot", "backImage": "Canvas/PanelItemBoxParent/Slot{0}/Back", "image": "Canvas/PanelItemBoxParent/Slot{0}/Icon#Image" }} ],
            "children": [
              {{ "name": "Back", "components": [ {{ "type": "RectTransform", "rect": [0, 0, 100, 100] }}, {{ "type": "Image", "raycastTarget": false }} ] }},
              {{ "name": "Icon", "components": [ {{ "type": "RectTransform", "rect": [0, 0, 80, 80] }}, {{ "type": "Image", "raycastTarget": false, "color": [1, 1, 1, 0] }} ] }} ] }}{2}
)",
            i, -450 + 100 * i, i + 1 < options.slotCount ? "," : "");
    }

    // The placeholders are numbered and do not appear in order: {3}, the panel's active flag,
    // comes before {2}, the slots. Keep the argument list at the end in step with the numbers.
    return fmt::format(R"({{
  "scene": "GameScene",
  "objects": [
    {{ "name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10], "components": [ {{ "type": "Camera" }} ] }},
    {{ "name": "Close-up Camera", "active": false, "components": [ {{ "type": "Camera", "depth": 1 }} ] }},
    {{ "name": "SaveManager", "components": [ {{ "type": "SaveManager" }} ] }},
    {{ "name": "Catalogue", "components": [ {{ "type": "ItemDatabaseEntity", "items": [
{0} ] }} ] }},
    {{ "name": "ItemDatabase", "components": [ {{ "type": "ItemDatabase", "itemDatabaseEntity": "Catalogue#ItemDatabaseEntity" }} ] }},
    {{ "name": "ItemBox", "components": [ {{ "type": "ItemBox", "zoomPanel": "Canvas#ZoomPanel" }} ] }},
    {{ "name": "ItemManager", "components": [ {{ "type": "ItemManager" }} ] }},
{1}    {{ "name": "Canvas",
      "components": [ {{ "type": "Canvas" }},
                      {{ "type": "ZoomPanel", "zoomPanel": "Canvas/ZoomPanel", "zoomObjParent": "Canvas/ZoomPanel/ZoomObjParent",
                        "CameraMovePanel": "Canvas/CameraMovePanel" }} ],
      "children": [
        {{ "name": "CameraMovePanel", "components": [ {{ "type": "RectTransform", "rect": [0, 600, 1080, 200] }} ] }},
        {{ "name": "ZoomPanel", "active": {3}, "components": [ {{ "type": "RectTransform", "rect": [0, 300, 1080, 900] }} ],
          "children": [
            {{ "name": "ZoomObjParent", "position": [0, 10, 0] }},
            {{ "name": "ItemEnglishName", "components": [ {{ "type": "RectTransform", "rect": [0, -300, 800, 80] }}, {{ "type": "Text", "text": "English name" }} ] }},
            {{ "name": "ItemJapaneseName", "components": [ {{ "type": "RectTransform", "rect": [0, -400, 800, 80] }}, {{ "type": "Text", "text": "和名" }} ] }} ] }},
        {{ "name": "PanelItemBoxParent", "components": [ {{ "type": "RectTransform", "rect": [0, -860, 1000, 100] }} ],
          "children": [
{2}          ] }} ] }}
  ],
  "templates": {{
{4}    "Unused": {{ "name": "Unused" }}
  }}
}}
)",
                       recordList, pickups, slots, options.zoomPanelStartsHidden ? "false" : "true", templates);
}

}  // namespace game::testing
