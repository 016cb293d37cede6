#pragma once
// A small game scene for the side chest (with its magazine and the puzzle box), the picture
// frame and the piano: the views of ViewsFixture.h, the save store, the sound effects, the
// item bar with its catalogue and pickup restore, and the three room objects with their
// parts placed where their close-ups see them. Built from the pieces of RoomObjectScene.h.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Items/Item.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/Slot/Slot.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Files.h"
#include "engine/input/TapRouter.h"
#include "tests/Scripts/Cameras/ViewsFixture.h"
#include "tests/Scripts/ZoomObjects/RoomObjectScene.h"
#include "tests/support/SceneParts.h"

namespace game::testing {

namespace chest_fixture {

using View = SubCameraZoomSetter::subCameraPositions;

inline int Index(View v) { return static_cast<int>(v); }

using room::IntList;
using room::Vec;

// A point seen from viewpoint v, `right` and `up` scene units off the middle of its view at
// `distance` ahead (the viewpoints only turn about y and tilt down by 10 degrees).
inline glm::vec3 InView(View v, float right, float up, float distance = 6.0f) {
    const int i = Index(v);
    const float yaw = glm::radians(ViewpointRotation(i).y);
    const float pitch = glm::radians(ViewpointRotation(i).x);
    const glm::vec3 rightAxis{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const glm::vec3 upAxis{std::sin(pitch) * std::sin(yaw), std::cos(pitch), std::sin(pitch) * std::cos(yaw)};
    return InFrontOfViewpoint(i, distance) + right * rightAxis + up * upAxis;
}

// Far enough ahead of two neighbouring viewpoints to be seen from both.
inline glm::vec3 SeenFrom(View a, View b) {
    return 0.5f * (InFrontOfViewpoint(Index(a), 40.0f) + InFrontOfViewpoint(Index(b), 40.0f));
}

// A tap target on the component at target (0.6 units a side unless told).
inline std::string Collider(const std::string& target, const std::string& method, float size = 0.6f) {
    return room::TapCollider(target, method, size);
}

// A pickup at `path` (its name is the item's).
inline std::string Pickup(Item::Type type, glm::vec3 position, const std::string& path) {
    return room::Pickup(type, position, 0.5f, path);
}

// The level data of the two locks, as the shipped rooms hold it.
inline const std::vector<int> kDrawerCode = room::ShippedInts("SideChest", "SideChest", "answer");
inline const std::vector<int> kMelody = room::ShippedInts("Piano", "Piano", "answer");

inline std::string Services() {
    const std::string records = room::CatalogueRecords(
        {Item::Type::KeyJubako, Item::Type::ScrewDriver, Item::Type::MusicScore, Item::Type::HanamiParts00});
    return fmt::format(R"JSON(,{services},
    {screwDriver},
    {musicScore})JSON",
                       fmt::arg("services", room::ItemAndSoundServices(records)),
                       // Lying in the room view, below the closet of the views' scene.
                       fmt::arg("screwDriver", Pickup(Item::Type::ScrewDriver, {6.5f, 0.75f, 6.0f}, "ScrewDriver")),
                       fmt::arg("musicScore", Pickup(Item::Type::MusicScore, {8.5f, 0.75f, 6.0f}, "MusicScore")));
}

// The side chest in the room view (top left of the closet), its drawer with the key and the
// three-dial lock, the magazine seen from the chest's and its own close-up, and the puzzle box.
inline std::string SideChestObjects() {
    std::string dials;
    for (int i = 0; i < 3; ++i)
        dials += fmt::format(R"({}{{ "name": "Dial{}", "position": {}, "components": [ {},
            {{ "type": "DialNumberChanger", "number": 0 }} ] }})",
                             i ? ", " : "", i,
                             Vec(InView(View::SideChest_DrawerKey, -1.2f + 1.2f * static_cast<float>(i), 0.5f)),
                             Collider(fmt::format("Lock/Dial{}#DialNumberChanger", i), "OnClick"));
    return fmt::format(R"JSON(,
    {{ "name": "SideChest", "position": [6.5, 6.25, 6],
       "components": [ {room}, {{ "type": "SideChest",
          "drawerCollider": "DrawerFront#BoxCollider", "magagineCollider": "Magagine#BoxCollider",
          "drawer": "SideChest/Drawer", "passNumberPanel": "Lock#PassNumberPanel", "keyJubako": "SideChest/Drawer/KeyJubako",
          "cube_01": "SideChest/Cube01", "cube_02": "SideChest/Cube02",
          "EnableClickMagagine": [ {{ "target": "Magagine#MagagineInSideChest", "method": "EnableClickMagagine" }} ],
          "DisableClickMagagine": [ {{ "target": "Magagine#MagagineInSideChest", "method": "DisableClickManagine" }} ],
          "EnableClickPuzzleBox": [ {{ "target": "PuzzleBox#PuzzleBox", "method": "EnableClickPuzzleBox" }} ],
          "DisableClickPuzzleBox": [ {{ "target": "PuzzleBox#PuzzleBox", "method": "DisableClickPuzzleBox" }} ],
          "buttonParent": "Canvas/BackButtons",
          "subCameraBackButton_drawer": "@DrawerBackButton", "subCameraBackButton_Key": "@KeyBackButton",
          "answer": {code} }} ],
       "children": [
         {{ "name": "Drawer", "children": [ {key} ] }},
         {{ "name": "Cube01" }}, {{ "name": "Cube02" }} ] }},
    {{ "name": "DrawerFront", "position": {drawerFront}, "components": [ {drawerTap} ] }},
    {{ "name": "Lock", "components": [ {{ "type": "PassNumberPanel", "dialNumbers": [ "Lock/Dial0#DialNumberChanger", "Lock/Dial1#DialNumberChanger", "Lock/Dial2#DialNumberChanger" ] }} ],
       "children": [ {dials},
         {{ "name": "Enter", "position": {enter}, "components": [ {enterTap} ] }} ] }},
    {{ "name": "Magagine", "position": {magagine},
       "components": [ {magagineTap}, {{ "type": "MagagineInSideChest",
          "magagineOpen": "Magagine/Open", "magagineClose": "Magagine/Closed",
          "EnableSideChestClick": [ {{ "target": "SideChest#SideChest", "method": "EnableClickSideChest" }} ],
          "DisableSideChestClick": [ {{ "target": "SideChest#SideChest", "method": "DisableClickSideChest" }} ],
          "EnablePuzzleBoxClick": [ {{ "target": "PuzzleBox#PuzzleBox", "method": "EnableClickPuzzleBox" }} ],
          "DisablePuzzleBoxClick": [ {{ "target": "PuzzleBox#PuzzleBox", "method": "DisableClickPuzzleBox" }} ] }} ],
       "children": [ {{ "name": "Open" }}, {{ "name": "Closed" }} ] }},
    {{ "name": "PuzzleBox", "position": {box},
       "components": [ {boxTap},
         {{ "type": "PuzzleBox", "boxCollider": "PuzzleBox#BoxCollider", "plateCollider": "Plate#BoxCollider",
            "boxDrawer": "PuzzleBox/Drawer", "cube": "PuzzleBox/Cube",
            "EnableClickSideChest": [ {{ "target": "SideChest#SideChest", "method": "EnableClickSideChest" }} ],
            "DisableClickSideChest": [ {{ "target": "SideChest#SideChest", "method": "DisableClickSideChest" }} ],
            "EnableClickMagagine": [ {{ "target": "Magagine#MagagineInSideChest", "method": "EnableClickMagagine" }} ],
            "DisableClickMagagine": [ {{ "target": "Magagine#MagagineInSideChest", "method": "DisableClickManagine" }} ] }} ],
       "children": [ {{ "name": "Drawer" }}, {{ "name": "Cube" }} ] }},
    {{ "name": "Plate", "position": {plate}, "components": [ {plateTap} ] }})JSON",
                       fmt::arg("room", Collider("SideChest#SideChest", "OnClick", 0.8f)),
                       fmt::arg("code", IntList(kDrawerCode)),
                       // The drawer is a child of the chest; the key is placed in world terms through
                       // the chest's position so that it lies in the chest's close-up.
                       fmt::arg("key", Pickup(Item::Type::KeyJubako,
                                              InView(View::SideChest, 1.0f, -1.5f) - glm::vec3(6.5f, 6.25f, 6.0f),
                                              "SideChest/Drawer/KeyJubako")),
                       fmt::arg("drawerFront", Vec(InView(View::SideChest, 0.0f, -1.5f))),
                       fmt::arg("drawerTap", Collider("SideChest#SideChest", "OnDrawerClick", 0.8f)),
                       fmt::arg("dials", dials), fmt::arg("enter", Vec(InView(View::SideChest_DrawerKey, 0.0f, -1.0f))),
                       fmt::arg("enterTap", Collider("SideChest#SideChest", "OnKeyButton")),
                       fmt::arg("magagine", Vec(SeenFrom(View::SideChest, View::SideChest_Magagine))),
                       fmt::arg("magagineTap", Collider("Magagine#MagagineInSideChest", "OnMagagineClick", 2.0f)),
                       fmt::arg("box", Vec(InView(View::SideChest, 0.0f, 1.5f))),
                       fmt::arg("boxTap", Collider("PuzzleBox#PuzzleBox", "OnClickBox", 0.8f)),
                       fmt::arg("plate", Vec(InView(View::SideChest_PuzzleBox, 0.0f, 0.0f))),
                       fmt::arg("plateTap", Collider("PuzzleBox#PuzzleBox", "OnClickPlate", 0.8f)));
}

// The picture in the room view (top right of the closet), its frame seen in its close-up and
// the screws in the close-up of the screws.
inline std::string PictureObjects() {
    return fmt::format(R"JSON(,
    {{ "name": "PictureOnWall", "position": [8.5, 6.25, 6],
       "components": [ {room}, {{ "type": "Picture", "flameCollider": "Frame#BoxCollider", "picture": "PictureOnWall/Painting",
          "screws": "Screws" }} ],
       "children": [ {{ "name": "Painting", "position": [7.5, 8, -10] }} ] }},
    {{ "name": "Frame", "position": {frame}, "components": [ {frameTap} ] }},
    {{ "name": "Screws", "position": {screws}, "components": [ {screwsTap} ] }})JSON",
                       fmt::arg("room", Collider("PictureOnWall#Picture", "PictureClick", 0.8f)),
                       fmt::arg("frame", Vec(InView(View::Picture, 0.0f, 0.0f))),
                       fmt::arg("frameTap", Collider("PictureOnWall#Picture", "flameClick", 1.0f)),
                       fmt::arg("screws", Vec(InView(View::PictureZoom, 0.0f, 0.0f))),
                       fmt::arg("screwsTap", Collider("PictureOnWall#Picture", "ScrewClick", 1.0f)));
}

// The piano in the room view (under the closet), its keyboard in its close-up, the eight keys
// in the keyboard's close-up, and the hanami piece under the cover, seen from the piano's
// close-up. The keys rest 0.87 above their row.
inline std::string PianoObjects() {
    const glm::vec3 row = InView(View::Piano_Kenban, 0.0f, 0.0f) - glm::vec3(0.0f, 0.87f, 0.0f);
    const float yaw = glm::radians(ViewpointRotation(Index(View::Piano_Kenban)).y);
    const glm::vec3 rightAxis{std::cos(yaw), 0.0f, -std::sin(yaw)};
    std::string keys;
    std::string keyRefs;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = (-1.75f + 0.5f * static_cast<float>(i)) * rightAxis + glm::vec3(0.0f, 0.87f, 0.0f);
        keys += (i ? ", " : "") +
                room::ObjectAt(fmt::format("Key{}", i), local, room::TapCollider("Piano#Piano", "OnKeyClick", 0.4f, i));
        keyRefs += fmt::format(R"({}"Keyboard/Key{}")", i ? ", " : "", i);
    }
    return fmt::format(
        R"JSON(,
    {{ "name": "Piano", "position": [7.5, 0.25, 6],
       "components": [ {room}, {{ "type": "SequencePuzzle" }},
         {{ "type": "Piano", "kenbanCollider": "Kenban#BoxCollider", "keys": [ {keyRefs} ],
            "piano": "Piano/Body", "pianoBottomCover": "Piano/Body/Cover", "hanamiParts00": "HanamiParts00",
            "sequencePuzzle": "Piano#SequencePuzzle", "answer": {melody} }} ],
       "children": [ {{ "name": "Body", "position": [0, -5.2, 0], "children": [ {{ "name": "Cover" }} ] }} ] }},
    {{ "name": "Kenban", "position": {kenban}, "components": [ {kenbanTap} ] }},
    {{ "name": "Keyboard", "position": {row}, "children": [ {keys} ] }},
    {piece})JSON",
        fmt::arg("room", Collider("Piano#Piano", "OnClick", 0.8f)), fmt::arg("keyRefs", keyRefs),
        fmt::arg("melody", IntList(kMelody)), fmt::arg("kenban", Vec(InView(View::Piano, -1.0f, 0.0f))),
        fmt::arg("kenbanTap", Collider("Piano#Piano", "OnKenbanClick", 1.0f)), fmt::arg("row", Vec(row)),
        fmt::arg("keys", keys),
        fmt::arg("piece", Pickup(Item::Type::HanamiParts00, InView(View::Piano, 1.0f, 0.0f), "HanamiParts00")));
}

inline std::string SceneText() {
    // The chest's own back buttons, over the back arrow like the shared one.
    return room::WithTemplates(ViewsSceneText(Services() + SideChestObjects() + PictureObjects() + PianoObjects()),
                               room::BackButtonTemplate("DrawerBackButton", true) + ",\n    " +
                                   room::BackButtonTemplate("KeyBackButton", true));
}

// Vectors compared within float noise.
MATCHER_P(Near, expected, "") { return glm::distance(arg, expected) < 1e-4f; }

}  // namespace chest_fixture

class ChestPictureAndPianoTest : public room::RoomObjectTest {
protected:
    using View = SubCameraZoomSetter::subCameraPositions;

    void SetUp() override { RegisterZoomProbe(); }

    // A game scene started from a save file with these flags and items taken (none: no file).
    void StartGame(std::initializer_list<Flag> flags = {}, std::initializer_list<Item::Type> taken = {},
                   std::initializer_list<Item::Type> used = {}) {
        if (flags.size() || taken.size() || used.size()) {
            SaveData data = SaveRecord(flags, taken, used);
            for (Item::Type t : used) data.getItems[static_cast<std::size_t>(t)] = true;  // used: taken first
            WriteSave(data);
        }
        LoadSceneText("GameScene", chest_fixture::SceneText());
        audio_.ClearPlayed();
    }

    template <typename T>
    T& Get(const std::string& path) {
        engine::GameObject* object = scene().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = scene().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    glm::vec3 LocalPosition(const std::string& path) { return Object(path).transform().localPosition(); }
    glm::vec3 LocalEuler(const std::string& path) { return Object(path).transform().localEulerAngles(); }

    bool CanTap(const std::string& name) { return Reachable(name); }
    std::size_t Count(const std::string& name) { return CountOf(name); }

    // The capture's informational lines equal to text.
    static long Lines(const engine::LogCapture& capture, const std::string& text) {
        const std::vector<std::string> lines = capture.InfoTexts();
        return static_cast<long>(std::count(lines.begin(), lines.end(), text));
    }

    // Every sound played since the last call.
    std::vector<std::string> Effects() {
        std::vector<std::string> names;
        for (const auto& p : audio_.Played()) names.push_back(p.clip);
        audio_.ClearPlayed();
        return names;
    }
};

}  // namespace game::testing
