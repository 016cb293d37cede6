#pragma once
// How a sound is made, as plain data: the synthesiser (Synth.h) renders a ClipRecipe into
// an AudioClip, and ClipRecipeLoader.h reads recipes from the content files. A clip is a
// mix of layers; each layer is one voice (an oscillator, a piano string set, a plucked
// string, ...) that starts at a time, is held for a length and then released, shaped by
// an envelope and a chain of filters. Music is the same thing: the loader's sequencer
// turns notes into layers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumTable.h"

namespace engine {

// Attack and decay in seconds from note-on; sustain is the level held until note-off,
// after which the level falls to exactly zero over release seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};

// A smooth random wobble: a new random target `rate` times a second, eased between.
struct Wobble {
    float rate = 0.0f;   // Hz; 0 = off
    float depth = 0.0f;  // amplitude: 0..1 of the level; filter cutoff: octaves either way
};

struct FilterSpec {
#define ENGINE_FILTER_TYPES(X) X(Lowpass, "lowpass") X(Highpass, "highpass") X(Bandpass, "bandpass") X(Peak, "peak")
    ENGINE_ENUM_MEMBER_SPELLED(Type, int, ENGINE_FILTER_TYPES)
#undef ENGINE_FILTER_TYPES
    Type type = Type::Lowpass;
    float cutoff = 1000.0f;  // Hz
    float q = 0.7071f;
    float gainDb = 0.0f;  // Peak only
    // The cutoff glides from `cutoff` to `cutoffEnd` over sweepTime seconds (exponentially).
    std::optional<float> cutoffEnd;
    float sweepTime = 0.0f;
    Wobble wander;
};

struct Partial {
    float ratio = 1.0f;  // of the layer's frequency
    float amp = 1.0f;
    float decay = 1.0f;  // seconds to fall by 60 dB
};

#define ENGINE_VOICES(X)                                                                                    \
    X(Osc, "osc")           /* one oscillator: sine, triangle, square, saw or a noise colour */             \
    X(Piano, "piano")       /* decaying, slightly inharmonic partials from two detuned strings, a hammer */ \
    X(Pluck, "pluck")       /* a plucked string (Karplus-Strong): koto, harp */                             \
    X(Flute, "flute")       /* a breathy tone with vibrato: shakuhachi */                                   \
    X(Partials, "partials") /* free partials with their own decays: bells, wood and metal knocks */         \
    X(Bubbles, "bubbles")   /* random rising sine chirps: water */                                          \
    X(Grains, "grains")     /* random short noise bursts: soil, scratches, rattles */
ENGINE_ENUM_SPELLED(Voice, int, ENGINE_VOICES)
#undef ENGINE_VOICES

#define ENGINE_WAVES(X)     \
    X(Sine, "sine")         \
    X(Triangle, "triangle") \
    X(Square, "square")     \
    X(Saw, "saw")           \
    X(Noise, "noise")       \
    X(Pink, "pink")         \
    X(Brown, "brown")
ENGINE_ENUM_SPELLED(Wave, int, ENGINE_WAVES)
#undef ENGINE_WAVES

struct LayerRecipe {
    Voice voice = Voice::Osc;
    float start = 0.0f;   // seconds into the clip
    float length = 0.1f;  // seconds held before the release
    float gain = 1.0f;
    float frequency = 440.0f;  // Hz; unused by noise waves, bubbles and grains
    Envelope envelope;
    std::vector<FilterSpec> filters;
    Wobble roughness;  // amplitude wobble: friction, breath

    // Osc
    Wave wave = Wave::Sine;
    std::optional<float> sweepTo;  // Hz: the pitch glides there over sweepTime (exponentially)
    float sweepTime = 0.0f;
    // Osc and Flute
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // cents
    float vibratoDelay = 0.0f;  // seconds before the vibrato fades in

    // Piano, Pluck and Flute: 0 dull .. 1 bright
    float brightness = 0.5f;
    // Piano: seconds for the fundamental to fade by 60 dB; Pluck: the same for the string
    float decay = 3.0f;
    // Piano
    float hammer = 0.5f;            // level of the felt-and-wood knock at the start
    float inharmonicity = 0.0004f;  // stiffness of the string: partial n sits at n*sqrt(1+B*n^2)
    float detune = 0.8f;            // cents between the two strings of a note
    // Pluck: where along the string it is plucked (0..0.5 of its length from the bridge)
    float position = 0.15f;
    // Flute
    float breath = 0.25f;  // level of the air noise
    float scoop = 0.0f;    // cents below the note that the attack slides up from

    // Partials (frequency is the base the ratios multiply)
    std::vector<Partial> partials;
    float strike = 0.0f;  // level of a short noise click at the start

    // Bubbles and Grains: events per second, and how long one lasts
    float rate = 20.0f;
    float eventLength = 0.02f;
    // Bubbles: each starts between low and high Hz and rises by `chirp` (0.5 = to 1.5x);
    // over the layer the whole range moves by `drift` times (a cup filling up)
    float low = 400.0f;
    float high = 1200.0f;
    float chirp = 0.6f;
    float drift = 1.0f;
    // Grains: noise colour of each burst
    Wave grainColor = Wave::Noise;

    // 0 = derived from the clip's seed and the layer's place in the clip
    std::uint64_t seed = 0;
    // Layers on the same non-zero bus have the same filters, which may then be run once
    // over their sum (the sequencer puts each track on a bus of its own).
    int bus = 0;

    // When the layer's sound has ended: start + length + release.
    float End() const { return start + length + envelope.release; }
};

struct ReverbSpec {
    float mix = 0.0f;   // 0 = dry
    float size = 0.5f;  // 0..1: room size, the length of the tail
    float damp = 0.5f;  // 0..1: how quickly the highs die away
};

struct ClipRecipe {
    std::string name;
    int sampleRate = 22050;
    // Seconds. Absent: the end of the last layer (plus the reverb's tail). Required to loop.
    std::optional<float> length;
    // A loop wraps whatever rings past its end back into its start, so it repeats
    // seamlessly; it gets no edge fades.
    bool loop = false;
    float gain = 1.0f;
    // When given, the mix is scaled so that its peak sits at this level (dB below full scale).
    std::optional<float> peakDb;
    // When given, the mix is scaled so that its loudest fifth of a second has this RMS level
    // (dB below full scale): the way to make different sounds equally loud. Either way
    // the peak is kept below -1 dBFS.
    std::optional<float> loudnessDb;
    ReverbSpec reverb;
    // A final low-pass to take the edge off: 0 = none.
    float lowpass = 0.0f;
    // Rumble and DC below this are removed from every clip.
    float highpass = 25.0f;
    // Edge fades of one-shots, seconds.
    float fadeIn = 0.002f;
    float fadeOut = 0.02f;
    std::uint64_t seed = 0;  // 0 = derived from the name
    std::vector<LayerRecipe> layers;
};

}  // namespace engine
