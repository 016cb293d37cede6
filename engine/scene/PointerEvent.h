#pragma once

#include <glm/glm.hpp>

namespace engine {

// What a finger (or the mouse) did, as the hosts tell it apart (engine/platform/PointerTaps.h):
// a tap, or a drag from where it started through where it moved to where it was let go.
enum class PointerPhase { Tap, DragStart, DragMove, DragEnd };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Tap;
    glm::vec2 screenPoint{0.0f};  // screen pixels, origin top-left, y down
};

}  // namespace engine
