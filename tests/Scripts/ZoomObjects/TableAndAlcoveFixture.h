/*
 * Writes a whole game scene as JSON text and loads it, so that objects, handlers and back buttons
 * are connected by name just as scene data connects them. One calculation places everything:
 * ViewpointOf gives each view a position and heading, Seen turns a view and a distance into a
 * world point, and the camera markers come from the same numbers, so what is placed before a view
 * is in front of the camera there. LoadGame builds and loads the text and runs a frame; after that
 * the tests tap by object name and read the state back through the class's helpers. Because the
 * links are strings, a renamed object has to be changed in its definition, in each reference to it
 * and in the tests' paths.
 */
#pragma once
// A small game scene for the banquet table, its cushion, the tiered food box and the alcove:
// the views (main camera, close-up camera, 55 viewpoint markers, arrows, back arrow, the
// shared back button), the save store, the item catalogue, the item bar with ten slots, the
// pickup restore, the sound service with every effect, and the four room objects with their
// parts placed where the player sees them. A viewpoint that looks again at what its parent
// close-up shows (the box from the garden, the scroll from the alcove) stands on the parent's
// line of sight, closer in, so one tap target serves both close-ups as in the real rooms.
// Built from the pieces of RoomObjectScene.h.

#include <fmt/format.h>

#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/Item.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/Items/ItemDatabase.h"
#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/Slot/Slot.h"
#include "engine/core/Files.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "tests/Scripts/ZoomObjects/RoomObjectScene.h"

namespace game::testing {

using View = SubCameraZoomSetter::subCameraPositions;

// Stands in for the garden's hint objects: records the switch calls the box's signals make.
class JubakoHintProbe : public engine::Component {
public:
    // Both kinds of call go into one list in the order they came, so a test can check sequence and
    // repeats as well as whether a call was made.
    std::vector<std::string> calls;
    void EnableClickHints() { calls.emplace_back("Enable"); }
    void DisableClickHints() { calls.emplace_back("Disable"); }
};

namespace table_alcove {

constexpr float kPitch = 10.0f;  // every viewpoint looks 10 degrees down

// In degrees. View 10 looks along 50; the 55 views run from 0 to 270, so no two calculated
// headings are equal. They would repeat only from view 72 on, where 72 * 5 = 360.
inline float Yaw(int i) { return static_cast<float>(i * 5 % 360); }
// Yaw 0 looks along +z and yaw 90 along +x, tilted down by kPitch: for yaw 0 the result is about
// (0, -0.17, 0.98). It has length 1, so a factor on it is a true distance.
inline glm::vec3 Forward(float yawDegrees) {
    const float yaw = glm::radians(yawDegrees);
    const float pitch = glm::radians(kPitch);
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}
// Level and at right angles to Forward for the same yaw: +x at yaw 0, -z at yaw 90. A shift along
// it therefore does not change the distance ahead.
inline glm::vec3 Right(float yawDegrees) {
    const float yaw = glm::radians(yawDegrees);
    return {std::cos(yaw), 0.0f, -std::sin(yaw)};
}

// Viewpoints that stand on another's line of sight: child -> (parent, how far in).
inline const std::map<View, std::pair<View, float>>& CloserViews() {
    // Built once, on the first call, and handed out by reference from then on. ViewpointOf follows
    // the parents recursively, so an entry may name a parent that is itself in the map, but a
    // circle of parents would never end.
    static const std::map<View, std::pair<View, float>> views{
        {View::Jubako, {View::Garden, 3.0f}},
        {View::Kakejiku, {View::Tokonoma, 4.0f}},
    };
    return views;
}

// The yaw is in degrees. The pitch is not kept, as every view shares kPitch.
struct Viewpoint {
    glm::vec3 position;
    float yaw;
};

inline Viewpoint ViewpointOf(View view) {
    if (auto closer = CloserViews().find(view); closer != CloserViews().end()) {
        const Viewpoint parent = ViewpointOf(closer->second.first);
        // The child keeps the parent's heading and only moves along it. The food box stands 8
        // ahead of the Garden view, and Jubako is 3 further in, so from there the same box is 5
        // ahead and still in the middle.
        return {parent.position + closer->second.second * Forward(parent.yaw), parent.yaw};
    }
    // The other views stand in a row along x, 10 apart at height 1: view 3 is at (130, 1, 0).
    // Starting at 100 keeps the row away from the table and the alcove, whose own positions are at
    // x 6.5 and 8.5.
    const int i = static_cast<int>(view);
    return {{100.0f + 10.0f * static_cast<float>(i), 1.0f, 0.0f}, Yaw(i)};
}

// A point seen from the viewpoint: distance ahead, then right and up on the screen.
inline glm::vec3 Seen(View view, float distance, float right = 0.0f, float up = 0.0f) {
    // The upward shift goes along the world's y and not along the tilted camera's own up. At 10
    // degrees the difference is small: an up of 1 moves the point about 0.98 up the screen and
    // 0.17 nearer.
    const Viewpoint vp = ViewpointOf(view);
    return vp.position + distance * Forward(vp.yaw) + right * Right(vp.yaw) + glm::vec3(0.0f, up, 0.0f);
}

using room::Quoted;
using room::Vec;

// The optional arg is handed to the method with the tap. It lets several parts share one handler:
// the plates send 0 to 3 and the hishimochi 0 to 2.
inline std::string Collider(const std::string& target, const std::string& method, float size,
                            std::optional<int> arg = std::nullopt) {
    return room::TapCollider(target, method, size, arg);
}
inline std::string Tapped(const std::string& name, glm::vec3 at, const std::string& collider) {
    return room::ObjectAt(name, at, collider);
}
inline std::string Pickup(Item::Type type, glm::vec3 at) { return room::Pickup(type, at, 0.4f); }

}  // namespace table_alcove

// The box's code as the shipped rooms hold it.
inline const std::string kJubakoAnswer = room::ShippedField("Jubako", "Jubako", "answer");

// The scene text. jubakoAnswer is the box's level data; the alcove's and the table's parts
// need none.
inline std::string TableAndAlcoveSceneText(const std::string& jubakoAnswer = kJubakoAnswer) {
    using namespace table_alcove;
    // The rotation is pitch, yaw and roll in degrees, and must describe the same direction as
    // Forward, or objects placed with Seen would not be where the camera looks.
    const room::ViewpointMarkers views = room::MarkersAt([](int i) {
        const Viewpoint vp = ViewpointOf(static_cast<View>(i));
        return std::pair{vp.position, glm::vec3(kPitch, vp.yaw, 0.0f)};
    });
    const std::string records = room::CatalogueRecords(room::EveryItemType());
    const std::string slots = room::ItemBarSlotsWithIcons("ItemBox#ItemBox", true);
    // The box's code lock: six dial buttons; a press turns the dial, then the box checks.
    std::string dials;
    // Filled in the same loop as the buttons, so a dial's place in the panel's list is the number
    // in its name.
    std::string dialRefs;
    for (int i = 0; i < 6; ++i) {
        const std::string path = fmt::format("Canvas/JubakoLock/Dial{}", i);
        // Doubled braces come out as single ones. The x values run from -375 to 375 in steps of
        // 150, which centres exactly six dials of width 140; another number of dials needs another
        // start value. The comma goes before each entry but the first, because JSON allows none
        // after the last.
        dials += fmt::format(
            R"({0}{{ "name": "Dial{1}", "components": [ {{ "type": "RectTransform", "rect": [{2}, 400, 140, 140] }}, {{ "type": "Image" }},
              {{ "type": "Button", "onClick": [ {{ "target": "{3}#DialNumberChanger", "method": "OnClick" }},
                                                {{ "target": "Jubako#Jubako", "method": "OnKeyJubakoSecondLayerCover" }} ] }},
              {{ "type": "DialNumberChanger" }} ] }})",
            i ? ",\n" : "", i, -375 + 150 * i, path);
        dialRefs += fmt::format(R"({}"{}#DialNumberChanger")", i ? ", " : "", path);
    }

    const std::vector<std::string> plateNames{"PlateTop", "PlateBottom", "PlateLeft", "PlateRight"};
    // Offsets right and up on the screen, in the order of plateNames. The index ties names, spots,
    // collider references and the argument of OnPlateClick together, so the lists can only be
    // reordered together.
    const std::vector<glm::vec2> plateSpots{{0.0f, 1.2f}, {0.0f, -1.2f}, {-1.2f, 0.0f}, {1.2f, 0.0f}};
    std::string plates;
    std::string plateRefs;
    for (int i = 0; i < 4; ++i) {
        const auto s = plateSpots[static_cast<std::size_t>(i)];
        const std::string& name = plateNames[static_cast<std::size_t>(i)];
        // Starts with a comma because the plates are pasted directly behind the dango cover, with
        // no comma between the two in the template. The hishimochi follow the bonsai in the same
        // way.
        plates += ",\n    " + Tapped(name, Seen(View::EnkaiTable, 6.0f, s.x, s.y),
                                     Collider("EnkaiTable#EnkaiTable", "OnPlateClick", 0.5f, i));
        plateRefs += fmt::format(R"({}"{}#BoxCollider")", i ? ", " : "", name);
    }
    // The three stand at 0.4, 1.0 and 1.6 to the right; steps of 0.6 leave room between targets of
    // size 0.4, and the bonsai is on the other side at -1.4.
    std::string hishimochi;
    for (int i = 0; i < 3; ++i)
        hishimochi += ",\n    " + Tapped(fmt::format("Hishimochi{}", i),
                                         Seen(View::Tokonoma, 8.0f, 0.6f * static_cast<float>(i) + 0.4f, -1.0f),
                                         Collider("Tokonoma#Tokonoma", "OnHishimochiClick", 0.4f, i));

    // Distances decide what is in front: HanamiParts02 at 7.3 is nearer than the box at 8, and
    // HanamiParts01 at 5.4 nearer than the soil at 6, while the music score at 7 lies behind the
    // cushion at 6. Objects at y -50 and below carry no components; they are there so that
    // references to them resolve, far from the views at a height of about 1.
    const std::string roomObjects = fmt::format(
        R"(
    {{ "name": "EnkaiTable", "position": [6.5, 3.25, 6], "components": [ {table_tap},
        {{ "type": "EnkaiTable", "plateColliders": [{plate_refs}], "dangoCover": "DangoCover", "cube": "TableCube" }} ] }},
    {dango}{plates},
    {{ "name": "TableCube", "position": [0, -50, 0] }},
    {zabuton_at_table},
    {{ "name": "Zabuton", "position": {zabuton_pos}, "components": [ {zabuton_tap},
        {{ "type": "ZabutonAroundEnkaiTable", "zabutonCollider_01": "ZabutonAtTable#BoxCollider",
           "zabutonCollider_02": "Zabuton#BoxCollider", "zabuton": "Zabuton", "buttonParent": "Canvas/BackButtons",
           "subCameraBackButton_Zabuton_01": "@ZabutonBack01", "subCameraBackButton_Zabuton_02": "@ZabutonBack02" }} ] }},
    {music_score},
    {{ "name": "Hints", "components": [ {{ "type": "JubakoHintProbe" }} ] }},
    {{ "name": "Jubako", "position": {box_pos}, "components": [ {box_tap},
        {{ "type": "Jubako", "passNumberPanel": "Canvas/JubakoLock#PassNumberPanel", "jubakoCover": "Jubako/Cover",
           "jubakoFirstLayer": "Jubako/FirstLayer", "jubakoSecondLayerCover": "Jubako/SecondLayerCover",
           "jubakoCollider": "Jubako#BoxCollider",
           "EnableClickHintObjects": [ {{ "target": "Hints#JubakoHintProbe", "method": "EnableClickHints" }} ],
           "DisableClickHintObjects": [ {{ "target": "Hints#JubakoHintProbe", "method": "DisableClickHints" }} ],
           "hanamiParts": "HanamiParts02", "jubakoSecondLayerCoverKey": "Canvas/JubakoLock",
           "hideFanCube": "HideFanCube", "hideStrawberryCube": "HideStrawberryCube",
           "buttonParent": "Canvas/BackButtons", "subCameraBackButton_Jubako": "@JubakoBack", "answer": {answer} }} ],
      "children": [ {{ "name": "Cover" }}, {{ "name": "FirstLayer" }}, {{ "name": "SecondLayerCover" }} ] }},
    {piece02},
    {{ "name": "HideFanCube", "position": [0, -50, 0] }},
    {{ "name": "HideStrawberryCube", "position": [0, -52, 0] }},
    {{ "name": "Tokonoma", "position": [8.5, 3.25, 6], "components": [ {tokonoma_tap},
        {{ "type": "Tokonoma", "kakejikuOpen": "KakejikuOpen", "kakejikuClose": "KakejikuClose",
           "bonsaiCollider": "Bonsai#BoxCollider",
           "hishimochiColliders": ["Hishimochi0#BoxCollider", "Hishimochi1#BoxCollider", "Hishimochi2#BoxCollider"],
           "kakejikuCollider": "Kakejiku#BoxCollider", "bonsaiSoilCollider": "BonsaiSoil#BoxCollider",
           "hanamiParts_01": "HanamiParts01", "panel": "AlcovePanel" }} ] }},
    {kakejiku},
    {{ "name": "KakejikuOpen", "position": [0, -60, 0] }},
    {{ "name": "KakejikuClose", "position": [0, -62, 0] }},
    {bonsai}{hishimochi},
    {soil},
    {piece01},
    {{ "name": "AlcovePanel", "position": [0, -64, 0] }})",
        fmt::arg("table_tap", Collider("EnkaiTable#EnkaiTable", "OnClick", 1.0f)), fmt::arg("plate_refs", plateRefs),
        fmt::arg("dango", Tapped("DangoCover", Seen(View::EnkaiTable, 6.0f),
                                 Collider("EnkaiTable#EnkaiTable", "OnDangoClick", 0.5f))),
        fmt::arg("plates", plates),
        fmt::arg("zabuton_at_table", Tapped("ZabutonAtTable", Seen(View::EnkaiTable, 6.0f, -1.2f, -2.2f),
                                            Collider("Zabuton#ZabutonAroundEnkaiTable", "OnZabuton01Click", 0.5f))),
        fmt::arg("zabuton_pos", Vec(Seen(View::Zabuton_Bottom, 6.0f))),
        fmt::arg("zabuton_tap", Collider("Zabuton#ZabutonAroundEnkaiTable", "OnZabuton02Click", 1.0f)),
        // Under the cushion: hidden from view until it is taken away.
        fmt::arg("music_score", Pickup(Item::Type::MusicScore, Seen(View::Zabuton_Bottom, 7.0f))),
        fmt::arg("box_pos", Vec(Seen(View::Garden, 8.0f))),
        fmt::arg("box_tap", Collider("Jubako#Jubako", "OnClick", 1.0f)), fmt::arg("answer", jubakoAnswer),
        fmt::arg("piece02", Pickup(Item::Type::HanamiParts02, Seen(View::Garden, 7.3f))),
        fmt::arg("tokonoma_tap", Collider("Tokonoma#Tokonoma", "OnTokonomaClick", 1.0f)),
        fmt::arg("kakejiku", Tapped("Kakejiku", Seen(View::Tokonoma, 8.0f, 0.0f, 1.2f),
                                    Collider("Tokonoma#Tokonoma", "OnKakejikuClick", 0.6f))),
        fmt::arg("bonsai", Tapped("Bonsai", Seen(View::Tokonoma, 8.0f, -1.4f, -1.0f),
                                  Collider("Tokonoma#Tokonoma", "OnBonsaiClick", 0.5f))),
        fmt::arg("hishimochi", hishimochi),
        fmt::arg("soil", Tapped("BonsaiSoil", Seen(View::Tokonoma_Bonsai, 6.0f),
                                Collider("Tokonoma#Tokonoma", "OnBonsaiSoilClick", 1.0f))),
        fmt::arg("piece01", Pickup(Item::Type::HanamiParts01, Seen(View::Tokonoma_Bonsai, 5.4f))));

    // The room text goes in as an argument, so its braces, already single, are not read as format
    // fields again. Names with "@" in the room text refer to the entries under "templates", so the
    // back buttons are not part of the scene until a close-up needs one.
    return fmt::format(
        R"JSON(
{{
  "scene": "GameScene",
  "objects": [
    {views},
    {{ "name": "SaveManager", "components": [ {{ "type": "SaveManager" }} ] }},
    {{ "name": "Catalogue", "components": [ {{ "type": "ItemDatabaseEntity", "items": [ {records} ] }} ] }},
    {{ "name": "ItemDatabase", "components": [ {{ "type": "ItemDatabase", "itemDatabaseEntity": "Catalogue#ItemDatabaseEntity" }} ] }},
    {{ "name": "ItemBox", "components": [ {{ "type": "ItemBox" }} ] }},
    {{ "name": "ItemManager", "components": [ {{ "type": "ItemManager" }} ] }},
    {{ "name": "AudioManager", "components": [ {{ "type": "AudioManager",
        "audioSourceBGM": "AudioManager/BGM#AudioSource", "audioSourceSE": "AudioManager/SE#AudioSource",
        "bgmList": [{bgm}], "seList": [{se}] }} ],
      "children": [ {{ "name": "BGM", "components": [ {{ "type": "AudioSource", "loop": true }} ] }},
                    {{ "name": "SE", "components": [ {{ "type": "AudioSource" }} ] }} ] }},
{room},
    {{ "name": "Canvas", "components": [ {{ "type": "Canvas" }} ], "children": [
      {arrows},
      {backArrow},
      {{ "name": "JubakoLock", "components": [ {{ "type": "PassNumberPanel", "dialNumbers": [{dial_refs}] }} ], "children": [
{dials}
      ] }},
      {{ "name": "PanelItemBoxParent", "components": [ {{ "type": "RectTransform", "rect": [0, -700, 1000, 100] }} ], "children": [
{slots}
      ] }},
      {backButtons}
    ] }}
  ],
  "templates": {{
    {shared}, {zab1}, {zab2}, {jub}
  }}
}}
)JSON",
        fmt::arg("views", room::ViewsObjects(views, room::kSubCameraOnRig, room::kSubCameraOnRigRef)),
        fmt::arg("arrows", room::TurnArrows()), fmt::arg("backArrow", room::BackArrow()),
        fmt::arg("backButtons", room::BackButtonsParent()), fmt::arg("records", records),
        fmt::arg("bgm", Quoted(AudioManager::BGMNames())), fmt::arg("se", Quoted(AudioManager::SENames())),
        fmt::arg("room", roomObjects), fmt::arg("dial_refs", dialRefs), fmt::arg("dials", dials),
        fmt::arg("slots", slots), fmt::arg("shared", room::BackButtonTemplate("SharedBackButton")),
        fmt::arg("zab1", room::BackButtonTemplate("ZabutonBack01")),
        fmt::arg("zab2", room::BackButtonTemplate("ZabutonBack02")),
        fmt::arg("jub", room::BackButtonTemplate("JubakoBack")));
}

class TableAndAlcoveTest : public room::RoomObjectTest {
protected:
    // Has to happen before a scene is loaded, since the box's two signals name the probe and its
    // methods as text. The constructor runs before any test body, so a test cannot load too early.
    TableAndAlcoveTest() {
        (*registry_)
            .Register<JubakoHintProbe>("JubakoHintProbe")
            .Handler("EnableClickHints", &JubakoHintProbe::EnableClickHints)
            .Handler("DisableClickHints", &JubakoHintProbe::DisableClickHints);
    }

    // Loads the fixture scene (again, for a restart of the game scene) and runs its first frame.
    void LoadGame(const std::string& jubakoAnswer = kJubakoAnswer) {
        LoadSceneText("GameScene", TableAndAlcoveSceneText(jubakoAnswer));
        Frames(1);
    }
    // Changes only the record handed in. Flag below asks the running game's SaveManager instead,
    // so the two need not agree.
    static void Set(SaveData& data, SaveManager::GimmickFlag flag) {
        data.gimmick[static_cast<std::size_t>(flag)] = true;
    }

    bool Flag(SaveManager::GimmickFlag flag) const { return SaveManager::instance->GetGimmickFlag(flag); }
    // Puts the item into the first free slot and selects it with a tap on that slot.
    void GiveAndSelect(Item::Type type) {
        // A failing ASSERT leaves only this helper, not the test that called it; the test is
        // marked as failed but runs on with its next line.
        ASSERT_TRUE(ItemBox::instance->SetItem(ItemDatabase::instance->Spawn(type)));
        // SetItem does not tell which slot it used, so the slot is looked up by the item's type.
        // If the bar already holds one of that type further to the front, that one is tapped.
        // Empty slots give a null item and are passed over.
        for (std::size_t i = 0; i < ItemBox::kSlotCount; ++i) {
            const std::shared_ptr<Item> item = ItemBox::instance->slots[i]->GetItem();
            if (item && item->type == type) {
                Tap(fmt::format("Slot{}", i));
                break;
            }
        }
        // Checks that something is selected, not which item it is.
        ASSERT_NE(ItemBox::instance->GetSelectItem(), nullptr) << "the slot tap selected nothing";
    }
    // The viewpoint the close-up camera stands at, or Max in the room view.
    View CurrentView() {
        engine::GameObject* camera = scene().FindByPath("SubRig/SubCamera");
        // Max is both the number of views and the answer for "no close-up", which is why the loop
        // below can stop at it.
        if (!camera || !camera->activeSelf()) return View::Max;
        for (int i = 0; i < static_cast<int>(View::Max); ++i) {
            const glm::vec3 marker = scene().FindByPath(fmt::format("Viewpoints/VP{}", i))->transform().position();
            // The tolerance only absorbs rounding. The markers stand at least 3 apart, counting
            // the closer views, so one position cannot match two of them.
            if (glm::length(marker - camera->transform().position()) < 1e-3f) return static_cast<View>(i);
        }
        // An active camera that stands at none of the markers also ends here, so Max alone does
        // not tell that case from the room view.
        return View::Max;
    }

    bool Shown(const std::string& path) {
        engine::GameObject* object = scene().FindByPath(path);
        // A path that is not found counts as not shown, so false covers a missing object as well
        // as one that is switched off. Only the object's own switch is read, not its parents'.
        return object && object->activeSelf();
    }
    bool Enabled(const std::string& path) {
        engine::GameObject* object = scene().FindByPath(path);
        // A missing object gives false, but an object that is found must have a BoxCollider, as
        // the result of GetComponent is used without a test.
        return object && object->GetComponent<engine::BoxCollider>()->enabled;
    }
    // Turned into an int so that tests can compare it with plain numbers without mixing signed and
    // unsigned.
    int Count(const std::string& name) { return static_cast<int>(CountOf(name)); }
};

// Whether expected appears in lines in this order (other lines may come between).
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
    // Index of the next expected line still to be found. Each log line can satisfy one entry at
    // most: for A, X, B against A, B it goes 1, 1, 2 and succeeds. An entry listed twice needs two
    // lines, and an empty expectation always succeeds.
    std::size_t next = 0;
    for (const std::string& line : lines)
        if (next < expected.size() && line == expected[next]) ++next;
    if (next == expected.size()) return ::testing::AssertionSuccess();
    std::string seen;
    for (const std::string& line : lines) seen += "\n  " + line;
    // Here next is below the expected size, so the lookup is in range. The line number in the
    // message counts from 0.
    return ::testing::AssertionFailure() << "missing \"" << expected[next] << "\" (line " << next
                                         << " of the expected) in:" << seen;
}

}  // namespace game::testing
