#pragma once
// A game scene for the garden group: the views (main camera facing North from
// MainCameraPosition, the close-up camera at the scene root so that it stands exactly on its
// viewpoint markers), the save store, the sound effects, the item bar with the catalogue and
// the pickup restore, and the garden shoji with its petal lock, the garden with its hint
// objects, the cherry tree, the bench with two pairs of footwear, a stand-in for the tiered
// box, and the exit fusuma with its key hole.
//
// Layout: the shoji stands in the North view and is also what the door's viewpoint looks at
// (its inner panels are its tap targets, so the garden behind it is reached only when it is
// open); the exit's left panel stands in the East view and is what the exit's viewpoint looks
// at. Every other viewpoint stands far off on its own, looking along +z at its own parts.
// All back buttons lie over the back arrow, so only the newest one can be tapped. Built from
// the pieces of RoomObjectScene.h.

#include <fmt/format.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/Item.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/Slot/Slot.h"
#include "Scripts/ZoomObjects/Endai.h"
#include "Scripts/ZoomObjects/Fusuma_Exit.h"
#include "Scripts/ZoomObjects/Garden.h"
#include "Scripts/ZoomObjects/SakuraTree.h"
#include "Scripts/ZoomObjects/ShojiFacingGarden.h"
#include "engine/core/Files.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Registry.h"
#include "tests/Scripts/ZoomObjects/RoomObjectScene.h"
#include "tests/support/SceneParts.h"

namespace game::testing::garden {

using Pos = SubCameraZoomSetter::subCameraPositions;
using Flag = SaveManager::GimmickFlag;
using Played = engine::NullAudioBackend::PlayedSound;

// The tiered food box as the garden's signals see it: only its switch pair and its tap.
class TieredBoxProbe : public engine::Component {
public:
    bool isClickable_jubako = true;
    int taps = 0;
    void EnableClickJubako() { SetClickable(logger(), isClickable_jubako, "Jubako", true); }
    void DisableClickFudzukueDrawar() { SetClickable(logger(), isClickable_jubako, "Jubako", false); }
    void OnClick() {
        if (isClickable_jubako) ++taps;
    }
};

inline void RegisterTieredBoxProbe(engine::Registry& registry) {
    registry.Register<TieredBoxProbe>("TieredBoxProbe")
        .Handler("EnableClickJubako", &TieredBoxProbe::EnableClickJubako)
        .Handler("DisableClickFudzukueDrawar", &TieredBoxProbe::DisableClickFudzukueDrawar)
        .Handler("OnClick", &TieredBoxProbe::OnClick);
}

inline constexpr glm::vec3 kMarker{0.0f, 1.0f, 0.0f};            // MainCameraPosition
inline constexpr glm::vec3 kShoji{0.0f, 1.0f, 6.0f};             // in the North view
inline constexpr glm::vec3 kShojiView{0.0f, 1.0f, 3.0f};         // viewpoint ShojiFacingGarden
inline constexpr glm::vec3 kFusumaLeft{3.0f, 1.0f, 0.0f};        // in the East view
inline constexpr glm::vec3 kFusumaView{-2.0f, 1.0f, 0.0f};       // viewpoint Fusuma_Exit, facing +x
inline constexpr glm::vec3 kSubCameraStart{0.0f, 5.0f, -50.0f};  // before the first close-up

inline glm::vec3 ViewpointAt(Pos view) {
    if (view == Pos::ShojiFacingGarden) return kShojiView;
    if (view == Pos::Fusuma_Exit) return kFusumaView;
    return {1000.0f + 100.0f * static_cast<float>(view), 1.0f, 0.0f};
}
inline glm::vec3 ViewpointTurn(Pos view) { return view == Pos::Fusuma_Exit ? glm::vec3(0, 90, 0) : glm::vec3(0.0f); }
// A point seen from a far-off viewpoint, dx right and dy up of the middle of its picture.
inline glm::vec3 InView(Pos view, float dx, float dy = 0.0f) { return ViewpointAt(view) + glm::vec3(dx, dy, 8.0f); }

using room::Vec;
using room::Wire;

// A tap target (a flat 0.8 square) bound to method of target (with an int argument when arg
// is given).
inline std::string TapTarget(const std::string& name, glm::vec3 at, const std::string& target,
                             const std::string& method, std::optional<int> arg = std::nullopt,
                             const std::string& more = "") {
    return room::ObjectAt(name, at, room::TapCollider(target, method, glm::vec3(0.8f, 0.8f, 0.2f), arg), more);
}

struct GardenSceneOptions {
    // The shoji's pattern, slot order (level data: slots 0, 2 and 3).
    std::string shojiAnswer = room::ShippedField("ShojiFacingGarden", "ShojiFacingGarden", "answer");
};

inline std::string GardenAndDoorsSceneText(const GardenSceneOptions& options = {}) {
    const room::ViewpointMarkers views = room::MarkersAt([](int i) {
        const auto view = static_cast<Pos>(i);
        return std::pair{ViewpointAt(view), ViewpointTurn(view)};
    });

    const std::string effects = EffectNamesJson();

    const std::vector<Item::Type> kinds = {Item::Type::Key00, Item::Type::SakuraParts00, Item::Type::SakuraParts01,
                                           Item::Type::SakuraParts02};
    const std::string records = room::CatalogueRecords(kinds, "ItemModel");
    // Out of every view: the items come into the bar from the save record.
    std::string pickups;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        pickups += "    " + room::Pickup(kinds[i], {-1000.0f, 10.0f * static_cast<float>(i), 0.0f}, 1.0f) + ",\n";

    const std::string slots = ItemBarSlotsJson("Canvas/PanelItemBoxParent", 0);

    // Six petal slots under the lock; each slot's filled petal is its child.
    std::string petalSlots;
    std::string filled;
    for (int i = 0; i < 6; ++i) {
        petalSlots += (i ? ",\n" : "") + TapTarget(fmt::format("PetalSlot{}", i),
                                                   glm::vec3(-2.5f + static_cast<float>(i), 0.0f, 0.0f),
                                                   "Shoji#ShojiFacingGarden", "OnKeyClick", i,
                                                   fmt::format(R"(, "children": [ {{ "name": "Hanabira{}" }} ])", i));
        filled += fmt::format(R"({}"SakuraKey/PetalSlot{}/Hanabira{}")", i ? ", " : "", i, i);
    }

    const std::string garden = "Garden#Garden";
    const std::string tree = "SakuraTree#SakuraTree";
    const std::string endai = "Endai#Endai";
    const std::string exitDoor = "Exit#Fusuma_Exit";

    std::string objects = fmt::format(
        R"JSON(
    {views},
    {{ "name": "SaveManager", "components": [ {{ "type": "SaveManager" }} ] }},
    {{ "name": "Audio", "components": [
        {{ "type": "AudioManager", "audioSourceBGM": "Audio#AudioSource", "audioSourceSE": "Audio/SE#AudioSource", "seList": [{effects}] }},
        {{ "type": "AudioSource" }} ],
      "children": [ {{ "name": "SE", "components": [ {{ "type": "AudioSource" }} ] }} ] }},
    {{ "name": "Catalogue", "components": [ {{ "type": "ItemDatabaseEntity", "items": [
{records} ] }} ] }},
    {{ "name": "ItemDatabase", "components": [ {{ "type": "ItemDatabase", "itemDatabaseEntity": "Catalogue#ItemDatabaseEntity" }} ] }},
    {{ "name": "Items", "components": [ {{ "type": "ItemBox" }}, {{ "type": "ItemManager" }} ] }},
{pickups}
    {{ "name": "Shoji", "position": {shoji},
       "components": [ {{ "type": "ShojiFacingGarden",
          "hanabiraFilled": [{filled}],
          "shojiInner": ["Shoji/ShojiInnerLeft", "Shoji/ShojiInnerRight"],
          "subCamera": "SubCamera", "sakuraKey": "SakuraKey", "sakuraKey_sub": "SakuraKeySub",
          "ShojiFacingGardenCamPos": "ShojiCamPos", "garden": "Garden", "answer": {answer} }} ],
       "children": [
         {{ "name": "ShojiInnerLeft", "position": [-0.6, 0, 0], "components": [ {{ "type": "BoxCollider", "size": [1.2, 2, 0.1],
            "onTap": {{ "target": "Shoji#ShojiFacingGarden", "method": "OnShojiKeyClick" }} }} ] }},
         {{ "name": "ShojiInnerRight", "position": [0.6, 0, 0], "components": [ {{ "type": "BoxCollider", "size": [1.2, 2, 0.1],
            "onTap": {{ "target": "Shoji#ShojiFacingGarden", "method": "OnShojiKeyClick" }} }} ] }} ] }},
    {{ "name": "ShojiCamPos", "position": {shojiView} }},
    {{ "name": "SakuraKey", "position": {lock}, "children": [
{petalSlots} ] }},
    {{ "name": "SakuraKeySub", "position": {lockSub} }},
    {{ "name": "GardenView", "position": [0, 1, 12], "components": [ {{ "type": "BoxCollider", "size": [3, 2, 0.2],
       "onTap": {{ "target": "{garden}", "method": "OnClick" }} }} ] }},
    {{ "name": "Garden", "components": [ {{ "type": "Garden", "gardenCollider": "GardenView#BoxCollider",
        "hideJubakoCube": "HideJubakoCube", "buttonParent": "Canvas/BackButtons",
        "subCameraBackButton_Garden": "@GardenBack", "subCameraBackButton_Hints": "@HintsBack",
        "EnableClickJubako": {enableJubako}, "DisableClickJubako": {disableJubako},
        "EnableClickSakuraTree": {enableTree}, "DisableClickSakuraTree": {disableTree} }} ] }},
    {drinks}, {fan}, {strawberry}, {cherryTree}, {bench}, {tieredBox},
    {{ "name": "HideJubakoCube", "position": {cube} }},
    {{ "name": "SakuraTree", "components": [ {{ "type": "SakuraTree", "buttonParent": "Canvas/BackButtons",
        "subCameraBackButton_Tree": "@TreeBack",
        "EnableClickHintObjects": {enableHints}, "DisableClickHintObjects": {disableHints} }} ] }},
    {{ "name": "Endai", "components": [ {{ "type": "Endai", "endaiCollider": "Bench#BoxCollider",
        "hakimonoParents": ["Hakimono/Pair0", "Hakimono/Pair1"], "buttonParent": "Canvas/BackButtons",
        "subCameraBackButton_Endai": "@EndaiBack",
        "EnableGardenClick": {enableGarden}, "DisableGardenClick": {disableGarden} }} ] }},
    {{ "name": "Hakimono", "children": [
        {{ "name": "Pair0", "position": {pair0}, "components": [ {{ "type": "BoxCollider", "size": [0.8, 0.8, 0.2],
           "onTap": {{ "target": "{endai}", "method": "OnHakimonoClick", "arg": 0 }} }} ],
          "children": [ {{ "name": "Piece0L", "rotation": [0, 180, 0] }}, {{ "name": "Piece0R", "rotation": [0, 180, 0] }} ] }},
        {{ "name": "Pair1", "position": {pair1}, "rotation": [0, 45, 0], "components": [ {{ "type": "BoxCollider", "size": [0.8, 0.8, 0.2],
           "onTap": {{ "target": "{endai}", "method": "OnHakimonoClick", "arg": 1 }} }} ],
          "children": [ {{ "name": "Piece1L" }}, {{ "name": "Piece1R", "rotation": [20, 0, 10] }} ] }} ] }},
    {{ "name": "Exit", "components": [ {{ "type": "Fusuma_Exit", "fusumaLeft": "FusumaLeft" }} ] }},
    {{ "name": "FusumaLeft", "position": {fusuma}, "components": [ {{ "type": "BoxCollider", "size": [0.1, 2, 1.2],
       "onTap": {{ "target": "{exitDoor}", "method": "FusumaLeftClick" }} }} ] }},
    {keyHole},
    {{ "name": "Canvas", "components": [ {{ "type": "Canvas" }} ], "children": [
        {arrows},
        {backArrow},
        {backButtons},
        {{ "name": "PanelItemBoxParent", "components": [ {{ "type": "RectTransform", "rect": [0, 860, 1000, 100] }} ], "children": [
{slots} ] }} ] }}
)JSON",
        fmt::arg(
            "views",
            room::ViewsObjects(
                views,
                fmt::format(
                    R"({{ "name": "SubCamera", "position": {}, "components": [ {{ "type": "Camera", "depth": 1 }} ] }})",
                    Vec(kSubCameraStart)),
                "SubCamera#Camera", kMarker)),
        fmt::arg("arrows", room::TurnArrows()), fmt::arg("backArrow", room::BackArrow()),
        fmt::arg("backButtons", room::BackButtonsParent()), fmt::arg("effects", effects), fmt::arg("records", records),
        fmt::arg("pickups", pickups), fmt::arg("shoji", Vec(kShoji)), fmt::arg("filled", filled),
        fmt::arg("answer", options.shojiAnswer), fmt::arg("shojiView", Vec(kShojiView)),
        fmt::arg("lock", Vec(InView(Pos::ShojiFacingGarden_Key, 0.0f))), fmt::arg("petalSlots", petalSlots),
        fmt::arg("lockSub", Vec(InView(Pos::ShojiFacingGarden_Key, 0.0f, 3.0f))), fmt::arg("garden", garden),
        fmt::arg("enableJubako", Wire("TieredBox#TieredBoxProbe", "EnableClickJubako")),
        fmt::arg("disableJubako", Wire("TieredBox#TieredBoxProbe", "DisableClickFudzukueDrawar")),
        fmt::arg("enableTree", Wire(tree, "EnableClickSakuraTree")),
        fmt::arg("disableTree", Wire(tree, "DisableClickSakuraTree")),
        fmt::arg("drinks", TapTarget("Drinks", InView(Pos::Garden, -2.0f, 1.0f), garden, "OnDrinkClick")),
        fmt::arg("fan", TapTarget("Fan", InView(Pos::Garden, -1.0f, 1.0f), garden, "OnFanClick")),
        fmt::arg("strawberry", TapTarget("Strawberry", InView(Pos::Garden, 0.0f, 1.0f), garden, "OnStrawberryClick")),
        fmt::arg("cherryTree", TapTarget("CherryTree", InView(Pos::Garden, 2.0f, 1.0f), tree, "OnCherryTreeClick")),
        fmt::arg("bench", TapTarget("Bench", InView(Pos::Garden, -1.0f, -1.5f), endai, "OnClick")),
        fmt::arg("tieredBox", fmt::format(R"({{ "name": "TieredBox", "position": {}, "components": [
           {{ "type": "BoxCollider", "size": [0.8, 0.8, 0.2], "onTap": {{ "target": "TieredBox#TieredBoxProbe", "method": "OnClick" }} }},
           {{ "type": "TieredBoxProbe" }} ] }})",
                                          Vec(InView(Pos::Garden, 1.5f, -1.5f)))),
        fmt::arg("cube", Vec(InView(Pos::Garden, 1.5f, -1.5f))),
        fmt::arg("enableHints", Wire(garden, "EnableClickHints")),
        fmt::arg("disableHints", Wire(garden, "DisableClickHints")),
        fmt::arg("enableGarden", Wire(garden, "EnableClickGarden")),
        fmt::arg("disableGarden", Wire(garden, "DisableClickGarden")), fmt::arg("endai", endai),
        fmt::arg("pair0", Vec(InView(Pos::Endai, -1.0f))), fmt::arg("pair1", Vec(InView(Pos::Endai, 1.0f))),
        fmt::arg("fusuma", Vec(kFusumaLeft)), fmt::arg("exitDoor", exitDoor),
        fmt::arg("keyHole", TapTarget("ExitKeyHole", InView(Pos::ExitKey, 0.0f), exitDoor, "ExitKeyClick")),
        fmt::arg("slots", slots));

    const std::string templates = room::BackButtonTemplate("SharedBackButton", true) + R"(,
    "ItemModel": { "name": "ItemModel" },
    )" + room::BackButtonTemplates({"GardenBack", "HintsBack", "TreeBack", "EndaiBack"});

    return fmt::format(R"({{ "scene": "GameScene", "objects": [{}], "templates": {{{}
  }} }})",
                       objects, templates);
}

class GardenAndDoorsTest : public room::RoomObjectTest {
protected:
    GardenAndDoorsTest() { RegisterTieredBoxProbe(*registry_); }

    // The save record: these kinds taken, these flags solved.
    static SaveData Record(std::initializer_list<Item::Type> acquired, std::initializer_list<Flag> solved = {}) {
        return SaveRecord(solved, acquired);
    }
    // Loads (or reloads, as a restart of the game scene does) the scene.
    void Load(const GardenSceneOptions& options = {}) {
        LoadSceneText("GameScene", GardenAndDoorsSceneText(options));
        audio_.ClearPlayed();
    }

    template <typename T>
    T& Object(const std::string& name) {
        engine::GameObject* object = scene().FindByPath(name);
        EXPECT_NE(object, nullptr) << name;
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }
    ShojiFacingGarden& shoji() { return Object<ShojiFacingGarden>("Shoji"); }
    Garden& garden() { return Object<Garden>("Garden"); }
    SakuraTree& tree() { return Object<SakuraTree>("SakuraTree"); }
    Endai& endai() { return Object<Endai>("Endai"); }
    Fusuma_Exit& exitDoor() { return Object<Fusuma_Exit>("Exit"); }
    TieredBoxProbe& tieredBox() { return Object<TieredBoxProbe>("TieredBox"); }

    engine::GameObject& At(const std::string& path) {
        engine::GameObject* object = scene().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }

    // The close-up camera's viewpoint, or nullopt in the room view (or between viewpoints).
    std::optional<Pos> CloseUp() {
        engine::GameObject& camera = At("SubCamera");
        if (!camera.activeInHierarchy()) return std::nullopt;
        for (int i = 0; i < static_cast<int>(Pos::Max); ++i)
            if (camera.transform().position() == ViewpointAt(static_cast<Pos>(i))) return static_cast<Pos>(i);
        return std::nullopt;
    }

    std::vector<std::string> Effects() const { return EffectsPlayed(); }

    std::optional<Item::Type> Selected() {
        const std::shared_ptr<Item> item = ItemBox::instance->GetSelectItem();
        return item ? std::optional<Item::Type>(item->type) : std::nullopt;
    }
    // Selects the item in the bar, as a tap on its slot does.
    void Select(Item::Type type) {
        const int slot = SlotOf(type);
        ASSERT_GE(slot, 0) << Item::TypeName(type) << " is not in the bar";
        Tap(fmt::format("Slot{}", slot));
        ASSERT_EQ(Selected(), type);
    }

    // From the room view facing North into the door's close-up with the door open (the lock
    // must be solved).
    void OpenShojiFromRoom() {
        Tap("ShojiInnerLeft");
        ASSERT_EQ(CloseUp(), Pos::ShojiFacingGarden);
        ASSERT_FALSE(Shown("Shoji/ShojiInnerLeft"));
    }
    // On to the garden close-up.
    void EnterGarden() {
        OpenShojiFromRoom();
        Tap("GardenView");
        ASSERT_EQ(CloseUp(), Pos::Garden);
    }
};

}  // namespace game::testing::garden
