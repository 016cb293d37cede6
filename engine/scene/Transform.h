#pragma once
// Placement of a game object: local position, Euler rotation (degrees) and scale relative to
// its parent. Axes are left-handed with y up; yaw turns about +y and yaw 0 looks along +z.
// Euler angles apply z first, then x, then y, so (pitch, yaw, 0) reads as "turn by yaw,
// then tilt by pitch".

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition() const { return localPosition_; }
    glm::vec3 localEulerAngles() const { return localEuler_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalPosition(glm::vec3 position) { localPosition_ = position; }
    void SetLocalEulerAngles(glm::vec3 degrees) {
        localEuler_ = degrees;
        localRotation_ = EulerToQuat(degrees);
    }
    void SetLocalScale(glm::vec3 scale) { localScale_ = scale; }

    // World placement, composed through every parent.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // World rotation as Euler angles in [0, 360).
    glm::vec3 eulerAngles() const;
    void SetPosition(glm::vec3 worldPosition);
    void SetEulerAngles(glm::vec3 worldDegrees);
    void SetRotation(glm::quat worldRotation);

    glm::mat4 LocalToWorld() const;

    // Where the object is drawn, when that is not where it is: an offset (in the parent, as
    // the local position counts) and an extra turn (degrees, after its own) that only the
    // renderer reads, through DrawnToWorld. For motion that is only seen, such as a door that
    // slides in the moment before the game opens it: taps, colliders and the game's rules see
    // the transform alone. Children are drawn displaced with it.
    void SetDrawnOffset(glm::vec3 offset, glm::vec3 turnDegrees = glm::vec3(0.0f));
    glm::vec3 drawnOffset() const { return drawnOffset_; }
    glm::vec3 drawnTurn() const { return drawnTurn_; }
    glm::mat4 DrawnToWorld() const;
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    Transform* parent() const;
    GameObject& gameObject() const { return owner_; }

    static glm::quat EulerToQuat(glm::vec3 degrees);
    static glm::vec3 QuatToEuler(glm::quat rotation);

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::vec3 localEuler_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // from localEuler_, kept to spare the trigonometry
    glm::vec3 localScale_{1.0f};
    glm::vec3 drawnOffset_{0.0f};
    glm::vec3 drawnTurn_{0.0f};
    bool drawnElsewhere_ = false;
};

// The largest scale along the axes of a local-to-world matrix: what a sphere around a
// scaled object's local shape grows by.
inline float MaxAxisScale(const glm::mat4& toWorld) {
    return glm::max(glm::length(glm::vec3(toWorld[0])),
                    glm::max(glm::length(glm::vec3(toWorld[1])), glm::length(glm::vec3(toWorld[2]))));
}

}  // namespace engine
