#pragma once
// A small game scene for the views: the main camera and its marker, the close-up camera on
// a turned rig, 55 viewpoint markers, the turning arrows and the back arrow, the shared back
// button's parent and template, an item close-up panel, and a closet-like probe object that
// is tapped in the room and, in its close-up, has a key that opens a nested close-up.

#include <fmt/format.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/scene/Registry.h"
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

// extraObjects: more objects for the scene's list, each preceded by a comma.
inline std::string ViewsSceneText(const std::string& extraObjects = "") {
    std::string markers;
    std::string table;
    for (int i = 0; i < static_cast<int>(SubCameraZoomSetter::subCameraPositions::Max); ++i) {
        const glm::vec3 p = ViewpointPosition(i);
        const glm::vec3 r = ViewpointRotation(i);
        markers += fmt::format(R"({}{{ "name": "VP{}", "position": [{}, {}, {}], "rotation": [{}, {}, {}] }})",
                               i ? ",\n" : "", i, p.x, p.y, p.z, r.x, r.y, r.z);
        table += fmt::format(R"({}"Viewpoints/VP{}")", i ? ", " : "", i);
    }
    // The closet's key is seen in the closet's close-up.
    const glm::vec3 key = InFrontOfViewpoint(static_cast<int>(SubCameraZoomSetter::subCameraPositions::Monoire), 6.0f);
    return fmt::format(R"JSON(
{{
  "scene": "GameScene",
  "objects": [
    {{ "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, 0],
       "components": [ {{ "type": "Camera", "depth": 0 }} ] }},
    {{ "name": "SubRig", "position": [1, 2, 3], "rotation": [0, 30, 0],
       "children": [ {{ "name": "SubCamera", "components": [ {{ "type": "Camera", "depth": 1 }} ] }} ] }},
    {{ "name": "MainCameraPosition", "position": [7.5, 3.25, -2] }},
    {{ "name": "Viewpoints", "children": [
{markers}
    ] }},
    {{ "name": "Views",
       "components": [
         {{ "type": "CameraManager", "mainCameraPositionSetter": "Views#MainCameraPositionSetter",
            "backArrow": "Canvas/BackArrow" }},
         {{ "type": "MainCameraPositionSetter" }},
         {{ "type": "SubCameraZoomSetter", "subCamera": "SubRig/SubCamera#Camera",
            "cameraPositions": [{table}],
            "buttonParent": "Canvas/BackButtons", "subCameraBackButton": "@SharedBackButton" }} ] }},
    {{ "name": "Closet", "position": [7.5, 3.25, 6],
       "components": [ {{ "type": "BoxCollider", "size": [2, 2, 2], "onTap": {{ "target": "Closet#ZoomProbe", "method": "OnClick" }} }},
                       {{ "type": "ZoomProbe" }} ] }},
    {{ "name": "ClosetKey", "position": [{kx}, {ky}, {kz}],
       "components": [ {{ "type": "BoxCollider", "size": [1, 1, 1], "onTap": {{ "target": "Closet#ZoomProbe", "method": "OnKeyClick" }} }} ] }},
    {{ "name": "Canvas", "components": [ {{ "type": "Canvas" }} ],
       "children": [
         {{ "name": "RightArrow", "components": [ {{ "type": "RectTransform", "rect": [440, 0, 160, 160] }}, {{ "type": "Image" }},
             {{ "type": "Button", "onClick": [ {{ "target": "Views#CameraManager", "method": "TurnRight" }} ] }} ] }},
         {{ "name": "LeftArrow", "components": [ {{ "type": "RectTransform", "rect": [-440, 0, 160, 160] }}, {{ "type": "Image" }},
             {{ "type": "Button", "onClick": [ {{ "target": "Views#CameraManager", "method": "TurnLeft" }} ] }} ] }},
         {{ "name": "BackArrow", "active": false,
           "components": [ {{ "type": "RectTransform", "rect": [0, -860, 160, 160] }}, {{ "type": "Image" }},
             {{ "type": "Button", "onClick": [ {{ "target": "Views#CameraManager", "method": "OnBackButton" }} ] }} ] }},
         {{ "name": "BackButtons", "components": [ {{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }} ] }}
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
    "SharedBackButton": {{ "name": "SharedBackButton",
      "components": [ {{ "type": "RectTransform", "rect": [0, -860, 160, 160] }}, {{ "type": "Image" }}, {{ "type": "Button" }} ] }},
    "PlainArrow": {{ "name": "PlainArrow",
      "components": [ {{ "type": "RectTransform", "rect": [0, -860, 160, 160] }}, {{ "type": "Image" }} ] }}
  }}
}}
)JSON",
                       fmt::arg("markers", markers), fmt::arg("table", table), fmt::arg("kx", key.x),
                       fmt::arg("ky", key.y), fmt::arg("kz", key.z), fmt::arg("extra", extraObjects));
}

}  // namespace game::testing
