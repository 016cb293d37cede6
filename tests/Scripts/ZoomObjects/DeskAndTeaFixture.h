/*
 * Writes a complete game scene as JSON text and provides the fixture that loads it, taps in it and
 * reads back views, sounds, log lines and the save file. The level's answers are read from the
 * shipped rooms and go both into the scene and to the tests, so the two cannot drift apart. InView
 * places the targets, small helpers turn them into colliders and pickups, and DeskAndTeaSceneText
 * joins the repeated parts and the fixed ones into one text. DeskAndTeaTest remembers how far it
 * has read the sounds and the log, so its queries report what is new, and it ends a test by
 * checking the error log.
 */
#pragma once
// A small game scene around the writing desk (drawer, letter box, sketch book), the tea set and
// the wall cupboards: the views with their 55 viewpoint markers and the back arrow, the save
// store, the item catalogue, the item bar, the pickups, the sounds, and the five room objects
// wired as the game scene wires them. Every tap target a player reaches lies in front of the
// camera of the view it belongs to, so tests tap by name. Built from the pieces of
// RoomObjectScene.h.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "engine/core/Files.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Camera.h"
#include "tests/Scripts/Cameras/ViewsFixture.h"
#include "tests/Scripts/ZoomObjects/RoomObjectScene.h"

namespace game::testing {

using View = SubCameraZoomSetter::subCameraPositions;
using Flag = SaveManager::GimmickFlag;
using Kind = Item::Type;

// Level data of the desk drawer (star, moon, flower) and the right cupboard, as the shipped
// rooms hold it.
inline const std::vector<int> kDeskAnswer = room::ShippedInts("Fudzukue", "Fudzukue", "answer");
// Filled once at static initialisation, not per test, and const after that. The tests can walk
// this list to enter the right answer, and the scene text gets the same numbers through IntList.
inline const std::vector<int> kRightCupboardAnswer = room::ShippedInts("Jibukuro", "Jibukuro", "answerRight");
// The left cupboard's pattern, and the toggles that make it, the X (slot 0 top-left, row by
// row).
inline const std::string kLeftCupboardAnswer = room::ShippedField("Jibukuro", "PictureMatchingPanel", "collectAnswer");
// Turns the pattern of yes and no per slot into the list of slots to tap. In a grid of three by
// three an X is the slots 0, 2, 4, 6 and 8. The lambda is called on the spot, so the list can be
// const although it is built step by step.
inline const std::vector<int> kLeftCupboardOn = [] {
    std::vector<int> on;
    const std::vector<bool> answer = room::ShippedBools("Jibukuro", "PictureMatchingPanel", "collectAnswer");
    // The position in the shipped list is the slot number, and it is also the argument the toggles
    // pass to OnClickLeftKeyButton, so an entry can be used directly as the number of a
    // LeftButton.
    for (std::size_t i = 0; i < answer.size(); ++i)
        if (answer[i]) on.push_back(static_cast<int>(i));
    return on;
}();

// A point seen in the close-up of view: distance ahead of its marker, moved dx to the right and
// dy up on the screen.
inline glm::vec3 InView(View view, float dx, float dy, float distance = 5.0f) {
    // The view's enum value is the index of its viewpoint marker.
    const int i = static_cast<int>(view);
    // Only the turn about the vertical axis counts for the sideways direction. At yaw 0 right is
    // +x; at 90 degrees the cosine is 0 and the sine 1, so right is -z.
    const float yaw = glm::radians(ViewpointRotation(i).y);
    const glm::vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    // dy is added along the world's y axis, not along the camera's own up direction, so it matches
    // the screen's vertical as long as the viewpoint is not tilted much.
    return InFrontOfViewpoint(i, distance) + dx * right + glm::vec3(0.0f, dy, 0.0f);
}

using room::IntList;
using room::Vec;

// A tap target on the component at target (0.5 units a side unless told).
inline std::string TapTarget(const std::string& target, const std::string& method, float size = 0.5f) {
    // TapCollider takes the size before the optional argument, so this wrapper can leave the
    // argument out and the handler is bound without one.
    return room::TapCollider(target, method, size);
}
// For handlers shared by several targets: arg tells the method which wheel or toggle was tapped.
// It stands before size here so that callers can keep the default size.
inline std::string TapTargetArg(const std::string& target, const std::string& method, int arg, float size = 0.5f) {
    return room::TapCollider(target, method, size, arg);
}

// A pickup named after its kind; parentPath: where it hangs in the tree ("" at the root).
inline std::string Pickup(Kind kind, glm::vec3 position, const std::string& parentPath = "") {
    // The full path is needed as well as the name, because references inside the scene are written
    // as paths. The screwdriver with parent DeskDrawerRoot/FudukueDrawer becomes
    // DeskDrawerRoot/FudukueDrawer/ScrewDriver, the same path the desk's "screwDriver" field
    // names. The parent path does not move the object into the tree: the caller still has to
    // insert the text among that parent's children.
    const std::string name(Item::TypeName(kind));
    return room::Pickup(kind, position, 0.3f, parentPath.empty() ? name : parentPath + "/" + name);
}

// Builds the repeated parts in loops first, then fills them into one large literal. The text
// depends on no argument and no state of the fixture, so LoadWith can call it again and change one
// piece of an otherwise equal scene.
inline std::string DeskAndTeaSceneText() {
    // The lambda gives position and rotation for each marker index from the same functions InView
    // uses. Targets and cameras therefore move together if a viewpoint changes.
    const room::ViewpointMarkers views = room::MarkersAt([](int i) {
        return std::pair{ViewpointPosition(i), ViewpointRotation(i)};
    });
    // Covers every item type, as the scene holds a pickup for each one: four at their places and
    // the others out of sight.
    const std::string records = room::CatalogueRecords(room::EveryItemType(), "ItemModel");

    // The pickups this group does not hold lie far out of every view.
    std::string otherPickups;
    // The four kinds skipped here are placed by hand in the literal below. If another kind gets a
    // place of its own there, it must be added to this condition, or the scene would hold two
    // pickups of that kind.
    for (std::size_t i = 0; i < kItemTypeCount; ++i) {
        const auto kind = static_cast<Kind>(i);
        if (kind == Kind::ScrewDriver || kind == Kind::TeaPot || kind == Kind::TeaPotWithTea ||
            kind == Kind::SakuraParts01)
            continue;
        // The index spreads the pickups along x, two units apart, so that they do not overlap:
        // kind 3 would stand at x = -506. Each entry starts with a comma because the string is
        // appended directly behind the last cupboard object.
        otherPickups += ",\n    " + Pickup(kind, {-500.0f - 2.0f * static_cast<float>(i), 0.0f, -500.0f});
    }

    // The slot objects are made by the shared builder and only tied to this scene's ItemBox here.
    // SelectSlot later taps them by their names.
    const std::string slots = room::ItemBarSlotsWithIcons("Services#ItemBox", false);

    // The desk drawer's lock: three wheels over four pictures.
    std::string deskWheels;
    // The wheels stand at dx -0.8, 0 and 0.8; at 0.5 wide they leave gaps of 0.3. The Image on a
    // wheel shows the current picture and has raycastTarget off, leaving the tap to the collider
    // beside it. The lock's "targetRenderers" list names DeskWheel0 to DeskWheel2 in this order,
    // so name, list position and tap argument must agree.
    for (int i = 0; i < 3; ++i)
        deskWheels += fmt::format(R"(,
    {{ "name": "DeskWheel{0}", "position": {1}, "components": [ {2}, {{ "type": "Image", "raycastTarget": false }} ] }})",
                                  i, Vec(InView(View::DeskDrawer, -0.8f + 0.8f * static_cast<float>(i), 0.0f)),
                                  TapTargetArg("Desk#Fudzukue", "OnDrawerKeyClick", i));
    // The left cupboard's nine toggles with their pictures, and the right one's four wheels.
    std::string leftButtons;
    // Kept apart from leftButtons because the two go to different places: the buttons are objects
    // at the root of the scene, while this is only the list of paths for the panel's "pictures"
    // field.
    std::string leftPictures;
    // Slots run row by row from the top left. Slot 0 is at (-0.8, 0.8); slot 5 has row 1 and
    // column 2 and so stands at (0.8, 0). Rows count downwards, hence the minus sign in front of
    // the row term.
    for (int i = 0; i < 9; ++i) {
        const int row = i / 3;
        const int column = i % 3;
        const glm::vec3 p = InView(View::JibukuroLeftKey, -0.8f + 0.8f * static_cast<float>(column),
                                   0.8f - 0.8f * static_cast<float>(row));
        leftButtons += fmt::format(R"(,
    {{ "name": "LeftButton{0}", "position": {1}, "components": [ {2} ] }})",
                                   i, Vec(p), TapTargetArg("Cupboards#Jibukuro", "OnClickLeftKeyButton", i));
        // This list stands between brackets of its own, so its first entry has no comma. The
        // strings with objects, such as leftButtons, follow an existing object and therefore begin
        // with one.
        leftPictures += fmt::format(R"({}"LeftPictures/Picture{}")", i ? ", " : "", i);
    }
    std::string leftPictureObjects;
    // The pictures need neither a position nor a collider, since taps go to the buttons. Their
    // names must be those in the path list above, or the panel's references would point to
    // nothing.
    for (int i = 0; i < 9; ++i) leftPictureObjects += fmt::format(R"({}{{ "name": "Picture{}" }})", i ? ", " : "", i);
    std::string rightWheels;
    std::string rightTargets;
    // Four wheels with the same step of 0.8 as the desk lock start further left to stay centred:
    // dx is -1.2, -0.4, 0.4 and 1.2.
    for (int i = 0; i < 4; ++i) {
        rightWheels += fmt::format(R"(,
    {{ "name": "RightWheel{0}", "position": {1}, "components": [ {2}, {{ "type": "Image", "raycastTarget": false }} ] }})",
                                   i, Vec(InView(View::JibukuroRightKey, -1.2f + 0.8f * static_cast<float>(i), 0.0f)),
                                   TapTargetArg("Cupboards#Jibukuro", "OnClickRightKeyButton", i));
        // Names the Image component, not just the object, as the panel changes the sprite shown
        // there. The order makes entry i the wheel that passes i when tapped.
        rightTargets += fmt::format(R"({}"RightWheel{}#Image")", i ? ", " : "", i);
    }

    // Doubled braces are literal ones, and inserted fragments keep their single braces. The lines
    // with slashes inside the literal belong to the scene text. Distances decide what a tap meets
    // first: a cupboard door stands 5 units from its viewpoint and is 0.1 thick, its item 5.5
    // units away on the same line, so a closed door covers the item. Placeholders such as
    // {deskWheels}, {leftButtons} and {otherPickups} follow a closing brace without a comma,
    // because those strings bring their own; a comma added there would give two in a row.
    return fmt::format(
        R"JSON({{
  "scene": "GameScene",
  "objects": [
    {views},
    {{ "name": "Services", "components": [
        {{ "type": "SaveManager" }},
        {{ "type": "ItemDatabaseEntity", "items": [
{records} ] }},
        {{ "type": "ItemDatabase", "itemDatabaseEntity": "Services#ItemDatabaseEntity" }},
        {{ "type": "ItemBox", "zoomPanel": "ItemCanvas/ItemZoom#ZoomPanel" }},
        {{ "type": "ItemManager" }},
        {{ "type": "AudioManager", "audioSourceBGM": "Services/Music#AudioSource", "audioSourceSE": "Services/Effects#AudioSource",
          "bgmList": [{bgm}], "seList": [{se}] }} ],
      "children": [
        {{ "name": "Music", "components": [ {{ "type": "AudioSource", "loop": true }} ] }},
        {{ "name": "Effects", "components": [ {{ "type": "AudioSource" }} ] }} ] }},

    // The writing desk, seen in the room; in its close-up the drawer, the letter box and the
    // sketch book.
    {{ "name": "Desk", "position": [6, 3.25, 6],
      "components": [ {deskTap},
        {{ "type": "Fudzukue", "drawerCollider": "DeskDrawerRoot/FudukueDrawer#BoxCollider",
          "spriteMatchPanel": "DeskLock#SpriteMatchPanel", "fudukueDrawer": "DeskDrawerRoot/FudukueDrawer",
          "screwDriver": "DeskDrawerRoot/FudukueDrawer/ScrewDriver",
          "EnableClickTebunko": [ {{ "target": "LetterBox#Tebunko", "method": "EnableClickTebunko" }} ],
          "DisableClickTebunko": [ {{ "target": "LetterBox#Tebunko", "method": "DisableClickTebunko" }} ],
          "EnableClickSketch": [ {{ "target": "SketchBook#SketchBook", "method": "EnableClickSketch" }} ],
          "DisableClickSketch": [ {{ "target": "SketchBook#SketchBook", "method": "DisableClickSketch" }} ],
          "answer": {deskAnswer} }} ] }},
    {{ "name": "DeskDrawerRoot", "position": {drawerRoot},
      "children": [
        {{ "name": "FudukueDrawer", "position": [-0.3, 0, 0],
          "components": [ {{ "type": "BoxCollider", "size": [0.6, 0.4, 0.4], "onTap": {{ "target": "Desk#Fudzukue", "method": "OnDrawerClick" }} }} ],
          "children": [ {screwDriver} ] }} ] }},
    {{ "name": "DeskLock", "components": [ {{ "type": "SpriteMatchPanel",
        "spriteRenderers": ["DeskPictures/Sun#Image", "DeskPictures/Moon#Image", "DeskPictures/Star#Image", "DeskPictures/Flower#Image"],
        "targetRenderers": ["DeskWheel0#Image", "DeskWheel1#Image", "DeskWheel2#Image"] }} ] }},
    {{ "name": "DeskPictures", "children": [
        {{ "name": "Sun", "components": [ {{ "type": "Image", "sprite": "sun", "raycastTarget": false }} ] }},
        {{ "name": "Moon", "components": [ {{ "type": "Image", "sprite": "moon", "raycastTarget": false }} ] }},
        {{ "name": "Star", "components": [ {{ "type": "Image", "sprite": "star", "raycastTarget": false }} ] }},
        {{ "name": "Flower", "components": [ {{ "type": "Image", "sprite": "flower", "raycastTarget": false }} ] }} ] }}{deskWheels},
    {{ "name": "LetterBox", "position": {letterBox},
      "components": [ {{ "type": "BoxCollider", "size": [0.5, 0.5, 0.5], "onTap": {{ "target": "LetterBox#Tebunko", "method": "OnClick" }} }},
        {{ "type": "Tebunko", "tebunkocover": "TebunkoCover", "tebunkoHontaiCollider": "LetterBox#BoxCollider",
          "fudukueDrawerCollider": "DeskDrawerRoot/FudukueDrawer#BoxCollider",
          "EnableClickSketch": [ {{ "target": "SketchBook#SketchBook", "method": "EnableClickSketch" }} ],
          "DisableClickSketch": [ {{ "target": "SketchBook#SketchBook", "method": "DisableClickSketch" }} ],
          "EnableClickFudzukue": [ {{ "target": "Desk#Fudzukue", "method": "EnableClickFudzukueDrawar" }} ],
          "DisableClickFudzukue": [ {{ "target": "Desk#Fudzukue", "method": "DisableClickFudzukueDrawar" }} ],
          "buttonParent": "Canvas/BackButtons", "subCameraBackButton_Tebunko": "@TebunkoBackButton" }} ] }},
    {{ "name": "TebunkoCover", "position": {tebunkoCover}, "components": [ {tebunkoCoverTap} ] }},
    {{ "name": "SketchBook", "position": {sketchBook},
      "components": [ {{ "type": "BoxCollider", "size": [0.5, 0.5, 0.5], "onTap": {{ "target": "SketchBook#SketchBook", "method": "onSketchClick" }} }},
        {{ "type": "SketchBook", "sketch": "SketchPage/Drawing", "sketchCollider": "SketchBook#BoxCollider",
          "EnableClickFudzukue": [ {{ "target": "Desk#Fudzukue", "method": "EnableClickFudzukueDrawar" }} ],
          "DisableClickFudzukue": [ {{ "target": "Desk#Fudzukue", "method": "DisableClickFudzukueDrawar" }} ],
          "EnableClickTebunko": [ {{ "target": "LetterBox#Tebunko", "method": "EnableClickTebunko" }} ],
          "DisableClickTebunko": [ {{ "target": "LetterBox#Tebunko", "method": "DisableClickTebunko" }} ],
          "buttonParent": "Canvas/BackButtons", "subCameraBackButton_sketch": "@SketchBackButton" }} ] }},
    {{ "name": "SketchPage", "position": {sketchPage}, "components": [ {sketchPageTap} ],
      "children": [ {{ "name": "Drawing" }} ] }},

    // The tea set: the kettle and the tea chest with its cups.
    {{ "name": "TeaSet", "position": [7.5, 3.25, 6],
      "components": [ {teaSetTap},
        {{ "type": "KettleAndChabitsu", "ChabitsuCover": "ChabitsuCover", "teas": ["Cups/Tea0", "Cups/Tea1"],
          "KyusuWithTea": "TeaPotWithTea" }} ] }},
    {{ "name": "Kettle", "position": {kettle}, "components": [ {kettleTap} ] }},
    {{ "name": "Chabitsu", "position": {chabitsu}, "components": [ {chabitsuTap} ] }},
    {pickupTeaPotWithTea},
    {{ "name": "ChabitsuInside", "position": {chabitsuInside}, "components": [ {chabitsuInsideTap} ] }},
    {{ "name": "ChabitsuCover", "position": [0, 0.437, 0], "rotation": [90, 180, 0] }},
    {{ "name": "Cups", "children": [ {{ "name": "Tea0" }}, {{ "name": "Tea1" }} ] }},

    // The wall cupboards: each lock sits on its door, each item behind it.
    {{ "name": "CupboardLeft", "position": [9, 3.25, 6], "components": [ {leftTap} ] }},
    {{ "name": "CupboardRight", "position": [7.5, 5, 6], "components": [ {rightTap} ] }},
    {{ "name": "Cupboards", "components": [ {{ "type": "Jibukuro",
        "LeftkeyCollider": "JibukuroLeftDoor/LeftKey#BoxCollider", "RightkeyCollider": "JibukuroRightDoor/RightKey#BoxCollider",
        "JibukuroLeftDoor": "JibukuroLeftDoor", "JibukuroRightDoor": "JibukuroRightDoor",
        "itemLeft": "TeaPot", "itemRight": "SakuraParts01", "pointLightLeft": "LightLeft", "pointLightRight": "LightRight",
        "plate": "Plate", "spriteMatchPanel": "RightLock#SpriteMatchPanel", "pictureMatchingPanel": "LeftLock#PictureMatchingPanel",
        "sakuramochi": "RightPictures/Sakuramochi#Image", "kakuzara": "RightPictures/Kakuzara#Image",
        "maruzara": "RightPictures/Maruzara#Image", "answerRight": {rightAnswer} }} ] }},
    {{ "name": "JibukuroLeftDoor", "position": {leftDoor},
      "components": [ {{ "type": "BoxCollider", "size": [2, 2, 0.1] }} ],
      "children": [ {{ "name": "LeftKey", "position": [0, 0, -0.3], "components": [ {leftKeyTap} ] }} ] }},
    {pickupTeaPot},
    {{ "name": "JibukuroRightDoor", "position": {rightDoor},
      "components": [ {{ "type": "BoxCollider", "size": [2, 2, 0.1] }} ],
      "children": [ {{ "name": "RightKey", "position": [0, 0, -0.3], "components": [ {rightKeyTap} ] }} ] }},
    {pickupSakura},
    {{ "name": "LightLeft", "active": false }},
    {{ "name": "LightRight", "active": false }},
    {{ "name": "Plate" }},
    {{ "name": "LeftLock", "components": [ {{ "type": "PictureMatchingPanel", "collectAnswer": {leftAnswer},
        "pictures": [{leftPictures}] }} ] }},
    {{ "name": "LeftPictures", "children": [ {leftPictureObjects} ] }}{leftButtons},
    {{ "name": "RightLock", "components": [ {{ "type": "SpriteMatchPanel", "targetRenderers": [{rightTargets}] }} ] }},
    {{ "name": "RightPictures", "children": [
        {{ "name": "Sakuramochi", "components": [ {{ "type": "Image", "sprite": "sakuramochi", "raycastTarget": false }} ] }},
        {{ "name": "Kakuzara", "components": [ {{ "type": "Image", "sprite": "kakuzara", "raycastTarget": false }} ] }},
        {{ "name": "Maruzara", "components": [ {{ "type": "Image", "sprite": "maruzara", "raycastTarget": false }} ] }} ] }}{rightWheels}{otherPickups},

    {{ "name": "Canvas", "components": [ {{ "type": "Canvas" }} ],
      "children": [
        {arrows},
        {{ "name": "PanelItemBoxParent", "components": [ {{ "type": "RectTransform", "rect": [0, -700, 1000, 100] }} ],
          "children": [
          {slots} ] }},
        {backArrow},
        {backButtons} ] }},
    {{ "name": "ItemCanvas", "components": [ {{ "type": "Canvas", "sortOrder": 5 }} ],
      "children": [
        {{ "name": "ItemZoom", "components": [ {{ "type": "ZoomPanel", "zoomPanel": "ItemCanvas/ItemZoom/Panel" }} ],
          "children": [ {{ "name": "Panel", "children": [
            {{ "name": "ItemEnglishName", "components": [ {{ "type": "Text", "text": "" }} ] }},
            {{ "name": "ItemJapaneseName", "components": [ {{ "type": "Text", "text": "" }} ] }} ] }} ] }} ] }}
  ],
  "templates": {{
    "SharedBackButton": {{ "name": "SharedBackButton",
      "components": [ {{ "type": "RectTransform", "rect": [0, -860, 160, 160] }}, {{ "type": "Image" }}, {{ "type": "Button" }} ] }},
    {ownBackButtons},
    "ItemModel": {{ "name": "ItemModel" }}
  }}
}}
)JSON",
        fmt::arg("views", room::ViewsObjects(
                              views, R"({ "name": "SubCamera", "components": [ { "type": "Camera", "depth": 1 } ] })",
                              "SubCamera#Camera")),
        fmt::arg("arrows", room::TurnArrows()), fmt::arg("backArrow", room::BackArrow()),
        fmt::arg("backButtons", room::BackButtonsParent()), fmt::arg("records", records),
        fmt::arg("bgm", room::Quoted(AudioManager::BGMNames())), fmt::arg("se", room::Quoted(AudioManager::SENames())),
        fmt::arg("ownBackButtons", room::BackButtonTemplates({"TebunkoBackButton", "SketchBackButton"})),
        fmt::arg("deskTap", TapTarget("Desk#Fudzukue", "OnClick", 1.0f)), fmt::arg("deskAnswer", IntList(kDeskAnswer)),
        fmt::arg("drawerRoot", Vec(InView(View::Desk, 0.3f, -1.0f))),
        fmt::arg("screwDriver", Pickup(Kind::ScrewDriver, {0.0f, 0.6f, 0.0f}, "DeskDrawerRoot/FudukueDrawer")),
        fmt::arg("deskWheels", deskWheels), fmt::arg("letterBox", Vec(InView(View::Desk, -0.9f, 0.6f))),
        fmt::arg("tebunkoCover", Vec(InView(View::Tebunko, 0.0f, 0.0f))),
        fmt::arg("tebunkoCoverTap", TapTarget("LetterBox#Tebunko", "Open", 1.0f)),
        fmt::arg("sketchBook", Vec(InView(View::Desk, 0.9f, 0.6f))),
        fmt::arg("sketchPage", Vec(InView(View::Sketch, 0.0f, 0.0f))),
        fmt::arg("sketchPageTap", TapTarget("SketchBook#SketchBook", "onSketchPaperClick", 1.0f)),
        fmt::arg("teaSetTap", TapTarget("TeaSet#KettleAndChabitsu", "OnClick", 1.0f)),
        fmt::arg("kettle", Vec(InView(View::Ochaset, -0.9f, 0.0f))),
        fmt::arg("kettleTap", TapTarget("TeaSet#KettleAndChabitsu", "KettleClick")),
        fmt::arg("chabitsu", Vec(InView(View::Ochaset, 0.9f, 0.0f))),
        fmt::arg("chabitsuTap", TapTarget("TeaSet#KettleAndChabitsu", "ChabitsuClick")),
        fmt::arg("pickupTeaPotWithTea", Pickup(Kind::TeaPotWithTea, InView(View::Ochaset, -0.9f, 1.0f))),
        fmt::arg("chabitsuInside", Vec(InView(View::Chabitsu, 0.0f, 0.0f))),
        fmt::arg("chabitsuInsideTap", TapTarget("TeaSet#KettleAndChabitsu", "ChabitsuClick", 1.0f)),
        fmt::arg("leftTap", TapTarget("Cupboards#Jibukuro", "OnClickLeft", 1.0f)),
        fmt::arg("rightTap", TapTarget("Cupboards#Jibukuro", "OnClickRight", 1.0f)),
        fmt::arg("rightAnswer", IntList(kRightCupboardAnswer)),
        fmt::arg("leftDoor", Vec(InView(View::JibukuroLeft, 0.0f, 0.0f))),
        fmt::arg("leftKeyTap", TapTarget("Cupboards#Jibukuro", "OnLeftKeyClick")),
        fmt::arg("pickupTeaPot", Pickup(Kind::TeaPot, InView(View::JibukuroLeft, 0.0f, 0.0f, 5.5f))),
        fmt::arg("rightDoor", Vec(InView(View::JibukuroRight, 0.0f, 0.0f))),
        fmt::arg("rightKeyTap", TapTarget("Cupboards#Jibukuro", "OnRightKeyClick")),
        fmt::arg("pickupSakura", Pickup(Kind::SakuraParts01, InView(View::JibukuroRight, 0.0f, 0.0f, 5.5f))),
        fmt::arg("leftAnswer", kLeftCupboardAnswer), fmt::arg("leftPictures", leftPictures),
        fmt::arg("leftPictureObjects", leftPictureObjects), fmt::arg("leftButtons", leftButtons),
        fmt::arg("rightTargets", rightTargets), fmt::arg("rightWheels", rightWheels),
        fmt::arg("otherPickups", otherPickups), fmt::arg("slots", slots));
}

// The fixture of the desk, tea and cupboard tests: load (or reload) the scene, give the player
// items through the save record, tap, and read back views, sounds and the save file.
class DeskAndTeaTest : public room::RoomObjectTest {
protected:
    // The fixture is complete scene data: whatever a test does, nothing reaches the error log
    // unless the test asks for it.
    void TearDown() override {
        // The check is skipped only after LoadWith, where broken level data may well be reported.
        if (!expectErrors_) {
            // Comparing with an empty list, instead of asking whether the log is empty, makes a
            // failure print the error lines themselves.
            EXPECT_EQ(log_.ErrorTexts(), std::vector<std::string>{});
        }
    }

    // Loads the game scene; without a save file, as a new game from the title leaves it (a
    // blank record).
    void Load() {
        // An existing file is kept, so calling Load again in the same test continues from what the
        // game has saved so far. To start with items or flags, write the save before the first
        // Load.
        if (!ReadDataFile("SaveData.json")) WriteSave(SaveData{});
        LoadSceneText("GameScene", DeskAndTeaSceneText());
    }
    // The scene with one piece of its text replaced (bad or missing level data).
    void LoadWith(const std::string& from, const std::string& to) {
        // Works on the finished text, so from has to be written with single braces and the values
        // filled in. Only the first place where it occurs is replaced; choose a piece long enough
        // to be unique. No blank save is written here, unlike in Load.
        std::string text = DeskAndTeaSceneText();
        const std::size_t at = text.find(from);
        // Stops a test from running on an unchanged scene after the wording of the text was
        // altered. ASSERT leaves only this function, not the calling test, and the scene is then
        // not loaded.
        ASSERT_NE(at, std::string::npos) << "the scene has no " << from;
        LoadSceneText("GameScene", text.replace(at, from.size(), to));
        // Set after the load, which is early enough, as the flag is read only in TearDown.
        expectErrors_ = true;
    }

    // The close-up the player looks at, or Max in the room view.
    View CurrentView() {
        // Compares the camera's position with the viewpoints in order and returns the first match
        // within a small tolerance. Max therefore has two causes: the close-up camera is missing
        // or off, or it is on but stands at none of the viewpoints.
        engine::GameObject* camera = scene().FindByPath("SubCamera");
        if (!camera || !camera->activeInHierarchy()) return View::Max;
        for (int i = 0; i < static_cast<int>(View::Max); ++i)
            if (glm::length(camera->transform().position() - ViewpointPosition(i)) < 1e-3f) return static_cast<View>(i);
        // Reached with the camera switched on, for example while it stands somewhere between two
        // viewpoints.
        return View::Max;
    }

    // Shown, by path (finds hidden objects too).
    bool Shown(const std::string& path) {
        // A wrong path fails the test here. Without this check it would look just like a hidden
        // object, and a test that expects something hidden would pass for the wrong reason.
        engine::GameObject* object = scene().FindByPath(path);
        EXPECT_NE(object, nullptr) << "no object at " << path;
        return object && object->activeInHierarchy();
    }
    // Returned as int so that tests can compare it with plain numbers without mixing signed and
    // unsigned types.
    int Count(const std::string& name) { return static_cast<int>(CountOf(name)); }

    // Effects played since the last call.
    std::vector<std::string> Sounds() {
        // Reads on from where the last call stopped. With 3 sounds seen and 5 recorded, entries 3
        // and 4 are looked at. Load does not move the mark, so the first call after it also
        // returns effects played while loading; call it once and drop the result to begin afresh.
        std::vector<std::string> clips;
        for (std::size_t i = soundsSeen_; i < audio_.Played().size(); ++i)
            if (audio_.Played()[i].kind == engine::NullAudioBackend::PlayedSound::Kind::Effect)
                clips.push_back(audio_.Played()[i].clip);
        // Moves past the music entries too, although they are not returned. The mark is an index
        // into the recorded list, so that list must not be cleared between calls.
        soundsSeen_ = audio_.Played().size();
        return clips;
    }

    // Log lines since the last MarkLog (informational lines only).
    void MarkLog() { logSeen_ = LogMark(); }
    // Reading does not move the mark: repeated calls return the same lines plus those added since,
    // until MarkLog is called again.
    std::vector<std::string> LogSinceMark() { return LinesSince(logSeen_); }
    // Matches part of a line, so a short text can be found inside a longer message. IndexSinceMark
    // in contrast needs the whole line to be equal.
    bool LoggedSinceMark(const std::string& text) {
        for (const std::string& line : LogSinceMark())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Where line first appears since the mark (the count of lines when it never does).
    std::size_t IndexSinceMark(const std::string& line) {
        // Kept in a local variable because both ends of the search must come from the same vector;
        // two calls would give iterators of two different copies.
        const std::vector<std::string> lines = LogSinceMark();
        // Serves to check the order of two events by comparing their indices. A line that is
        // absent gets the count as its index and so seems to come last: among 4 lines it yields 4.
        // Check that the later line is really there as well.
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }

    // Selects the item in slot (the item bar refills in Item::Type order).
    void SelectSlot(int slot) { Tap("Slot" + std::to_string(slot)); }

private:
    // Number of recorded sounds, music included, that Sounds has already gone through.
    std::size_t soundsSeen_ = 0;
    // Starts at 0, so without a MarkLog call the log queries search from the beginning.
    std::size_t logSeen_ = 0;
    // Set by LoadWith and not reset, as the fixture object lives for a single test.
    bool expectErrors_ = false;
};

}  // namespace game::testing
