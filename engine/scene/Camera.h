#pragma once
// A perspective camera. A camera renders while its object is shown; of the shown cameras
// that see the room (not uiOnly), the one with the highest depth is the view the player
// sees and taps through. The scene's main camera is the shown one tagged "MainCamera".

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Viewport.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int depth = 0;
    bool uiOnly = false;  // draws canvases only (a user-interface camera)
    glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

    glm::mat4 ViewMatrix() const;
    // Where the view is drawn from, when that is not where the camera stands (a lock's last
    // entry kept in sight a moment after the camera has moved on): only the renderer reads
    // it, through DrawnViewMatrix and DrawnPosition; taps, and everything the game asks of the
    // camera, go by where it stands.
    void SetDrawnView(glm::vec3 position, glm::quat rotation);
    void ClearDrawnView() { drawnView_.reset(); }
    bool drawnElsewhere() const { return drawnView_.has_value(); }
    glm::mat4 DrawnViewMatrix() const;
    glm::vec3 DrawnPosition() const;
    // The vertical field of view a view of this aspect (width over height) is drawn with: the
    // scene's 9:16 view stays whole inside a taller one, which sees more above and below
    // (fieldOfView is the vertical field of a 9:16 view); a wider one sees more at the sides.
    float FieldOfViewFor(float aspect) const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Points are in reference units (origin top-left, y down) of the game's viewport.
    Ray ViewportPointToRay(glm::vec2 point, glm::vec2 reference = kReferenceResolution) const;
    // The reference point a world position projects to, and whether it is in front.
    bool WorldToViewportPoint(glm::vec3 world, glm::vec2& point, glm::vec2 reference = kReferenceResolution) const;

    static Camera* Main(const class Scene& scene);
    // The camera the player sees the room through, or nullptr.
    static Camera* Active(const class Scene& scene);

private:
    struct DrawnView {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::optional<DrawnView> drawnView_;
};

}  // namespace engine
