#pragma once
// A layer a host lays over the whole game, drawn after every canvas of the scene: the ads'
// test banner and full-screen ad, say. Whoever owns the layer draws into the canvas each
// frame with a few plain calls; the renderer draws what they give like any other UI and
// needs to know nothing of what the layer shows.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Viewport.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Rects are in framebuffer pixels, origin top-left.
class OverlayCanvas {
public:
    virtual ~OverlayCanvas() = default;
    // The framebuffer's size in pixels.
    virtual glm::ivec2 screenPixels() const = 0;
    // Where the game's reference rectangle and the safe area lie on the framebuffer.
    virtual const Viewport& viewport() const = 0;

    // A plain colour (straight alpha) over the rect.
    virtual void Fill(glm::vec2 min, glm::vec2 max, glm::vec4 color) = 0;
    // One of the layer's own drawings stretched over the rect, tinted by color (straight
    // alpha); one with nine-slice borders keeps its corners at unit pixels per drawing unit.
    virtual void Sprite(const std::string& drawing, glm::vec2 min, glm::vec2 max, glm::vec4 color, float unit) = 0;
    // Text at pixels' size, laid out in the rect by anchor.
    virtual void Label(const std::string& text, glm::vec2 min, glm::vec2 max, float pixels, glm::vec4 color,
                       TextAnchor anchor = TextAnchor::MiddleCenter) = 0;
};

// What a layer shows at a moment, for the loop's redraw rule (engine/platform/FramePacing.h):
// the frame is drawn again when the values differ from the last turn's, and every turn
// while it moves by itself (a countdown).
struct OverlayLook {
    std::vector<double> values;
    bool moving = false;
    bool operator==(const OverlayLook&) const = default;
};

struct OverlayLayer {
    // The layer's own drawings, as the text of a drawings file, read once; kept apart from
    // the game's so the layer looks the same whatever the content folder holds.
    std::string drawings;
    std::string drawingsSource;  // what the text is, for messages about it
    // Called once a frame; empty: no layer.
    std::function<void(OverlayCanvas&)> draw;
    // What it shows now; empty when it never changes.
    std::function<OverlayLook()> look;
};

}  // namespace engine
