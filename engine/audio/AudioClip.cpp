/*
 * Works out a clip's playing time from its sample count, channel count and rate.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

double AudioClip::LengthSeconds() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0;
    // Whole-number division drops an incomplete last frame: 88201 stereo samples make 44100
    // frames, one second at 44100.
    const auto frames = samples.size() / static_cast<std::size_t>(channels);
    return static_cast<double>(frames) / sampleRate;
}

}  // namespace engine
