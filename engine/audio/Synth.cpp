/*
 * Turns a clip recipe into 16-bit mono samples. RenderClip sizes the clip with ClipFrames, renders
 * each layer through RenderLayerSamples (voice, envelope, roughness, then filters) and sums it
 * into the mix, or into a bus whose layers are filtered together. The mix then passes gain,
 * high-pass, reverb, low-pass, fades and level scaling in that order, each stage working on what
 * the one before left. Loops differ: layers wrap round the end, stateful filters are warmed up and
 * the fades are skipped. Randomness flows from the recipe's seed or name, so a render can be
 * repeated.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <string>

#include "engine/audio/SynthDsp.h"
#include "engine/audio/SynthVoices.h"

namespace engine {
namespace {

using synth::Biquad;
using synth::Rng;
using synth::SmoothNoise;

// Changes with every build of the synthesiser's code, so that clips kept on disk are made
// again after any change to how sounds are made.
constexpr const char* kSynthBuild = "synth 1 " __DATE__ " " __TIME__;

// Filters may ring a little after a layer's release; this much is kept after it.
constexpr double kLayerTailSeconds = 0.03;
// The loudness of a clip is the RMS level of its loudest stretch of this length.
constexpr double kLoudnessWindowSeconds = 0.2;
// -1 dBFS: headroom for resampling in the sound system.
constexpr double kMaxPeak = 0.891;
// Filter coefficients that glide are recomputed this often (samples).
constexpr std::size_t kFilterUpdateStep = 16;

// The level of the envelope at t seconds after note-on, for a note held `held` seconds.
class EnvelopeShape {
public:
    // The level reached at note-off is kept, so a note let go in the middle of its attack or decay
    // falls from there and not from the sustain level.
    EnvelopeShape(const Envelope& envelope, double held) : e_(envelope), held_(held) { releaseFrom_ = HeldLevel(held); }
    double At(double t) const {
        if (t < held_) return HeldLevel(t);
        // Without a release the note stops dead at note-off; returning here also keeps the
        // division below from being by zero.
        if (e_.release <= 0.0f) return 0.0;
        const double x = (t - held_) / e_.release;
        if (x >= 1.0) return 0.0;
        // A curve that falls fast at first and lands on zero with zero slope: no click.
        return releaseFrom_ * (1.0 - x) * (1.0 - x);
    }

private:
    double HeldLevel(double t) const {
        // With an attack of 0 this is never true for t >= 0, so nothing is divided by zero.
        if (t < e_.attack) {
            const double x = t / e_.attack;
            return 0.5 - 0.5 * std::cos(synth::kPi * x);
        }
        if (e_.decay <= 0.0f) return e_.sustain;
        const double x = (t - e_.attack) / e_.decay;
        // exp(-4.6) is about 0.01, so after `decay` seconds 1% of the fall is left: with sustain
        // 0.5 the level is then about 0.505, and it goes on closing in on 0.5.
        return e_.sustain + (1.0 - e_.sustain) * std::exp(-4.6 * x);
    }
    Envelope e_;
    double held_;
    double releaseFrom_ = 0.0;
};

// A new filter type needs a case here, or it comes out as the low-pass at the end.
Biquad::Kind KindOf(FilterSpec::Type type) {
    switch (type) {
        case FilterSpec::Type::Lowpass:
            return Biquad::Kind::Lowpass;
        case FilterSpec::Type::Highpass:
            return Biquad::Kind::Highpass;
        case FilterSpec::Type::Bandpass:
            return Biquad::Kind::Bandpass;
        case FilterSpec::Type::Peak:
            return Biquad::Kind::Peak;
    }
    return Biquad::Kind::Lowpass;
}

// One filter of one layer, with its own state. Process must be called once a sample with i rising
// from 0, because the sweep takes its time from i.
class LayerFilter {
public:
    LayerFilter(const FilterSpec& params, double sampleRate, std::uint64_t seed)
        : params_(params), sr_(sampleRate), wander_(seed, params.wander.rate, sampleRate) {
        // The same test as in FiltersMove, and the two must agree: a filter that moves here but
        // not there would be frozen at its first cutoff on a bus.
        moves_ = params.cutoffEnd.has_value() || (params.wander.rate > 0.0f && params.wander.depth != 0.0f);
        biquad_.Set(KindOf(params.type), params.cutoff, params.q, params.gainDb, sr_);
    }
    double Process(double x, std::size_t i) {
        if (moves_ && i % kFilterUpdateStep == 0) {
            const double t = static_cast<double>(i) / sr_;
            double cutoff = params_.cutoff;
            if (params_.cutoffEnd) {
                const double span = params_.sweepTime > 0.0f ? params_.sweepTime : 1.0;
                // The glide is geometric, equal time for each octave: from 400 to 1600 Hz over 1 s
                // the cutoff is 800 Hz at half a second. After the span it stays at cutoffEnd.
                cutoff *= std::pow(*params_.cutoffEnd / params_.cutoff, std::min(1.0, t / span));
            }
            // The depth is in octaves: depth 1 with a wander value of -0.5 multiplies the cutoff
            // by about 0.71.
            if (params_.wander.rate > 0.0f) cutoff *= std::exp2(params_.wander.depth * wanderValue_);
            // Set replaces the coefficients and leaves the filter's state alone, so the sound runs
            // on through the change.
            biquad_.Set(KindOf(params_.type), cutoff, params_.q, params_.gainDb, sr_);
        }
        // Advanced every sample though it is read only at the updates, because SmoothNoise counts
        // its rate in samples.
        if (params_.wander.rate > 0.0f) wanderValue_ = wander_.Next();
        return biquad_.Process(x);
    }

private:
    FilterSpec params_;
    double sr_;
    Biquad biquad_;
    SmoothNoise wander_;
    double wanderValue_ = 0.0;
    bool moves_ = false;
};

// Runs process over the buffer. For a loop the last `warmUp` samples are first run through
// unheard, so that the state at the start is what the end of the loop leaves behind and
// the seam is inaudible; warmUp must cover the longest the process remembers (a reverb's
// tail, a filter's ringing).
template <typename Process>
void Apply(std::vector<double>& buffer, bool loop, std::size_t warmUp, Process&& process) {
    // A buffer shorter than warmUp is run through once as a whole. The results are dropped and the
    // buffer stays as it was; only the state of the process carries over.
    if (loop)
        for (std::size_t i = buffer.size() - std::min(warmUp, buffer.size()); i < buffer.size(); ++i)
            process(buffer[i]);
    for (double& x : buffer) x = process(x);
}

double Peak(const std::vector<double>& buffer) {
    double peak = 0.0;
    for (const double x : buffer) peak = std::max(peak, std::fabs(x));
    return peak;
}

double LoudestRms(const std::vector<double>& buffer, std::size_t window) {
    // The buffer must not be empty, or the clamp's upper bound would lie below its lower one;
    // RenderClip returns before this when there are no frames. A clip shorter than the window is
    // measured as a whole.
    window = std::clamp<std::size_t>(window, 1, buffer.size());
    double sum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        sum += buffer[i] * buffer[i];
        // The sum slides: the new square has come in and the one that left the window goes out, so
        // the cost does not grow with the window.
        if (i >= window) sum -= buffer[i - window] * buffer[i - window];
        // Only full windows count: with a window of 3 the first ends at i = 2.
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window));
}

bool FiltersMove(const std::vector<FilterSpec>& filters) {
    return std::any_of(filters.begin(), filters.end(), [](const FilterSpec& f) {
        return f.cutoffEnd.has_value() || (f.wander.rate > 0.0f && f.wander.depth != 0.0f);
    });
}

// Renders one layer from its own start. With `filtered` false the filters are left to the caller,
// which is how RenderClip gets the dry sound for a bus.
std::vector<float> RenderLayerSamples(const LayerRecipe& layer, int sampleRate, std::uint64_t seed, bool filtered) {
    const double sr = sampleRate;
    // The release comes on top of the length, and the tail on top of both: length 0.5 and release
    // 0.25 give 0.78 s.
    const double seconds = std::clamp(static_cast<double>(layer.length + layer.envelope.release), 0.0,
                                      static_cast<double>(kMaxClipSeconds)) +
                           kLayerTailSeconds;
    const auto frames = static_cast<std::size_t>(std::ceil(seconds * sr));
    // One generator serves the voice, the roughness and the filters in turn, so the order of the
    // draws is part of the sound: a voice that draws one number more changes the random movement
    // after it.
    Rng rng(seed);
    std::vector<double> source = synth::RenderVoiceSource(layer, sr, frames, rng);

    const EnvelopeShape envelope(layer.envelope, layer.length);
    const bool rough = layer.roughness.rate > 0.0f && layer.roughness.depth > 0.0f;
    // The seed is drawn even when the layer has no roughness, so turning roughness on does not
    // change the filters' seeds.
    SmoothNoise roughness(rng.Next(), layer.roughness.rate, sr);
    std::vector<LayerFilter> filters;
    if (filtered)
        for (const FilterSpec& params : layer.filters) filters.emplace_back(params, sr, rng.Next());

    std::vector<float> out(frames);
    // The closing fade takes the last 5 ms, about 240 samples at 48000 Hz.
    const auto tailStart = static_cast<std::size_t>(std::max(0.0, (seconds - 0.005) * sr));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sr;
        double level = envelope.At(t) * layer.gain;
        // Roughness only takes level away: with depth 0.4 the factor moves between 0.6 (noise at
        // -1) and 1 (noise at 1).
        if (rough) level *= 1.0 - layer.roughness.depth * (0.5 - 0.5 * roughness.Next());
        // The envelope comes before the filters, so that they can ring on after the release
        // instead of being cut off with it.
        double x = source[i] * level;
        for (LayerFilter& filter : filters) x = filter.Process(x, i);
        // Whatever a filter still rings when the layer's buffer ends is faded out.
        if (i >= tailStart) x *= static_cast<double>(frames - i) / static_cast<double>(frames - tailStart + 1);
        out[i] = static_cast<float>(x);
    }
    return out;
}

}  // namespace

std::vector<float> RenderLayer(const LayerRecipe& layer, int sampleRate, std::uint64_t seed) {
    assert(sampleRate > 0 && "RenderLayer: the sample rate must be positive");
    return RenderLayerSamples(layer, sampleRate, seed, true);
}

std::size_t ClipFrames(const ClipRecipe& recipe) {
    assert((!recipe.loop || recipe.length) && "ClipFrames: a loop needs a length");
    double contentEnd = 0.0;
    for (const LayerRecipe& layer : recipe.layers)
        contentEnd = std::max(contentEnd, static_cast<double>(layer.End()) + kLayerTailSeconds);
    const bool wet = recipe.reverb.mix > 0.0f;
    // A given length wins, even if it cuts layers short. Otherwise the clip ends with its last
    // layer, plus 0.6 of the reverb's tail if it is wet; the tail has fallen by about 36 of its 60
    // dB there.
    double seconds = recipe.length ? *recipe.length
                                   : contentEnd + (wet ? synth::Reverb::TailSeconds(recipe.reverb.size) * 0.6 : 0.0);
    seconds = std::clamp(seconds, 0.0, static_cast<double>(kMaxClipSeconds));
    return static_cast<std::size_t>(std::ceil(seconds * recipe.sampleRate));
}

std::uint64_t RecipeFingerprint(const ClipRecipe& recipe) {
    // Every field, bit for bit. A field added to the recipe must be added here too.
    std::string bytes;
    // Appends the raw bytes, so it must be given single fields: a whole struct could bring padding
    // bytes that differ between equal recipes.
    auto put = [&bytes](const auto& value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
    auto putOptional = [&](const std::optional<float>& value) {
        // The flag goes in too, so that an unset value and a set 0 give different bytes.
        put(value.has_value());
        put(value.value_or(0.0f));
    };
    auto putWobble = [&](const Wobble& w) { put(w.rate), put(w.depth); };
    bytes += kSynthBuild;
    // The voices are compiled on their own, so a change to them alone shows only in this stamp.
    bytes += synth::kVoicesBuild;
    bytes += recipe.name;
    put(recipe.sampleRate), putOptional(recipe.length), put(recipe.loop), put(recipe.gain);
    putOptional(recipe.peakDb), putOptional(recipe.loudnessDb);
    put(recipe.reverb.mix), put(recipe.reverb.size), put(recipe.reverb.damp);
    put(recipe.lowpass), put(recipe.highpass), put(recipe.fadeIn), put(recipe.fadeOut), put(recipe.seed);
    for (const LayerRecipe& l : recipe.layers) {
        put(l.voice), put(l.start), put(l.length), put(l.gain), put(l.frequency);
        put(l.envelope.attack), put(l.envelope.decay), put(l.envelope.sustain), put(l.envelope.release);
        // The count goes ahead of the elements, so that lists of different lengths cannot run into
        // the fields after them and look alike.
        put(l.filters.size());
        for (const FilterSpec& f : l.filters) {
            put(f.type), put(f.cutoff), put(f.q), put(f.gainDb), putOptional(f.cutoffEnd), put(f.sweepTime);
            putWobble(f.wander);
        }
        putWobble(l.roughness);
        put(l.wave), putOptional(l.sweepTo), put(l.sweepTime);
        put(l.vibratoRate), put(l.vibratoDepth), put(l.vibratoDelay);
        put(l.brightness), put(l.decay), put(l.hammer), put(l.inharmonicity), put(l.detune), put(l.position);
        put(l.breath), put(l.scoop);
        put(l.partials.size());
        for (const Partial& p : l.partials) put(p.ratio), put(p.amp), put(p.decay);
        put(l.strike), put(l.rate), put(l.eventLength), put(l.low), put(l.high), put(l.chirp), put(l.drift);
        put(l.grainColor), put(l.seed), put(l.bus);
    }
    return synth::HashName(bytes);
}

AudioClip RenderClip(const ClipRecipe& recipe) {
    assert(recipe.sampleRate >= 1000 && "RenderClip: the sample rate is not a usable audio rate");
    const double sr = recipe.sampleRate;
    // Without a seed the name supplies one, so renaming such a recipe changes its random parts.
    const std::uint64_t seed = recipe.seed ? recipe.seed : synth::HashName(recipe.name);

    const std::size_t frames = ClipFrames(recipe);
    AudioClip clip;
    clip.name = recipe.name;
    clip.sampleRate = recipe.sampleRate;
    clip.channels = 1;
    // An empty clip still carries its name and format. The steps below need at least one frame,
    // for instance to wrap a loop's positions.
    if (frames == 0) return clip;

    // Filters are linear and do not change over time unless they sweep or wander, so the
    // notes of one track (one bus) can be filtered together, once: with hundreds of notes
    // ringing over each other that is most of the work saved.
    struct Bus {
        std::vector<double> samples;
        std::vector<FilterSpec> filters;
    };
    // Ordered by bus number, so the buses are added to the mix in a fixed order and rounding comes
    // out the same each time.
    std::map<int, Bus> buses;
    std::vector<double> mix(frames, 0.0);
    for (std::size_t n = 0; n < recipe.layers.size(); ++n) {
        const LayerRecipe& layer = recipe.layers[n];
        // A layer without a seed uses its place in the list, so inserting a layer changes the
        // random parts of those behind it. A layer with its own seed can be moved freely.
        const std::uint64_t layerSeed = layer.seed ? synth::MixSeed(seed, layer.seed) : synth::MixSeed(seed, n);
        // Bus 0 means no bus. Moving filters follow the time of their own layer, so they cannot be
        // shared.
        const bool onBus = layer.bus != 0 && !layer.filters.empty() && !FiltersMove(layer.filters);
        const std::vector<float> sound = RenderLayerSamples(layer, recipe.sampleRate, layerSeed, !onBus);
        std::vector<double>* target = &mix;
        if (onBus) {
            Bus& bus = buses[layer.bus];
            // The first layer sets the filters for the whole bus and those of later layers are not
            // used, so the layers must agree in their settings as well as in their number.
            if (bus.samples.empty()) {
                bus.samples.assign(frames, 0.0);
                bus.filters = layer.filters;
            }
            assert(bus.filters.size() == layer.filters.size() && "RenderClip: the layers of a bus must share filters");
            target = &bus.samples;
        }
        const auto offset = static_cast<std::size_t>(std::llround(std::max(0.0, layer.start * sr)));
        for (std::size_t i = 0; i < sound.size(); ++i) {
            std::size_t at = offset + i;
            // A one-shot drops what runs past its end. A loop wraps it to the start: with 1000
            // frames, position 1005 lands on 5, and a sound longer than the loop goes round
            // several times.
            if (at >= frames) {
                if (!recipe.loop) break;
                at %= frames;
            }
            (*target)[at] += sound[i];
        }
    }
    const auto filterMemory = static_cast<std::size_t>(0.5 * sr);
    for (auto& [id, bus] : buses) {
        for (const FilterSpec& params : bus.filters) {
            Biquad filter;
            filter.Set(KindOf(params.type), params.cutoff, params.q, params.gainDb, sr);
            if (recipe.loop) {
                // The warm-up runs on a copy, because ProcessBuffer works in place and the real
                // pass still needs the unfiltered end. With several filters each warms up on the
                // output of the one before.
                std::vector<double> warmUp(
                    bus.samples.end() - static_cast<std::ptrdiff_t>(std::min(filterMemory, frames)), bus.samples.end());
                filter.ProcessBuffer(warmUp.data(), warmUp.size());
            }
            filter.ProcessBuffer(bus.samples.data(), bus.samples.size());
        }
        for (std::size_t i = 0; i < frames; ++i) mix[i] += bus.samples[i];
    }
    for (double& x : mix) x *= recipe.gain;

    if (recipe.highpass > 0.0f) {
        synth::DcBlocker blocker(recipe.highpass, sr);
        Apply(mix, recipe.loop, filterMemory, [&](double x) { return blocker.Process(x); });
    }
    if (recipe.reverb.mix > 0.0f) {
        synth::Reverb reverb(recipe.reverb.size, recipe.reverb.damp, sr);
        const double mixLevel = recipe.reverb.mix;
        // Twice the tail, about 120 dB of fall, is played in before a loop starts.
        const auto tail = static_cast<std::size_t>(2.0 * synth::Reverb::TailSeconds(recipe.reverb.size) * sr);
        Apply(mix, recipe.loop, tail,
              [&](double x) { return x * (1.0 - 0.3 * mixLevel) + reverb.Process(x) * mixLevel; });
    }
    if (recipe.lowpass > 0.0f) {
        Biquad lowpass;
        lowpass.Set(Biquad::Kind::Lowpass, recipe.lowpass, 0.7071, 0.0, sr);
        Apply(mix, recipe.loop, filterMemory, [&](double x) { return lowpass.Process(x); });
    }
    // A loop gets no fades, which would leave a dip at its seam.
    if (!recipe.loop) {
        const auto fadeIn = std::min(frames, static_cast<std::size_t>(recipe.fadeIn * sr));
        for (std::size_t i = 0; i < fadeIn; ++i)
            mix[i] *= 0.5 - 0.5 * std::cos(synth::kPi * static_cast<double>(i) / static_cast<double>(fadeIn));
        const auto fadeOut = std::min(frames, static_cast<std::size_t>(recipe.fadeOut * sr));
        // Counted back from the last frame, whose factor is 0, so the clip ends in silence.
        for (std::size_t i = 0; i < fadeOut; ++i)
            mix[frames - 1 - i] *=
                0.5 - 0.5 * std::cos(synth::kPi * static_cast<double>(i) / static_cast<double>(fadeOut));
    }

    if (recipe.peakDb || recipe.loudnessDb) {
        const double peak = Peak(mix);
        double scale = 1.0;
        // A silent mix keeps scale 1. Otherwise -6 dB is a factor of about 0.5, so a mix that
        // peaks at 2.0 is scaled by about 0.25.
        if (recipe.peakDb && peak > 0.0) scale = std::pow(10.0, *recipe.peakDb / 20.0) / peak;
        if (recipe.loudnessDb) {
            const double loudest = LoudestRms(mix, static_cast<std::size_t>(kLoudnessWindowSeconds * sr));
            // Replaces the scale from peakDb when both are set; both are measured on the unscaled
            // mix.
            if (loudest > 0.0) scale = std::pow(10.0, *recipe.loudnessDb / 20.0) / loudest;
        }
        for (double& x : mix) x *= scale;
    }
    // Whatever the recipe asks, nothing leaves the synthesiser louder than this.
    const double peak = Peak(mix);
    // This only turns down, so a clip with high peaks can end up quieter than its loudnessDb.
    if (peak > kMaxPeak)
        for (double& x : mix) x *= kMaxPeak / peak;
    clip.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = std::clamp(mix[i], -1.0, 1.0) * 32767.0;
        clip.samples[i] = static_cast<std::int16_t>(std::lround(x));
    }
    return clip;
}

}  // namespace engine
