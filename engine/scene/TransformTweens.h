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

}  // namespace engine
