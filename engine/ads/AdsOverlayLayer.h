#pragma once
// The local ad network's ads as the player sees them: a test banner where the SDK placed
// it, and a full-screen rewarded ad with its countdown and close button, drawn as a layer
// over the game (engine/ui/OverlayCanvas.h).

#include <functional>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/ui/OverlayCanvas.h"

namespace engine {

// What source says each frame, drawn. Its rects are in SDK points from the top-left of the
// safe area; pointsToReference is reference units (1080 x 1920 layout) per point. An empty
// source draws nothing.
OverlayLayer AdsOverlayLayer(std::function<AdsOverlay()> source, float pointsToReference = kAdPointsToReference);

// What the player sees of it, to tell when it changes.
OverlayLook AdsOverlayLook(const AdsOverlay& overlay);
// One frame of it.
void DrawAdsOverlay(const AdsOverlay& overlay, float pointsToReference, OverlayCanvas& canvas);

}  // namespace engine
