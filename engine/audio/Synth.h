#pragma once
// The synthesiser: renders a recipe into a clip of 16-bit mono PCM, on the CPU, with no
// state between calls. The same recipe always gives the same samples.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRecipe.h"

namespace engine {

// The recipe must be valid (the loader checks content files); a programmer's recipe that
// is not asserts.
AudioClip RenderClip(const ClipRecipe& recipe);

// One layer on its own, as floats at sampleRate, from its start (so index 0 is the
// layer's start time) to its end. seed is the layer's own (already mixed with the clip's).
std::vector<float> RenderLayer(const LayerRecipe& layer, int sampleRate, std::uint64_t seed);

// How long the clip RenderClip makes of recipe lasts, in frames at its sample rate.
std::size_t ClipFrames(const ClipRecipe& recipe);

// A fingerprint of everything that shapes the recipe's samples, the synthesiser's own
// code included (its build): equal fingerprints mean equal clips, so a rendered clip can
// be kept on disk under it.
std::uint64_t RecipeFingerprint(const ClipRecipe& recipe);

// The longest clip the synthesiser makes, so a typo in a content file cannot ask for
// gigabytes.
constexpr float kMaxClipSeconds = 300.0f;

}  // namespace engine
