#include "engine/render/MeshPick.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/BoxCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Möller–Trumbore; the distance along dir (not normalised) or nothing.
std::optional<float> RayTriangle(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& a, const glm::vec3& b,
                                 const glm::vec3& c) {
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    const glm::vec3 s = origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = glm::dot(e2, q) * inv;
    if (t <= 0.0f) return std::nullopt;
    return t;
}

// Whether the ray meets the box at all (a cheap test before the triangles).
bool RayMeetsBox(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& lo, const glm::vec3& hi) {
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        const float slack = 1e-4f * std::max(1.0f, hi[axis] - lo[axis]);
        if (std::abs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] - slack || origin[axis] > hi[axis] + slack) return false;
            continue;
        }
        float t0 = (lo[axis] - slack - origin[axis]) / dir[axis];
        float t1 = (hi[axis] + slack - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    return true;
}

}  // namespace

bool MeshPicker::Hides(const MeshRenderer& renderer) {
    return renderer.enabled && renderer.color.w >= 0.5f && renderer.gameObject().activeInHierarchy();
}

const MeshData& MeshPicker::Mesh(const MeshParams& params) {
    auto it = meshes_.find(params);
    if (it == meshes_.end()) it = meshes_.emplace(params, BuildMesh(params)).first;
    return it->second;
}

std::optional<float> MeshPicker::Raycast(const MeshRenderer& renderer, const Ray& ray) {
    const glm::mat4 toWorld = renderer.transform().LocalToWorld();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 dir = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const MeshData& mesh = Mesh(renderer.Params());
    if (!RayMeetsBox(origin, dir, mesh.boundsMin, mesh.boundsMax)) return std::nullopt;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        if (!mesh.doubleSided) {
            // Closed shapes are culled from behind: a face counts only from the side its
            // normals point to (the sign of the dot survives the move into local space).
            if (glm::dot(a.normal + b.normal + c.normal, dir) >= 0.0f) continue;
        }
        if (auto t = RayTriangle(origin, dir, a.position, b.position, c.position); t && *t < best) best = *t;
    }
    if (best == std::numeric_limits<float>::max()) return std::nullopt;
    const glm::vec3 worldHit = glm::vec3(toWorld * glm::vec4(origin + dir * best, 1.0f));
    return glm::length(worldHit - ray.origin);
}

std::optional<MeshPickHit> MeshPicker::Nearest(const Scene& scene, const Ray& ray, float nearClip) {
    std::optional<MeshPickHit> nearest;
    for (const MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!Hides(*r)) continue;
        std::optional<float> d = Raycast(*r, ray);
        if (!d || *d < nearClip) continue;
        if (!nearest || *d < nearest->distance) nearest = MeshPickHit{r, *d};
    }
    return nearest;
}

const MeshRenderer* DrawnOver(const Scene& scene, glm::vec2 referencePoint, const GameObject& target,
                              float colliderDistance, MeshPicker& picker) {
    const Camera* camera = Camera::Active(scene);
    if (!camera) return nullptr;
    // The screen's own shape: on a taller screen the view reaches further up and down.
    const Ray ray = camera->ViewportPointToRay(referencePoint, scene.runtime().screen().reference);
    auto isUnderTarget = [&target](const GameObject* object) {
        for (; object; object = object->parent())
            if (object == &target) return true;
        return false;
    };
    // A surface inside the target's own tap box is part of what the player taps (a stone on
    // a board cell, a trunk on the soil it stands in): the tap there goes to the target.
    const BoxCollider* box = target.GetComponent<BoxCollider>();
    auto insideTargetBox = [&](float distance) {
        if (!box) return false;
        const glm::vec3 world = ray.origin + ray.direction * distance;
        const glm::vec3 local = glm::vec3(glm::inverse(box->transform().LocalToWorld()) * glm::vec4(world, 1.0f));
        const glm::vec3 slack = 0.5f * box->size * 1.001f + 1e-5f;
        return glm::all(glm::lessThanEqual(glm::abs(local - box->center), slack));
    };
    const MeshRenderer* front = nullptr;
    float frontDistance = std::numeric_limits<float>::max();
    float own = std::numeric_limits<float>::max();
    for (const MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!MeshPicker::Hides(*r)) continue;
        std::optional<float> d = picker.Raycast(*r, ray);
        if (!d || *d < camera->nearClipPlane) continue;
        if (isUnderTarget(&r->gameObject()) || insideTargetBox(*d)) {
            own = std::min(own, *d);
        } else if (*d < frontDistance) {
            front = r;
            frontDistance = *d;
        }
    }
    const float shows = own < std::numeric_limits<float>::max() ? own : colliderDistance;
    // Faces that touch (a thing lying on a shelf) are not in front of each other.
    const float touching = 0.01f + 1e-3f * shows;
    return front && frontDistance < shows - touching ? front : nullptr;
}

}  // namespace engine
