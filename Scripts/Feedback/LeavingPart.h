#pragma once
// A part the game takes away at once (a lid off a box, a shoji panel out of its track), seen
// going instead of vanishing: a stand-in made of the part's drawn surfaces, and of the dial
// digits or letters pinned to it, stays where the part was for a moment and then eases away
// along a path before it goes too.
//
// The stand-in is only drawn. It has no tap targets and no game component; its own place
// is kept far below the room and its drawing brought back (Transform::SetDrawnOffset), so
// what asks where things are (taps, the driver's view of what covers what) never finds it:
// for the game the part is gone from the tap on, as it always was. It goes at once when the
// view it was made in is no longer drawn (the camera drawn from elsewhere).

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
}

namespace game {

struct LeavingPath {
    double holdSeconds = 0.0;       // where the part was, before it moves
    double moveSeconds = 0.5;       // along the path
    std::vector<glm::vec3> places;  // in the part's parent; each leg an equal share
    glm::vec3 turn{0.0f};           // degrees added by the end of the move
};

// Copies of the labels pinned to the room (dial digits, wheel letters) that are shown now, as
// they stand and taking no taps: for a view drawn a moment longer as it was while the camera
// has already moved (SubCameraZoomSetter::KeepDrawingEntry), whose own labels then go.
std::vector<engine::ObjectRef> CopyShownLabels(engine::Scene& scene);
// A stand-in (one of those copies, say) gone from the view at once and destroyed at the end of
// the frame, if it is still there.
void RemoveStandIn(const engine::ObjectRef& standIn);

class LeavingPart : public engine::Component {
public:
    static constexpr glm::vec3 kOutOfTheRoom{0.0f, -1000.0f, 0.0f};

    // Makes the stand-in for `part` (which must still be shown: call before hiding it) and
    // sets it going. Returns its root, or nothing when there is nothing to draw.
    static engine::GameObject* Make(engine::GameObject* part, LeavingPath path);

    void Update() override;

    // Where the stand-in is drawn now, as an offset from the part's place (for tests).
    glm::vec3 DrawnOffset() const;

private:
    struct Label {
        engine::ObjectRef label;   // on the canvas
        engine::ObjectRef anchor;  // in the stand-in
        glm::vec3 offset{0.0f};
    };

    void Place(double progress);
    void End();

    LeavingPath path_;
    glm::vec3 restPlace_{0.0f};
    glm::vec3 cameraAt_{0.0f};
    double elapsed_ = 0.0;
    std::vector<Label> labels_;
};

}  // namespace game
