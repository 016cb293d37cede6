#pragma once
// What the room objects' fixture scenes are built from: scene-file text for the parts every
// one of them has (a tap target, a pickup, a catalogue record, a signal's wiring, the
// viewpoint markers, the item bar, the own back buttons' templates), and the test base they
// share: the save record written before a load and read back after, and the questions the
// tests ask of the scene (shown, reachable by a tap, the back buttons, the effects played,
// the log lines since a mark, the item bar's slots).

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/Item.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/Slot/Slot.h"
#include "engine/core/Files.h"
#include "engine/input/TapRouter.h"
#include "tests/support/GameTest.h"
#include "tests/support/SceneParts.h"

namespace game::testing::room {

inline std::string Vec(glm::vec3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }

// "a", "b", ... (without the brackets).
inline std::string Quoted(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out;
}

// [1, 2, 3]
inline std::string IntList(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ", ") + std::to_string(v);
    return "[" + out + "]";
}

// A field of a component in one of the shipped room files (content/scenes/game/room/
// <room>.json), as scene-file text: the level data (a lock's answer) the fixtures take from the
// game itself, so that the rooms and the tests cannot hold different answers. "" (and a line on
// stderr) when the file or the field is missing, which the fixture's load then reports.
// Defined in RoomObjectScene.cpp, which alone reads JSON.
std::string ShippedField(const std::string& room, const std::string& componentType, const std::string& field);
// The same field read as a list of whole numbers, or of true and false (empty when it is none).
std::vector<int> ShippedInts(const std::string& room, const std::string& componentType, const std::string& field);
std::vector<bool> ShippedBools(const std::string& room, const std::string& componentType, const std::string& field);

// A box collider whose tap calls method on the component at target (with an int argument
// when arg is given).
inline std::string TapCollider(const std::string& target, const std::string& method, glm::vec3 size,
                               std::optional<int> arg = std::nullopt) {
    return fmt::format(R"({{ "type": "BoxCollider", "size": {}, "onTap": {{ "target": "{}", "method": "{}"{} }} }})",
                       Vec(size), target, method, arg ? fmt::format(R"(, "arg": {})", *arg) : "");
}
inline std::string TapCollider(const std::string& target, const std::string& method, float size,
                               std::optional<int> arg = std::nullopt) {
    return TapCollider(target, method, glm::vec3(size), arg);
}

// An object at `at` with these components (comma-separated) and more keys (each preceded
// by a comma).
inline std::string ObjectAt(const std::string& name, glm::vec3 at, const std::string& components,
                            const std::string& moreKeys = "") {
    return fmt::format(R"({{ "name": "{}", "position": {}, "components": [ {} ]{} }})", name, Vec(at), components,
                       moreKeys);
}

// A pickup of the item kind `name` (its object's name too); path: where it hangs in the tree
// (its name at the root), which its tap target calls.
inline std::string Pickup(const std::string& name, glm::vec3 at, float colliderSize, const std::string& path = "") {
    return fmt::format(R"({{ "name": "{0}", "tag": "Items", "position": {1},
      "components": [ {2}, {{ "component": "PickupObj", "type": "{0}" }} ] }})",
                       name, Vec(at),
                       TapCollider((path.empty() ? name : path) + "#PickupObj", "OnClickObj", colliderSize));
}
inline std::string Pickup(Item::Type type, glm::vec3 at, float colliderSize, const std::string& path = "") {
    return Pickup(std::string(Item::TypeName(type)), at, colliderSize, path);
}

// The catalogue's record of a kind; zoomTemplate: its close-up model's template ("" none).
inline std::string CatalogueRecord(const std::string& name, const std::string& zoomTemplate = "") {
    return fmt::format(
        R"({{ "type": "{0}", "sprite": "icon-{0}",{1} "itemJapaneseName": "{0}の和名", "itemEnglishName": "{0}", "itemObjectName": "{0}" }})",
        name, zoomTemplate.empty() ? "" : fmt::format(R"( "zoomTemplate": "@{}",)", zoomTemplate));
}
inline std::string CatalogueRecords(const std::vector<Item::Type>& types, const std::string& zoomTemplate = "") {
    std::string records;
    for (Item::Type type : types)
        records +=
            (records.empty() ? "" : ",\n      ") + CatalogueRecord(std::string(Item::TypeName(type)), zoomTemplate);
    return records;
}
inline std::vector<Item::Type> EveryItemType() {
    std::vector<Item::Type> types;
    for (std::size_t i = 0; i < kItemTypeCount; ++i) types.push_back(static_cast<Item::Type>(i));
    return types;
}

// A signal's list calling one handler.
inline std::string Wire(const std::string& target, const std::string& method) {
    return fmt::format(R"([ {{ "target": "{}", "method": "{}" }} ])", target, method);
}

// The 55 viewpoint markers VP0..VP54 under "Viewpoints" and the zoom setter's list of them,
// each marker at place(i) = {position, rotation}.
struct ViewpointMarkers {
    std::string markers;  // the children of "Viewpoints"
    std::string table;    // the cameraPositions list, without its brackets
};
inline ViewpointMarkers MarkersAt(const std::function<std::pair<glm::vec3, glm::vec3>(int)>& place) {
    ViewpointMarkers out;
    for (int i = 0; i < static_cast<int>(SubCameraZoomSetter::subCameraPositions::Max); ++i) {
        const auto [position, rotation] = place(i);
        out.markers += fmt::format(R"({}{{ "name": "VP{}", "position": {}, "rotation": {} }})", i ? ",\n" : "", i,
                                   Vec(position), Vec(rotation));
        out.table += fmt::format(R"({}"Viewpoints/VP{}")", i ? ", " : "", i);
    }
    return out;
}

// The views' objects: the main camera, the close-up camera (subCamera: its object, or a
// rig holding it; subCameraRef: the path of its Camera), the main camera's marker, the
// viewpoint markers, and "Views" with the camera manager, the main camera's position setter
// and the zoom setter (its shared back button from the SharedBackButton template, under
// Canvas/BackButtons).
inline std::string ViewsObjects(const ViewpointMarkers& views, const std::string& subCamera,
                                const std::string& subCameraRef, glm::vec3 mainCameraMarker = {7.5f, 3.25f, -2.0f}) {
    return fmt::format(R"JSON(
    {{ "name": "Main Camera", "tag": "MainCamera", "components": [ {{ "type": "Camera", "depth": 0 }} ] }},
    {subCamera},
    {{ "name": "MainCameraPosition", "position": {marker} }},
    {{ "name": "Viewpoints", "children": [
{markers}
    ] }},
    {{ "name": "Views", "components": [
        {{ "type": "CameraManager", "mainCameraPositionSetter": "Views#MainCameraPositionSetter", "backArrow": "Canvas/BackArrow" }},
        {{ "type": "MainCameraPositionSetter" }},
        {{ "type": "SubCameraZoomSetter", "subCamera": "{subCameraRef}", "cameraPositions": [{table}],
          "buttonParent": "Canvas/BackButtons", "subCameraBackButton": "@SharedBackButton" }} ] }})JSON",
                       fmt::arg("subCamera", subCamera), fmt::arg("marker", Vec(mainCameraMarker)),
                       fmt::arg("markers", views.markers), fmt::arg("subCameraRef", subCameraRef),
                       fmt::arg("table", views.table));
}

// The close-up camera on a turned rig, for ViewsObjects: a camera that does not stand at the
// scene's root must still be placed exactly on each viewpoint.
inline constexpr const char* kSubCameraOnRig =
    R"({ "name": "SubRig", "position": [1, 2, 3], "rotation": [0, 30, 0],
       "children": [ { "name": "SubCamera", "components": [ { "type": "Camera", "depth": 1 } ] } ] })";
inline constexpr const char* kSubCameraOnRigRef = "SubRig/SubCamera#Camera";

// Children of "Canvas": the arrows that turn the room view, the back arrow (hidden in the
// room view) and the parent of the back buttons.
inline std::string TurnArrows() {
    return R"JSON({ "name": "RightArrow", "components": [ { "type": "RectTransform", "rect": [440, 0, 160, 160] }, { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "Views#CameraManager", "method": "TurnRight" } ] } ] },
        { "name": "LeftArrow", "components": [ { "type": "RectTransform", "rect": [-440, 0, 160, 160] }, { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "Views#CameraManager", "method": "TurnLeft" } ] } ] })JSON";
}
inline std::string BackArrow() {
    return R"JSON({ "name": "BackArrow", "active": false, "components": [ { "type": "RectTransform", "rect": [0, -860, 160, 160] }, { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "Views#CameraManager", "method": "OnBackButton" } ] } ] })JSON";
}
inline std::string BackButtonsParent() {
    return R"JSON({ "name": "BackButtons", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ] })JSON";
}

// The services a room object's close-ups call on, each on an object of its own: the save
// store ("Save"), the sound effects ("Audio"), the catalogue of these records with its
// database, the item bar and the pickup restore ("Items"), and the bar's ten slots on a
// canvas of their own ("BarCanvas"), along the bottom of the screen.
inline std::string ItemAndSoundServices(const std::string& records) {
    return fmt::format(R"JSON(
    {{ "name": "Save", "components": [ {{ "type": "SaveManager" }} ] }},
    {{ "name": "Audio", "components": [ {{ "type": "AudioSource" }},
        {{ "type": "AudioManager", "audioSourceSE": "Audio#AudioSource", "seList": [{effects}] }} ] }},
    {{ "name": "Catalogue", "components": [ {{ "type": "ItemDatabaseEntity", "items": [ {records} ] }} ] }},
    {{ "name": "Database", "components": [ {{ "type": "ItemDatabase", "itemDatabaseEntity": "Catalogue#ItemDatabaseEntity" }} ] }},
    {{ "name": "Items", "components": [ {{ "type": "ItemBox" }}, {{ "type": "ItemManager" }} ] }},
    {{ "name": "BarCanvas", "components": [ {{ "type": "Canvas", "sortOrder": 2 }} ], "children": [
        {{ "name": "PanelItemBoxParent", "children": [ {slots} ] }} ] }})JSON",
                       fmt::arg("effects", EffectNamesJson()), fmt::arg("records", records),
                       fmt::arg("slots", ItemBarSlotsJson("BarCanvas/PanelItemBoxParent", 860)));
}

// The ten item-bar slots with their back and icon images, 100 units apart, under
// Canvas/PanelItemBoxParent, each tapping the item box at itemBox (an object#component
// path) with its index.
inline std::string ItemBarSlotsWithIcons(const std::string& itemBox, bool iconsStartClear) {
    std::string slots;
    for (int i = 0; i < 10; ++i)
        slots += fmt::format(
            R"({0}{{ "name": "Slot{1}", "components": [
              {{ "type": "RectTransform", "rect": [{2}, 0, 100, 100] }}, {{ "type": "Image" }},
              {{ "type": "Button", "onClick": [ {{ "target": "{3}", "method": "OnSlotClick", "arg": {1} }} ] }},
              {{ "type": "Slot", "backImage": "Canvas/PanelItemBoxParent/Slot{1}/Back", "image": "Canvas/PanelItemBoxParent/Slot{1}/Icon#Image" }} ],
            "children": [
              {{ "name": "Back", "components": [ {{ "type": "RectTransform", "rect": [0, 0, 100, 100] }}, {{ "type": "Image", "raycastTarget": false }} ] }},
              {{ "name": "Icon", "components": [ {{ "type": "RectTransform", "rect": [0, 0, 80, 80] }}, {{ "type": "Image", "raycastTarget": false{4} }} ] }} ] }})",
            i ? ",\n          " : "", i, -450 + 100 * i, itemBox, iconsStartClear ? R"(, "color": [1, 1, 1, 0])" : "");
    return slots;
}

// An own back button's template, lying over the back arrow like the shared one (withButton:
// with a Button component of its own).
inline std::string BackButtonTemplate(const std::string& name, bool withButton = false) {
    return fmt::format(
        R"("{0}": {{ "name": "{0}", "components": [ {{ "type": "RectTransform", "rect": [0, -860, 160, 160] }}, {{ "type": "Image" }}{1} ] }})",
        name, withButton ? R"(, { "type": "Button" })" : "");
}
inline std::string BackButtonTemplates(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* name : names) out += (out.empty() ? "" : ",\n    ") + BackButtonTemplate(name);
    return out;
}

// The scene text with more templates (comma-separated) at the front of its "templates".
inline std::string WithTemplates(std::string sceneText, const std::string& templates) {
    const std::string anchor = R"("templates": {)";
    const std::size_t at = sceneText.find(anchor);
    if (at == std::string::npos || templates.empty()) return sceneText;
    sceneText.insert(at + anchor.size(), "\n    " + templates + ",");
    return sceneText;
}

// The test base of the room objects' fixtures.
class RoomObjectTest : public GameTest {
protected:
    using Flag = SaveManager::GimmickFlag;

    // A save record with these flags solved, these kinds taken and these used up (a used kind
    // is not marked taken by itself).
    static SaveData SaveRecord(std::initializer_list<Flag> flags, std::initializer_list<Item::Type> taken = {},
                               std::initializer_list<Item::Type> used = {}) {
        SaveData data;
        for (Flag f : flags) data.gimmick[static_cast<std::size_t>(f)] = true;
        for (Item::Type t : taken) data.getItems[static_cast<std::size_t>(t)] = true;
        for (Item::Type t : used) data.usedItems[static_cast<std::size_t>(t)] = true;
        return data;
    }
    // Writes the save file the next load starts from, as a continued game finds it.
    void WriteSave(const SaveData& data) {
        ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, DataFile("SaveData.json"), SaveDataToJson(data)));
    }
    // What the save file holds now (a blank record while there is none).
    SaveData SavedRecord() {
        const std::optional<std::string> text = ReadDataFile("SaveData.json");
        return text ? SaveDataFromJson(*text).data : SaveData{};
    }
    bool SavedFlag(Flag flag) { return SavedRecord().gimmick[static_cast<std::size_t>(flag)]; }
    bool SavedUsed(Item::Type type) { return SavedRecord().usedItems[static_cast<std::size_t>(type)]; }

    // Whether a player's tap at the shown object's on-screen centre would reach it now (false
    // for hidden objects, switched-off tap targets and those covered by something else).
    bool Reachable(const std::string& name) {
        engine::GameObject* target = scene().Find(name);
        if (!target) return false;
        std::string why;
        const std::optional<glm::vec2> point = engine::TapPointOf(scene(), *target, why);
        return point && engine::TapReaches(engine::HitTest(scene(), *point), *target);
    }
    // How many shown objects have that name (back buttons go at the end of a frame).
    std::size_t CountOf(const std::string& name) { return scene().FindAll(name).size(); }

    // The back buttons under Canvas/BackButtons not yet destroyed, by name, oldest first.
    std::vector<std::string> BackButtons() {
        std::vector<std::string> names;
        engine::GameObject* parent = scene().FindByPath("Canvas/BackButtons");
        EXPECT_NE(parent, nullptr) << "no Canvas/BackButtons";
        if (!parent) return names;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (!parent->Child(i).destroyPending()) names.push_back(parent->Child(i).name());
        return names;
    }

    // The sound effects played so far (music left out).
    std::vector<std::string> EffectsPlayed() const {
        std::vector<std::string> effects;
        for (const auto& sound : audio_.Played())
            if (sound.kind == engine::NullAudioBackend::PlayedSound::Kind::Effect) effects.push_back(sound.clip);
        return effects;
    }

    // Log lines written from now on: mark, act, then LinesSince(mark) (informational lines).
    std::size_t LogMark() const { return log_.InfoTexts().size(); }
    std::vector<std::string> LinesSince(std::size_t mark) const {
        const std::vector<std::string> all = log_.InfoTexts();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
    }
    bool LoggedSince(std::size_t mark, const std::string& line) const {
        const std::vector<std::string> lines = LinesSince(mark);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // The item bar's slot holding the kind, or -1.
    static int SlotOf(Item::Type type) {
        for (std::size_t i = 0; i < ItemBox::kSlotCount; ++i) {
            const auto& slot = ItemBox::instance->slots[i];
            if (slot && slot->GetItem() && slot->GetItem()->type == type) return static_cast<int>(i);
        }
        return -1;
    }
    static bool InItemBar(Item::Type type) { return SlotOf(type) >= 0; }
    // Selects the kind in the bar with a tap on its slot, as a player does.
    void Select(Item::Type type) {
        const int slot = SlotOf(type);
        ASSERT_GE(slot, 0) << Item::TypeName(type) << " is in no slot";
        Tap(fmt::format("Slot{}", slot));
    }
};

}  // namespace game::testing::room
