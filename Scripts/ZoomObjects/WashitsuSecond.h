#pragma once
// The second tatami room's floor cushion and go board: clue views entered from the room and
// left with the back arrow.

#include "engine/scene/Component.h"

namespace game {

class WashitsuSecond : public engine::Component {
public:
    // Tap handlers (bound in the scene data).
    void OnZabutonClick();
    void OnGobanClick();
};

}  // namespace game
