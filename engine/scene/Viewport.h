#pragma once
// The game is laid out for one portrait reference resolution, 1080 x 1920 (9:16). A taller
// screen, up to 9:21, keeps the width of 1080 and grows the reference height to its shape,
// so the game fills it: canvases gain room at the top and bottom, the 3D view sees more above
// and below (nothing of the 9:16 view leaves the picture). A screen taller still shows the
// 9:21 frame centred; a wider one the 9:16 frame centred, with the room's view and the
// scene's colours at its sides. A point means the same on every screen: reference units,
// origin top-left of the game's rectangle, y down. The 3D view and every canvas share it.
//
// The safe area (notches, rounded corners, the home bar) is given in screen pixels and kept
// in reference units: controls anchored to the edges keep inside it, backgrounds reach
// past it.

#include <glm/glm.hpp>

namespace engine {

inline constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};
// The tallest shape the game fills, as height over width (9:21).
inline constexpr float kTallestAspect = 21.0f / 9.0f;

// Distances in from the screen's edges.
struct EdgeInsets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    bool operator==(const EdgeInsets&) const = default;
};

struct Viewport {
    glm::vec2 offset{0.0f};                      // top-left of the game's rectangle on screen, in pixels
    float scale = 1.0f;                          // screen pixels per reference unit
    glm::vec2 reference = kReferenceResolution;  // the game's rectangle in reference units
    EdgeInsets safe;                             // the safe area's insets from the game's rectangle, in reference units
    glm::vec2 screenPixels = kReferenceResolution;  // the whole screen

    // The reference size of a screen of this shape: 1080 wide, 1920 to 2520 high.
    static glm::vec2 ReferenceFor(glm::vec2 screenSize) {
        if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return kReferenceResolution;
        const float tall =
            glm::clamp(screenSize.y / screenSize.x, kReferenceResolution.y / kReferenceResolution.x, kTallestAspect);
        return {kReferenceResolution.x, kReferenceResolution.x * tall};
    }

    // safePixels: the safe area's insets from the screen's edges, in screen pixels.
    static Viewport Fit(glm::vec2 screenSize, EdgeInsets safePixels = {}) {
        Viewport v;
        v.screenPixels = screenSize;
        v.reference = ReferenceFor(screenSize);
        v.scale = glm::min(screenSize.x / v.reference.x, screenSize.y / v.reference.y);
        if (!(v.scale > 0.0f)) v.scale = 1.0f;
        v.offset = (screenSize - v.reference * v.scale) * 0.5f;
        // An inset counts only past the bar it falls in, and never more than a third of the frame.
        auto in = [&](float pixels, float bar, float extent) {
            return glm::clamp((pixels - bar) / v.scale, 0.0f, extent / 3.0f);
        };
        v.safe.top = in(safePixels.top, v.offset.y, v.reference.y);
        v.safe.bottom = in(safePixels.bottom, v.offset.y, v.reference.y);
        v.safe.left = in(safePixels.left, v.offset.x, v.reference.x);
        v.safe.right = in(safePixels.right, v.offset.x, v.reference.x);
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
    // The whole screen in reference units (past the game's rectangle where bars are).
    glm::vec2 ScreenMinReference() const { return ScreenToReference({0.0f, 0.0f}); }
    glm::vec2 ScreenMaxReference() const { return ScreenToReference(screenPixels); }
};

}  // namespace engine
