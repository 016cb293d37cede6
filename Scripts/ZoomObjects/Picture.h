#pragma once
// The framed picture on the wall, held by screws. The screwdriver takes the screws out; from
// then on a tap on the frame swings the picture aside until the back button.

#include "engine/input/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Picture : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> flameCollider;  // the frame, seen in the Picture close-up
    engine::ObjectRef picture;                       // moved and turned by Open and Close
    engine::ObjectRef screws;
    bool isUnscrewed = false;  // copy of UnscrewedFromPicture

    void Start() override;

    // Tap handlers (bound in the scene data).
    void PictureClick();
    void flameClick();
    void ScrewClick();
    // Listener of the shared back button.
    void FlameZoomBackButtonClick();

    // The picture's two placements; both jump, without animation.
    void Open();
    void Close();
};

}  // namespace game
