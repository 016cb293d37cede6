#include "engine/platform/PointerTaps.h"

namespace engine {

std::optional<glm::vec2> CursorToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0 || framebufferSize.x <= 0 || framebufferSize.y <= 0) return std::nullopt;
    const glm::dvec2 scale = glm::dvec2(framebufferSize) / glm::dvec2(windowSize);
    return glm::vec2(cursor * scale);
}

void TapDetector::Press(glm::dvec2 cursor) { pressed_ = cursor; }

std::optional<glm::dvec2> TapDetector::Release(glm::dvec2 cursor) {
    if (!pressed_) return std::nullopt;
    const glm::dvec2 pressed = *pressed_;
    pressed_.reset();
    if (glm::distance(pressed, cursor) > kMaxTravel) return std::nullopt;
    return pressed;
}

}  // namespace engine
