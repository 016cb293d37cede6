#pragma once
// A small game scene for the views: the main camera and its marker, the close-up camera on
// a turned rig, 55 viewpoint markers, the turning arrows and the back arrow, the shared back
// button's parent and template, an item close-up panel, and a closet-like probe object that
// is tapped in the room and, in its close-up, has a key that opens a nested close-up.

#include <fmt/format.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/scene/Registry.h"
#include "tests/Scripts/ZoomObjects/RoomObjectScene.h"
#include "tests/support/GameTest.h"

namespace game::testing {

// The viewpoint markers: far apart from each other and from the room, each turned its own way.
inline glm::vec3 ViewpointPosition(int i) { return {100.0f + 10.0f * static_cast<float>(i), 1.0f, 0.0f}; }
inline glm::vec3 ViewpointRotation(int i) { return {10.0f, static_cast<float>(i * 5 % 360), 0.0f}; }
// A point straight ahead of viewpoint i (they all look 10 degrees down), for tap targets seen
// in its close-up.
inline glm::vec3 InFrontOfViewpoint(int i, float distance) {
    const float yaw = glm::radians(ViewpointRotation(i).y);
    const float pitch = glm::radians(ViewpointRotation(i).x);
    return ViewpointPosition(i) +
           distance * glm::vec3(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

// Plays a room object with one nested step on the shared back button.
class ZoomProbe : public engine::Component {
public:
    using Pos = SubCameraZoomSetter::subCameraPositions;
    int backs = 0;

    void OnClick() { SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::Monoire); }
    void OnKeyClick() {
        SubCameraZoomSetter& zoom = *SubCameraZoomSetter::instance;
        zoom.SetSubCameraPosition(Pos::MonoireKey);
        zoom.CreateBackButton();
        AddBackListener(*zoom.subCameraBackButtonObj, [this] { ZoomBackButtonClick(); });
    }
    void ZoomBackButtonClick() {
        ++backs;
        SubCameraZoomSetter::instance->ZoomBackButtonClick(Pos::Monoire);
    }
};

inline void RegisterZoomProbe(engine::Registry& registry) {
    registry.Register<ZoomProbe>("ZoomProbe")
        .Handler("OnClick", &ZoomProbe::OnClick)
        .Handler("OnKeyClick", &ZoomProbe::OnKeyClick);
}

// extraObjects: more objects for the scene's list, each preceded by a comma. Built from the
// pieces of RoomObjectScene.h, as the room objects' fixtures are.
inline std::string ViewsSceneText(const std::string& extraObjects = "") {
    const room::ViewpointMarkers views = room::MarkersAt([](int i) {
        return std::pair{ViewpointPosition(i), ViewpointRotation(i)};
    });
    // The closet's key is seen in the closet's close-up.
    const glm::vec3 key = InFrontOfViewpoint(static_cast<int>(SubCameraZoomSetter::subCameraPositions::Monoire), 6.0f);
    return fmt::format(
        R"JSON(
{{
  "scene": "GameScene",
  "objects": [{views},
    {closet},
    {closetKey},
    {{ "name": "Canvas", "components": [ {{ "type": "Canvas" }} ],
       "children": [
         {arrows},
         {backArrow},
         {backButtons}
       ] }},
    {{ "name": "ItemCanvas", "components": [ {{ "type": "Canvas", "sortOrder": 5 }} ],
       "children": [
         {{ "name": "ItemZoom", "components": [ {{ "type": "ZoomPanel", "zoomPanel": "ItemCanvas/ItemZoom/Panel" }} ],
           "children": [ {{ "name": "Panel", "children": [
             {{ "name": "ItemEnglishName", "components": [ {{ "type": "Text", "text": "" }} ] }},
             {{ "name": "ItemJapaneseName", "components": [ {{ "type": "Text", "text": "" }} ] }} ] }} ] }}
       ] }}
    {extra}
  ],
  "templates": {{
    {shared},
    {plain}
  }}
}}
)JSON",
        fmt::arg("views", room::ViewsObjects(views, room::kSubCameraOnRig, room::kSubCameraOnRigRef)),
        fmt::arg("closet", room::ObjectAt("Closet", {7.5f, 3.25f, 6.0f},
                                          room::TapCollider("Closet#ZoomProbe", "OnClick", 2.0f) +
                                              R"(, { "type": "ZoomProbe" })")),
        fmt::arg("closetKey",
                 room::ObjectAt("ClosetKey", key, room::TapCollider("Closet#ZoomProbe", "OnKeyClick", 1.0f))),
        fmt::arg("arrows", room::TurnArrows()), fmt::arg("backArrow", room::BackArrow()),
        fmt::arg("backButtons", room::BackButtonsParent()),
        fmt::arg("shared", room::BackButtonTemplate("SharedBackButton", /*withButton=*/true)),
        fmt::arg("plain", room::BackButtonTemplate("PlainArrow")), fmt::arg("extra", extraObjects));
}

}  // namespace game::testing
