#pragma once
// Mouse buttons and touches become the game's taps, on the desktop and in the browser.
// Both report the pointer in screen coordinates (GLFW's window coordinates, the page's CSS
// pixels) while the game draws, and hit-tests, in framebuffer pixels; on a high-density
// screen the framebuffer is larger than the window, so every point is scaled before it
// reaches Runtime::QueueTap. Letterboxing is the runtime's business: it fits the game's
// rectangle into the framebuffer it is told about (Runtime::SetScreenSize) and ignores taps
// on the bars.

#include <optional>

#include <glm/glm.hpp>

namespace engine {

// A cursor position (screen coordinates, origin top-left, y down) as a framebuffer pixel.
// Nothing while the window has no size (minimised).
std::optional<glm::vec2> CursorToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

// A press and a release close together is a tap, at the point pressed; a press that moves
// further before its release is a drag and taps nothing. There is no time limit: a slow,
// deliberate press is still a tap, as a phone's buttons treat it.
class TapDetector {
public:
    // In screen coordinates: a finger on a touch screen wobbles a few of them.
    static constexpr double kMaxTravel = 10.0;

    void Press(glm::dvec2 cursor);
    // The point of the tap, if the press was one.
    std::optional<glm::dvec2> Release(glm::dvec2 cursor);
    // Forgets the press (the window lost focus between press and release).
    void Cancel() { pressed_.reset(); }
    bool IsPressed() const { return pressed_.has_value(); }

private:
    std::optional<glm::dvec2> pressed_;
};

}  // namespace engine
