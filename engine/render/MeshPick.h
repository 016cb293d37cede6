#pragma once
// What the player sees first along a ray from the camera: the nearest drawn triangle of the
// shown meshes, as the renderer draws them (closed shapes show their outer faces only, planes
// and quads both sides; nothing nearer than the camera's near plane; see-through meshes, alpha
// below one half, let the eye through). No GPU: the meshes are built on the CPU and kept.
// For tools that check a tap lands on what is drawn there (the headless driver, content tests).

#include <optional>
#include <unordered_map>

#include "engine/render/MeshGeometry.h"
#include "engine/scene/Camera.h"

namespace engine {

class Scene;
class GameObject;
class MeshRenderer;

struct MeshPickHit {
    const MeshRenderer* renderer = nullptr;
    float distance = 0.0f;  // world units from the ray's origin
};

class MeshPicker {
public:
    // The nearest drawn mesh along the ray, beyond nearClip.
    std::optional<MeshPickHit> Nearest(const Scene& scene, const Ray& ray, float nearClip = 0.0f);
    // One mesh alone: the distance to its nearest drawn face along the ray.
    std::optional<float> Raycast(const MeshRenderer& renderer, const Ray& ray);

    // Whether the renderer draws it in a way that hides what lies behind.
    static bool Hides(const MeshRenderer& renderer);

private:
    const MeshData& Mesh(const MeshParams& params);
    std::unordered_map<MeshParams, MeshData, MeshParamsHash> meshes_;
};

// What the player sees instead of target at a reference point, through the camera the room is
// seen through: the nearest drawn mesh there when it is neither the target's nor under it and
// lies in front of the target's own nearest drawn face there (or, where none of the target's
// meshes lies on the ray, in front of the point where the ray enters its collider,
// colliderDistance). nullptr: the target is what shows there.
const MeshRenderer* DrawnOver(const Scene& scene, glm::vec2 referencePoint, const GameObject& target,
                              float colliderDistance, MeshPicker& picker);

}  // namespace engine
