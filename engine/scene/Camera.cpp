/*
 * Turns a camera's position, rotation and field of view into view and projection matrices, and
 * converts between viewport points and the world. Both the projection and the tap ray take their
 * angle from FieldOfViewFor, so they agree at each aspect. A drawn view affects only
 * DrawnViewMatrix and DrawnPosition.
 */
#include "engine/scene/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so it cannot distort the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

void Camera::SetDrawnView(glm::vec3 position, glm::quat rotation) { drawnView_ = DrawnView{position, rotation}; }

glm::mat4 Camera::DrawnViewMatrix() const {
    if (!drawnView_) return ViewMatrix();
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), drawnView_->position) * glm::mat4_cast(drawnView_->rotation);
    return glm::inverse(world);
}

glm::vec3 Camera::DrawnPosition() const { return drawnView_ ? drawnView_->position : transform().position(); }

float Camera::FieldOfViewFor(float aspect) const {
    const float reference = kReferenceResolution.x / kReferenceResolution.y;
    // The negated test sends NaN here too, along with zero and negative aspects.
    if (!(aspect > 0.0f) || aspect >= reference) return fieldOfView;
    // Widens the vertical angle so that the horizontal extent stays the same: at 60 degrees and
    // aspect 0.45 against 0.5625, tan 30 = 0.577 grows by 1.25 to 0.722, giving about 71.6
    // degrees.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f) * reference / aspect;
    return glm::degrees(2.0f * std::atan(tanHalf));
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed: the camera looks along +z in its own space.
    return glm::perspectiveLH_NO(glm::radians(FieldOfViewFor(aspect)), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(glm::vec2 point, glm::vec2 reference) const {
    const float aspect = reference.x / reference.y;
    const float ndcX = 2.0f * point.x / reference.x - 1.0f;
    const float ndcY = 1.0f - 2.0f * point.y / reference.y;
    const float tanHalf = std::tan(glm::radians(FieldOfViewFor(aspect)) * 0.5f);
    // A point on the plane one unit ahead: the centre of the viewport gives (0, 0, 1), the
    // camera's forward axis.
    const glm::vec3 local(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f);
    const Transform& t = transform();
    return {t.position(), glm::normalize(t.rotation() * local)};
}

bool Camera::WorldToViewportPoint(glm::vec3 world, glm::vec2& point, glm::vec2 reference) const {
    const glm::vec4 clip = ProjectionMatrix(reference.x / reference.y) * ViewMatrix() * glm::vec4(world, 1.0f);
    // w is the distance along the forward axis. At zero or behind, the division would fail or
    // mirror the point, so `point` is left unwritten. A position in front but outside the viewport
    // still returns true.
    if (clip.w <= 1e-6f) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    point = {(ndc.x + 1.0f) * 0.5f * reference.x, (1.0f - ndc.y) * 0.5f * reference.y};
    return true;
}

Camera* Camera::Main(const Scene& scene) {
    for (GameObject* o : scene.FindGameObjectsWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>()) return c;
    return nullptr;
}

Camera* Camera::Active(const Scene& scene) {
    Camera* best = nullptr;
    // The strict comparison keeps the first camera found among equal depths.
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (!c->uiOnly && (!best || c->depth > best->depth)) best = c;
    return best;
}

ENGINE_REGISTRATION(Camera, registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("uiOnly", &Camera::uiOnly)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
