#pragma once
// A tap target that is seen to move when pressed: a button sinks by `offset` (in its parent's
// space) and comes back, so every tap on it shows. The tap router presses it after the
// collider's handler ran. Only its drawing moves (Transform::SetDrawnOffset): its collider and
// its place stay, so the press changes nothing the game decides.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {

class PressMotion : public Component {
public:
    glm::vec3 offset{0.0f, 0.0f, 0.04f};
    double seconds = 0.16;  // down and back up

    void Press();
    void OnDestroy() override;

private:
    Sequence motion_;
};

}  // namespace engine
