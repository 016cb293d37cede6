/*
 * Turns a pointer's press, moves and release into tap or drag steps. TapDetector keeps the press
 * point until Release or Cancel clears it, and Release goes through Move so that both share one
 * travel test.
 */
#include "engine/platform/PointerTaps.h"

namespace engine {

std::optional<glm::vec2> CursorToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0 || framebufferSize.x <= 0 || framebufferSize.y <= 0) return std::nullopt;
    const glm::dvec2 scale = glm::dvec2(framebufferSize) / glm::dvec2(windowSize);
    return glm::vec2(cursor * scale);
}

void TapDetector::Press(glm::dvec2 cursor) {
    pressed_ = cursor;
    last_ = cursor;
    dragging_ = false;
}

std::vector<PointerStep> TapDetector::Move(glm::dvec2 cursor) {
    std::vector<PointerStep> steps;
    if (!pressed_) return steps;
    last_ = cursor;
    // Exactly kMaxTravel still counts as a tap: from (100, 100), a move to (106, 108) covers 10
    // and yields nothing, while (107, 108) yields DragStart at (100, 100) and then DragMove.
    if (!dragging_ && glm::distance(*pressed_, cursor) <= kMaxTravel) return steps;
    if (!dragging_) steps.push_back({PointerPhase::DragStart, *pressed_});
    dragging_ = true;
    steps.push_back({PointerPhase::DragMove, cursor});
    return steps;
}

std::vector<PointerStep> TapDetector::Release(glm::dvec2 cursor) {
    if (!pressed_) return {};
    // A release far from the press with no move in between still gives DragStart, DragMove and
    // DragEnd.
    std::vector<PointerStep> steps = Move(cursor);
    if (dragging_)
        steps.push_back({PointerPhase::DragEnd, cursor});
    else
        steps.push_back({PointerPhase::Tap, *pressed_});
    pressed_.reset();
    dragging_ = false;
    return steps;
}

std::vector<PointerStep> TapDetector::Cancel() {
    std::vector<PointerStep> steps;
    if (pressed_ && dragging_) steps.push_back({PointerPhase::DragEnd, last_});
    pressed_.reset();
    dragging_ = false;
    return steps;
}

}  // namespace engine
