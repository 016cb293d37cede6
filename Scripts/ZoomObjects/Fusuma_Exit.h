#pragma once
// The exit: a pair of sliding doors whose left panel is locked until the exit key is used on
// it (OpendExitFusuma). Once unlocked, a tap on the panel slides it away in the door's
// close-up; the shared back button slides it back. Opening and closing take 0.3 s each and
// may overlap.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Fusuma_Exit : public engine::Component {
public:
    engine::ObjectRef fusumaLeft;  // the left panel; hidden = open

    // Tap handlers (bound in the scene data).
    void FusumaLeftClick();
    void ExitKeyClick();
    // Listener of the shared back button of the open-door close-up.
    void ZoomBackButtonClick();

private:
    engine::Routine Open();
    engine::Routine Close();
};

}  // namespace game
