#pragma once
// Pins a user-interface element to a point of the room. The digits of a dial, the letters
// of a wheel and the pictures of a picture lock are user-interface graphics (texts and
// images the locks rewrite), yet they belong on the lock in the 3D room: each frame the
// element's rect is centred where the point shows through the camera the player sees, and
// the element's children are shown only while that makes sense:
//
//   * the target object is shown (a lock that is put away takes its labels with it);
//   * the point lies in front of the camera;
//   * when a viewpoint is given, the camera stands at that viewpoint (within tolerance),
//     so a lock's labels appear in its own close-up and nowhere else.
//
// The element has to sit directly on its canvas (or on an unscaled full-canvas parent):
// its anchors are set to the parent's bottom-left corner and its anchored position is the
// point in canvas units. It should not take raycasts, so taps reach the lock's colliders.
//
//   { "name": "Dial0Label", "components": [
//       { "type": "RectTransform", "rect": [0, 0, 150, 150] },
//       { "type": "WorldAnchor", "target": "Monoire/CodePanel/Dial0", "offset": [0, 0, -0.1],
//         "viewpoint": "SubCameraPositions/SubCamPos_MonoireKey" } ],
//     "children": [ { "name": "Digit", "components": [ ..., { "type": "Text", "text": "0" } ] } ] }

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// Centres rect where the world point shows through camera, as the element above is placed
// (anchors at its parent's bottom-left, its anchored position the point in canvas units).
// False, leaving rect as it is, when the point is not in view.
bool PinToWorldPoint(RectTransform& rect, const Canvas& canvas, const Camera& camera, glm::vec3 world);

class WorldAnchor : public Component {
public:
    ObjectRef target;         // the object the element sits on
    glm::vec3 offset{0.0f};   // from the target's origin, in the target's local space
    ObjectRef viewpoint;      // none: shown from wherever the point is in view
    float tolerance = 0.01f;  // how far the camera may stand from the viewpoint

    void Start() override;
    void Update() override;

private:
    void ShowChildren(bool show);

    bool visible_ = true;
    bool applied_ = false;
};

}  // namespace engine
