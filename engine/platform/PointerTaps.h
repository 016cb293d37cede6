#pragma once
// Mouse buttons and touches become the game's taps and drags, on the desktop and in the browser.
// Both report the pointer in screen coordinates (GLFW's window coordinates, the page's CSS
// pixels) while the game draws, and hit-tests, in framebuffer pixels; on a high-density
// screen the framebuffer is larger than the window, so every point is scaled before it
// reaches Runtime::QueuePointer. Letterboxing is the runtime's business: it fits the game's
// rectangle into the framebuffer it is told about (Runtime::SetScreenSize) and ignores taps
// on the bars.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/PointerEvent.h"

namespace engine {

// A cursor position (screen coordinates, origin top-left, y down) as a framebuffer pixel.
// Nothing while the window has no size (minimised).
std::optional<glm::vec2> CursorToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

// A press and a release close together is a tap, at the point pressed; a press that moves
// further before its release is a drag, from the point pressed to wherever the pointer goes,
// and taps nothing (so a drag that starts on a button does not press it). There is no time
// limit: a slow, deliberate press is still a tap, as a phone's buttons treat it.
struct PointerStep {
    PointerPhase phase = PointerPhase::Tap;
    glm::dvec2 cursor{0.0};
};

class TapDetector {
public:
    // In screen coordinates: a finger on a touch screen wobbles a few of them.
    static constexpr double kMaxTravel = 10.0;

    void Press(glm::dvec2 cursor);
    // The pressed pointer moved: nothing while it keeps within kMaxTravel of the press, then
    // the drag's start (at the press) and its moves. Nothing while not pressed (a hover).
    std::vector<PointerStep> Move(glm::dvec2 cursor);
    // The tap, or the drag's end; nothing after no press.
    std::vector<PointerStep> Release(glm::dvec2 cursor);
    // Forgets the press (the window lost focus between press and release); a drag under way
    // ends where the pointer last was.
    std::vector<PointerStep> Cancel();
    bool IsPressed() const { return pressed_.has_value(); }
    bool IsDragging() const { return dragging_; }

private:
    std::optional<glm::dvec2> pressed_;
    glm::dvec2 last_{0.0};
    bool dragging_ = false;
};

}  // namespace engine
