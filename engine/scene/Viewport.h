#pragma once
// The game is laid out for one portrait reference resolution and scaled to fit the screen,
// letterboxed, so a point means the same on every screen. The 3D view and every canvas
// share this rectangle.

#include <glm/glm.hpp>

namespace engine {

inline constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

struct Viewport {
    glm::vec2 offset{0.0f};  // top-left of the game's rectangle on screen, in pixels
    float scale = 1.0f;      // screen pixels per reference unit
    glm::vec2 reference = kReferenceResolution;

    static Viewport Fit(glm::vec2 screenSize, glm::vec2 reference = kReferenceResolution) {
        Viewport v;
        v.reference = reference;
        v.scale = glm::min(screenSize.x / reference.x, screenSize.y / reference.y);
        v.offset = (screenSize - reference * v.scale) * 0.5f;
        return v;
    }
    glm::vec2 size() const { return reference * scale; }
    // Screen pixels (origin top-left, y down) to reference units, same orientation.
    glm::vec2 ScreenToReference(glm::vec2 screen) const { return (screen - offset) / scale; }
    glm::vec2 ReferenceToScreen(glm::vec2 ref) const { return ref * scale + offset; }
    bool Contains(glm::vec2 screen) const {
        const glm::vec2 r = ScreenToReference(screen);
        return r.x >= 0 && r.y >= 0 && r.x <= reference.x && r.y <= reference.y;
    }
};

}  // namespace engine
