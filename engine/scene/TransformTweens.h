#pragma once
// Tween targets made from a game object's transform (the tween module knows no scene).

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {

// The object's local scale; the tween stops quietly once the object is destroyed.
inline TweenTarget LocalScaleOf(GameObject& object) {
    Transform* transform = &object.transform();
    return {object.Watch(), [transform] { return transform->localScale(); },
            [transform](glm::vec3 scale) { transform->SetLocalScale(scale); }};
}

// The object's position in its parent; stops quietly once the object is destroyed.
inline TweenTarget LocalPositionOf(GameObject& object) {
    Transform* transform = &object.transform();
    return {object.Watch(), [transform] { return transform->localPosition(); },
            [transform](glm::vec3 position) { transform->SetLocalPosition(position); }};
}

// The object's turn in its parent, as Euler angles in degrees (tween them the short way
// round: the game's turns are a quarter or less).
inline TweenTarget LocalEulerAnglesOf(GameObject& object) {
    Transform* transform = &object.transform();
    return {object.Watch(), [transform] { return transform->localEulerAngles(); },
            [transform](glm::vec3 degrees) { transform->SetLocalEulerAngles(degrees); }};
}

// The object's position in the world (a shake along the camera's right, say).
inline TweenTarget WorldPositionOf(GameObject& object) {
    Transform* transform = &object.transform();
    return {object.Watch(), [transform] { return transform->position(); },
            [transform](glm::vec3 position) { transform->SetPosition(position); }};
}

// Where the object is drawn away from its place, in its parent (Transform::SetDrawnOffset):
// only the drawing moves, what asks where the object is finds it where it was.
inline TweenTarget DrawnOffsetOf(GameObject& object) {
    Transform* transform = &object.transform();
    return {object.Watch(), [transform] { return transform->drawnOffset(); },
            [transform](glm::vec3 offset) { transform->SetDrawnOffset(offset, transform->drawnTurn()); }};
}

// The turn, in degrees, the object is drawn with on top of its own; as DrawnOffsetOf.
inline TweenTarget DrawnTurnOf(GameObject& object) {
    Transform* transform = &object.transform();
    return {object.Watch(), [transform] { return transform->drawnTurn(); },
            [transform](glm::vec3 degrees) { transform->SetDrawnOffset(transform->drawnOffset(), degrees); }};
}

}  // namespace engine
