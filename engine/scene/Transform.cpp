/*
 * Turns a local position, rotation and scale into world placement by recursing up the parents, and
 * turns world values back into local ones. Nothing in world space is cached, so each query walks
 * the chain again and sees a parent's change at once. The setters store local values only;
 * rotations go through SetLocalEulerAngles, which keeps the angles and the quaternion in step.
 * DrawnToWorld repeats the walk with the drawn offset and turn, which the other queries leave out.
 */
#include "engine/scene/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and then becomes 270, while 450 becomes
    // 90.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Values a hair below 360 read as 0, so a turn of -1e-5 is not reported as 359.99999.
    if (wrapped > 359.9995f) wrapped = 0.0f;
    return wrapped;
}

// Scale, then turn, then move: a transform's own matrix.
glm::mat4 LocalMatrix(const glm::quat& rotation, glm::vec3 scale, glm::vec3 position) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    glm::mat4 local(1.0f);
    // Scaling the columns of the turn scales along the object's own axes, before it is turned.
    for (int axis = 0; axis < 3; ++axis) local[axis] = glm::vec4(turn[axis] * scale[axis], 0.0f);
    local[3] = glm::vec4(position, 1.0f);
    return local;
}

}  // namespace

glm::quat Transform::EulerToQuat(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(glm::quat rotation) {
    // m is Ry * Rx * Rz; glm indexes [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // At pitch 90 only yaw minus roll can be recovered: yaw 30 with roll 10 reads back as yaw 20,
    // roll 0.
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it in yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalToWorld() const {
    const glm::mat4 local = LocalMatrix(localRotation_, localScale_, localPosition_);
    const Transform* p = parent();
    return p ? p->LocalToWorld() * local : local;
}

void Transform::SetDrawnOffset(glm::vec3 offset, glm::vec3 turnDegrees) {
    drawnOffset_ = offset;
    drawnTurn_ = turnDegrees;
    drawnElsewhere_ = offset != glm::vec3(0.0f) || turnDegrees != glm::vec3(0.0f);
}

glm::mat4 Transform::DrawnToWorld() const {
    const glm::quat turn = drawnElsewhere_ ? localRotation_ * EulerToQuat(drawnTurn_) : localRotation_;
    const glm::mat4 local = LocalMatrix(turn, localScale_, localPosition_ + drawnOffset_);
    const Transform* p = parent();
    return p ? p->DrawnToWorld() * local : local;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation() : localRotation();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetPosition(glm::vec3 worldPosition) {
    const Transform* p = parent();
    // With an unturned parent at x = 10 scaled by 2, world x = 14 is stored as local x = 2.
    localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::SetRotation(glm::quat worldRotation) {
    const Transform* p = parent();
    const glm::quat local = p ? glm::inverse(p->rotation()) * worldRotation : worldRotation;
    SetLocalEulerAngles(QuatToEuler(local));
}

void Transform::SetEulerAngles(glm::vec3 worldDegrees) {
    // A root keeps the angles as given, such as 450; under a parent they pass through a quaternion
    // and come back within [0, 360).
    if (!parent()) {
        SetLocalEulerAngles(worldDegrees);
        return;
    }
    SetRotation(EulerToQuat(worldDegrees));
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    return glm::vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(worldPoint, 1.0f));
}

}  // namespace engine
