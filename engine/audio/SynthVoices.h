#pragma once
// The raw sound of each voice, before the layer's envelope, roughness and filters
// (Synth.cpp applies those). Voices that ring and fade by nature (piano, pluck, partials)
// do so here; the envelope only shapes their attack and release.

#include <cstddef>
#include <vector>

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/SynthDsp.h"

namespace engine::synth {

// Changes with every build of the voices' code (see RecipeFingerprint).
extern const char* const kVoicesBuild;

// frames samples at sampleRate; the layer is held for its first layer.length seconds.
std::vector<double> RenderVoiceSource(const LayerRecipe& layer, double sampleRate, std::size_t frames, Rng& rng);

}  // namespace engine::synth
