/*
 * Turns a snapshot of the ads on screen into sprites, labels and a backdrop on an overlay canvas,
 * and into a flat list of numbers by which a change can be noticed. The layer keeps no ad state:
 * its draw and look callbacks each ask the source for a fresh snapshot. Rects arrive in points and
 * pass through reference units to screen pixels. Whatever the drawing reads from the snapshot must
 * also go into the look, or a change to it would not show there.
 */
#include "engine/ads/AdsOverlayLayer.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

namespace engine {
namespace {

// What the ads are drawn with.
constexpr const char* kAdDrawings = R"({ "drawings": {
  "close": { "size": [64, 64], "pixels": [128, 128], "ops": [
    { "circle": [32, 32, 30], "fill": "#000000b0", "stroke": "#ffffff", "width": 3 },
    { "line": [21, 21, 43, 43], "stroke": "#ffffff", "width": 5, "cap": "round" },
    { "line": [43, 21, 21, 43], "stroke": "#ffffff", "width": 5, "cap": "round" } ] },
  "panel": { "size": [64, 64], "slice": [16, 16, 16, 16], "ops": [
    { "rect": [1, 1, 62, 62], "radius": 14, "fill": "#ffffff", "stroke": "#c8c8c8", "width": 2 } ] }
} })";

}  // namespace

OverlayLayer AdsOverlayLayer(std::function<AdsOverlay()> source, float pointsToReference) {
    OverlayLayer layer;
    layer.drawings = kAdDrawings;
    layer.drawingsSource = "the ads overlay's drawings";
    // With no source both callbacks stay unset, because calling an empty std::function would
    // throw; the layer then carries just its drawings.
    if (!source) return layer;
    layer.draw = [source, pointsToReference](OverlayCanvas& canvas) {
        DrawAdsOverlay(source(), pointsToReference, canvas);
    };
    layer.look = [source] { return AdsOverlayLook(source()); };
    return layer;
}

OverlayLook AdsOverlayLook(const AdsOverlay& overlay) {
    OverlayLook look;
    auto add = [&look](const AdRect& r) { look.values.insert(look.values.end(), {r.x, r.y, r.width, r.height}); };
    // The flag keeps the two layouts apart: 12 values without a banner, 16 with one.
    look.values.push_back(overlay.banner ? 1.0 : 0.0);
    if (overlay.banner) add(*overlay.banner);
    // secondsLeft goes in unrounded, so the values change between two frames whose label shows the
    // same whole second.
    look.values.insert(look.values.end(),
                       {overlay.fullScreenShown ? 1.0 : 0.0, overlay.secondsLeft, overlay.rewardEarned ? 1.0 : 0.0});
    add(overlay.fullScreen);
    add(overlay.closeButton);
    look.moving = overlay.fullScreenShown && !overlay.rewardEarned;  // the countdown
    return look;
}

void DrawAdsOverlay(const AdsOverlay& overlay, float pointsToReference, OverlayCanvas& canvas) {
    const Viewport& viewport = canvas.viewport();
    auto screenRect = [&](const AdRect& r, glm::vec2& min, glm::vec2& max) {
        // Points start at the safe area's top-left, as an ads SDK places its views.
        const glm::vec2 origin(viewport.safe.left, viewport.safe.top);
        // The origin is added after scaling, so it counts in reference units, not points. At 3
        // units per point, a banner at x 20 and 320 wide spans 60 to 1020 units from the safe
        // area's left edge.
        min = viewport.ReferenceToScreen(glm::vec2(r.x, r.y) * pointsToReference + origin);
        max = viewport.ReferenceToScreen(glm::vec2(r.x + r.width, r.y + r.height) * pointsToReference + origin);
    };
    const float unit = viewport.scale * pointsToReference;  // screen pixels per point
    if (overlay.banner) {
        glm::vec2 min, max;
        screenRect(*overlay.banner, min, max);
        canvas.Sprite("panel", min, max, glm::vec4(1.0f), unit * 0.25f);
        // Text sizes and offsets follow the banner's height: at 50 points high the main label is
        // 21 points and the corner tag 12.
        const float h = max.y - min.y;
        canvas.Label("Test Ad", min, max, h * 0.42f, {0.15f, 0.15f, 0.18f, 1.0f});
        canvas.Label("Ad", min + glm::vec2(h * 0.12f, h * 0.08f), min + glm::vec2(h * 0.9f, h * 0.45f), h * 0.24f,
                     {0.1f, 0.45f, 0.85f, 1.0f}, TextAnchor::UpperLeft);
    }
    if (overlay.fullScreenShown) {
        // A full-screen ad covers the bars too.
        canvas.Fill({0.0f, 0.0f}, glm::vec2(canvas.screenPixels()), {0.07f, 0.08f, 0.11f, 1.0f});
        glm::vec2 min, max;
        screenRect(overlay.fullScreen, min, max);
        const glm::vec2 size = max - min;
        // The card takes 80% of the width and 32% of the height: in a 1000 x 2000 pixel area at
        // the origin it runs from (100, 600) to (900, 1240).
        const glm::vec2 cardMin = min + size * glm::vec2(0.1f, 0.3f), cardMax = min + size * glm::vec2(0.9f, 0.62f);
        canvas.Sprite("panel", cardMin, cardMax, glm::vec4(1.0f), unit);
        const float cardH = cardMax.y - cardMin.y;
        canvas.Label("Test Ad", cardMin, {cardMax.x, cardMin.y + cardH * 0.55f}, cardH * 0.2f,
                     {0.12f, 0.12f, 0.16f, 1.0f});
        canvas.Label("Rewarded ad", {cardMin.x, cardMin.y + cardH * 0.45f}, {cardMax.x, cardMin.y + cardH * 0.7f},
                     cardH * 0.085f, {0.4f, 0.4f, 0.45f, 1.0f});
        // Rounding up shows 4.2 s as 5 and 0.3 s as 1, and zero or less takes the other text, so
        // the label never reads "0 s".
        const std::string countdown =
            overlay.rewardEarned || overlay.secondsLeft <= 0.0
                ? std::string("Reward earned")
                : fmt::format("Reward in {} s", static_cast<int>(std::ceil(overlay.secondsLeft)));
        canvas.Label(countdown, {cardMin.x, cardMin.y + cardH * 0.68f}, {cardMax.x, cardMax.y - cardH * 0.05f},
                     cardH * 0.1f,
                     overlay.rewardEarned ? glm::vec4(0.1f, 0.55f, 0.25f, 1.0f) : glm::vec4(0.85f, 0.35f, 0.1f, 1.0f));
        glm::vec2 closeMin, closeMax;
        screenRect(overlay.closeButton, closeMin, closeMax);
        canvas.Sprite("close", closeMin, closeMax, glm::vec4(1.0f), unit);
    }
}

}  // namespace engine
