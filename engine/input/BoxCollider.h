#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Binding.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace engine {

// A tap target: a box in the object's local space. A disabled collider, or one on a hidden
// object, takes no taps.
class BoxCollider : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool enabled = true;
    Binding onTap;

    // Distance along the ray to the box, if the ray meets it.
    std::optional<float> Raycast(const Ray& ray) const;
    glm::vec3 WorldCenter() const;
};

}  // namespace engine
