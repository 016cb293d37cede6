/*
 * Turns a direction number into a position and heading for the room camera. MainCameraPosition
 * chooses the coordinates for the wall, mixing fixed numbers with the marker's world position, and
 * SetMainCameraPosition writes them to the transform and logs what it reads back. DirectionName
 * falls back to north just as the placing does, so name and view agree.
 */
#include "Scripts/Cameras/MainCameraPositionSetter.h"

#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Transform.h"

namespace game {

void MainCameraPositionSetter::MainCameraPosition(int direction, engine::Camera* camera,
                                                  engine::GameObject* maincamerapositonSetter) {
    // Stored before the check, so a call without a camera also clears the one kept from the last
    // placing.
    mainCamera = camera;
    if (!camera || !maincamerapositonSetter) {
        logger().Error("MainCameraPositionSetter: no camera or no \"MainCameraPosition\" marker to place it by");
        return;
    }
    const glm::vec3 marker = maincamerapositonSetter->transform().position();
    // The marker stands where the camera sees the north wall; the other walls keep its height
    // (and, across the room, its depth), the rest of the places are the room's own.
    switch (static_cast<Directions>(direction)) {
        case Directions::East:
            SetMainCameraPosition({-5.0f, marker.y, marker.z}, 90.0f, camera);
            break;
        // South alone ignores the marker's depth: with the marker at (1, 2, 3) the camera goes to
        // (14.5, 2, 20.5), while east gives (-5, 2, 3) and west (0, 2, 3).
        case Directions::South:
            SetMainCameraPosition({14.5f, marker.y, 20.5f}, 180.0f, camera);
            break;
        case Directions::West:
            SetMainCameraPosition({0.0f, marker.y, marker.z}, 270.0f, camera);
            break;
        case Directions::North:
        default:
            SetMainCameraPosition(marker, 0.0f, camera);
            break;
    }
}

void MainCameraPositionSetter::SetMainCameraPosition(glm::vec3 pos, float y, engine::Camera* camera) {
    engine::Transform& t = camera->transform();
    t.SetPosition(pos);
    // Read back from the transform, so the log shows where the camera ended up and not just what
    // was asked for.
    const glm::vec3 placed = t.position();
    logger().InfoF("x: {}y: {}z: {}", placed.x, placed.y, placed.z);
    t.SetEulerAngles({0.0f, y, 0.0f});
    const glm::vec3 angles = t.localEulerAngles();
    logger().InfoF("x: {}y: {}z: {}", angles.x, angles.y, angles.z);
}

const char* DirectionName(int direction) {
    switch (static_cast<MainCameraPositionSetter::Directions>(direction)) {
        case MainCameraPositionSetter::Directions::East:
            return "East";
        case MainCameraPositionSetter::Directions::South:
            return "South";
        case MainCameraPositionSetter::Directions::West:
            return "West";
        // North, Max and numbers outside the enum all end here.
        default:
            return "North";
    }
}

ENGINE_REGISTRATION(MainCameraPositionSetter, registry) {
    registry.Register<MainCameraPositionSetter>("MainCameraPositionSetter")
        .Field("mainCamera", &MainCameraPositionSetter::mainCamera);
}

}  // namespace game
