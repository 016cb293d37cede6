#pragma once
// A sound held in memory as 16-bit PCM, interleaved when it has more than one channel.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    // Frames (one sample per channel) divided by the rate; 0 for an empty or malformed clip.
    double LengthSeconds() const;
};

}  // namespace engine
