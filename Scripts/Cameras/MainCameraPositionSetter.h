#pragma once
// Places the room view's camera for one of the four walls. The camera jumps: there is no
// animation and no sound.

#include <glm/glm.hpp>

#include "engine/core/EnumTable.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class MainCameraPositionSetter : public engine::Component {
public:
    // Held by CameraManager as a plain int (North 0 to West 3, Max 4); any value outside 0-3 is
    // placed like North. "Max" is a name scene data may use too.
#define TATAMI_DIRECTIONS_VALUES(X) X(North) X(East) X(South) X(West) X(Max)
    ENGINE_ENUM_MEMBER(Directions, int, TATAMI_DIRECTIONS_VALUES)
#undef TATAMI_DIRECTIONS_VALUES

    engine::Ref<engine::Camera> mainCamera;  // the camera placed last

    // Puts mainCamera at the place and heading of direction. Only the world position of the
    // marker object is read: its height is the camera's height on every wall.
    void MainCameraPosition(int direction, engine::Camera* mainCamera, engine::GameObject* maincamerapositonSetter);

private:
    void SetMainCameraPosition(glm::vec3 pos, float y, engine::Camera* mainCamera);
};

// "North", "East", ... ("North" for values out of range, as they are placed).
const char* DirectionName(int direction);

}  // namespace game
