#pragma once
// The pile of floor cushions inside the closet: a close-up on the shared back button, with no
// puzzle of its own. The cushions take taps only once the closet door is open and while no box
// is looked at.

#include "engine/input/BoxCollider.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class ZabutonsInMonoire : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> zabutonCollider;  // calls OnClick
    bool isClickable_Zabuton = false;
    engine::Signal EnableClickBoxLeft;
    engine::Signal DisableClickBoxLeft;
    engine::Signal EnableClickBoxRight;
    engine::Signal DisableClickBoxRight;

    // Tap handler (bound in the scene data).
    void OnClick();
    // Listener of the shared back button.
    void ZoomBackButtonClick();

    // Targets of the closet's and the boxes' signals.
    void EnableClickZabuton();
    void DisableClickZabuton();
};

}  // namespace game
