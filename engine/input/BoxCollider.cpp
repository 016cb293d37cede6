/*
 * Finds where a ray meets a box that may be moved, turned and scaled, and registers the box's
 * fields by name. Raycast first discards far-off rays with a bounding sphere in world space, then
 * does the exact test in local space and converts the hit back to a world distance. It does not
 * read enabled, so a disabled box gives the same answer.
 */
#include "engine/input/BoxCollider.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"

namespace engine {

std::optional<float> BoxCollider::Raycast(const Ray& ray) const {
    const glm::mat4 toWorld = transform().LocalToWorld();
    // Most boxes are nowhere near the ray: a bounding sphere turns them away cheaply.
    const glm::vec3 worldCenter = glm::vec3(toWorld * glm::vec4(center, 1.0f));
    const float maxScale = MaxAxisScale(toWorld);
    // Half the box's diagonal: a unit box at scale 1 gets about 0.87, enough to reach its corners.
    const float radius = 0.5f * glm::length(size) * maxScale;
    const glm::vec3 toCenter = worldCenter - ray.origin;
    const float along = glm::dot(toCenter, ray.direction);
    // Squared distance from the centre to the ray's line, by Pythagoras; this needs a direction of
    // length 1.
    if (glm::dot(toCenter, toCenter) - along * along > radius * radius) return std::nullopt;

    // Slab test in the collider's local space, so rotation and scale come for free.
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // The 0 keeps translation out of the direction.
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 lo = center - size * 0.5f;
    const glm::vec3 hi = center + size * 0.5f;
    // Starting at 0 rejects boxes behind the ray and gives distance 0 when it starts inside.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: dividing would be useless, so the origin must already
        // lie between them.
        if (std::abs(direction[axis]) < 1e-9f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return std::nullopt;
    }
    // The local parameter maps to world distance through the world hit point.
    const glm::vec3 localHit = origin + direction * tMin;
    const glm::vec3 worldHit = glm::vec3(toWorld * glm::vec4(localHit, 1.0f));
    return glm::length(worldHit - ray.origin);
}

glm::vec3 BoxCollider::WorldCenter() const { return transform().TransformPoint(center); }

ENGINE_REGISTRATION(BoxCollider, registry) {
    registry.Register<BoxCollider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("enabled", &BoxCollider::enabled)
        .Field("onTap", &BoxCollider::onTap);
}

}  // namespace engine
