#include "engine/audio/ClipRecipeLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NoteSequence.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthDsp.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/DataReader.h"

namespace engine {
namespace {

// Thrown by the context at a recipe's first mistake, caught at the recipe: what is wrong and where.
struct RecipeError {
    std::string message;
};

constexpr int kMaxLayers = 20000;
constexpr double kMaxLayerSeconds = 20000.0;  // summed over a clip: bounds the work of one recipe

// Reads one recipe (or a file's own fields); knows the sample rate that bounds frequencies.
class RecipeContext final : public DataContext {
public:
    explicit RecipeContext(int rate)
        : DataContext([](const std::string& where, const std::string& message) {
              throw RecipeError{where.empty() ? message : fmt::format("{}: {}", where, message)};
          }),
          sampleRate(rate) {}
    [[noreturn]] void Fail(const std::string& message) {
        Error(message);
        throw RecipeError{message};  // not reached: Error throws
    }
    double Nyquist() const { return sampleRate / 2.0; }

    int sampleRate;
};

RecipeContext& Recipe(DataContext& context) { return static_cast<RecipeContext&>(context); }

// A pitch ("C4", "F#5") or a number of hertz, below the Nyquist frequency.
float Frequency(const DataValue& value, DataContext& context) {
    std::optional<double> hertz;
    if (value.IsString())
        hertz = FrequencyOf(value.AsString());
    else if (value.IsNumber())
        hertz = value.AsNumber();
    const double nyquist = Recipe(context).Nyquist();
    if (!hertz || !std::isfinite(*hertz) || *hertz < 1.0 || *hertz >= nyquist)
        context.Error(fmt::format("must be a pitch such as \"A4\" or a number of hertz from 1 to {}, not {}", nyquist,
                                  Shown(value)));
    return static_cast<float>(*hertz);
}

template <typename Enum>
using Choices = std::vector<std::pair<std::string_view, Enum>>;

// Every value of the enumeration's list, in order.
template <NamedEnum Enum>
Choices<Enum> AllChoices() {
    Choices<Enum> all;
    for (std::size_t i = 0; i < kEnumCount<Enum>; ++i) all.emplace_back(kEnumNames<Enum>[i], static_cast<Enum>(i));
    return all;
}

template <typename Enum>
Enum Choose(const DataValue& value, DataContext& context, const Choices<Enum>& choices) {
    if (value.IsString())
        for (const auto& [name, choice] : choices)
            if (value.AsString() == name) return choice;
    std::string names;
    for (const auto& [name, choice] : choices) names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    context.Error(fmt::format("must be one of {}, not {}", names, Shown(value)));
    return choices.begin()->second;  // not reached: the recipe's context throws
}

template <typename T, typename Enum>
auto Choice(Enum T::*member, Choices<Enum> kept) {
    return [member, kept](T& out, const DataValue& value, DataContext& context) {
        out.*member = Choose(value, context, kept);  // a wrong name throws from the recipe's context
        return true;
    };
}

bool Flag(bool& out, const DataValue& value, DataContext& context) {
    if (!value.IsBool()) {
        context.Error("must be true or false, not " + Shown(value));
        return false;
    }
    out = value.AsBool();
    return true;
}

bool Seed(std::uint64_t& out, const DataValue& value, DataContext& context) {
    if (!value.IsInteger() || value.AsInteger() < 0) {
        context.Error("must be a whole number of 0 or more, not " + Shown(value));
        return false;
    }
    out = static_cast<std::uint64_t>(value.AsInteger());
    return true;
}

// A number from min to the Nyquist frequency less one hertz.
template <typename T>
auto BelowNyquist(float T::*member, double min) {
    return [member, min](T& out, const DataValue& value, DataContext& context) {
        double number = 0.0;
        if (!ReadNumberIn(value, context, min, Recipe(context).Nyquist() - 1.0, number)) return false;
        out.*member = static_cast<float>(number);
        return true;
    };
}

const Choices<Voice> kVoices = AllChoices<Voice>();

const DefinitionFields<Wobble> kRoughness =
    DefinitionFields<Wobble>().Number("rate", &Wobble::rate, 0.0, 1000.0).Number("depth", &Wobble::depth, 0.0, 1.0);
const DefinitionFields<Wobble> kWander =
    DefinitionFields<Wobble>().Number("rate", &Wobble::rate, 0.0, 1000.0).Number("depth", &Wobble::depth, 0.0, 8.0);

const DefinitionFields<Envelope> kEnvelope = DefinitionFields<Envelope>()
                                                 .Number("attack", &Envelope::attack, 0.0, 60.0)
                                                 .Number("decay", &Envelope::decay, 0.0, 60.0)
                                                 .Number("sustain", &Envelope::sustain, 0.0, 1.0)
                                                 .Number("release", &Envelope::release, 0.0, 60.0);

const DefinitionFields<FilterSpec> kFilter =
    DefinitionFields<FilterSpec>()
        .Custom("type", Choice(&FilterSpec::type, AllChoices<FilterSpec::Type>()))
        .Custom("cutoff",
                [](FilterSpec& f, const DataValue& v, DataContext& c) { return (f.cutoff = Frequency(v, c)), true; })
        .Number("q", &FilterSpec::q, 0.05, 50.0)
        .Number("gainDb", &FilterSpec::gainDb, -48.0, 48.0)
        .Custom("to",
                [](FilterSpec& f, const DataValue& v, DataContext& c) { return (f.cutoffEnd = Frequency(v, c)), true; })
        .Number("time", &FilterSpec::sweepTime, 0.0, kMaxClipSeconds)
        .Custom("wander",
                [](FilterSpec& f, const DataValue& v, DataContext& c) { return kWander.Read(v, c, f.wander); });

FilterSpec ReadFilter(const DataValue& value, DataContext& context) {
    FilterSpec filter;
    kFilter.Read(value, context, filter);
    if (!value.Get("cutoff")) {
        const DataContext::At at = context.Field("cutoff");
        context.Error("is missing: every filter needs a cutoff in hertz");
    }
    return filter;
}

// A pitch glide: "sweep": { "to": ..., "time": ... }.
struct Sweep {
    std::optional<float> to;
    float time = 0.0f;
};
const DefinitionFields<Sweep> kSweep =
    DefinitionFields<Sweep>()
        .Custom("to", [](Sweep& s, const DataValue& v, DataContext& c) { return (s.to = Frequency(v, c)), true; })
        .Number("time", &Sweep::time, 0.0, kMaxClipSeconds);

struct Vibrato {
    float rate = 5.0f;
    float depth = 10.0f;
    float delay = 0.0f;
};
const DefinitionFields<Vibrato> kVibrato = DefinitionFields<Vibrato>()
                                               .Number("rate", &Vibrato::rate, 0.0, 50.0)
                                               .Number("depth", &Vibrato::depth, 0.0, 1200.0)
                                               .Number("delay", &Vibrato::delay, 0.0, 60.0);

bool ReadPartials(LayerRecipe& layer, const DataValue& list, DataContext& context) {
    if (!list.IsArray() || list.AsArray().empty())
        Recipe(context).Fail("must be a list of [ratio, amplitude, decay seconds] such as [[1, 1, 2], [2.76, 0.5, 1]]");
    layer.partials.clear();
    for (std::size_t i = 0; i < list.AsArray().size(); ++i) {
        const DataContext::At at = context.Item(i);
        const DataValue& item = list.AsArray()[i];
        if (!item.IsArray() || item.AsArray().size() != 3)
            Recipe(context).Fail("must be [ratio, amplitude, decay seconds]");
        const double limits[3][2] = {{0.01, 100.0}, {0.0, 16.0}, {0.001, 60.0}};
        double values[3] = {};
        for (std::size_t k = 0; k < 3; ++k) {
            const DataContext::At part = context.Item(k);
            ReadNumberIn(item.AsArray()[k], context, limits[k][0], limits[k][1], values[k]);
        }
        layer.partials.push_back(
            {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])});
    }
    return true;
}

const DefinitionFields<LayerRecipe> kLayer =
    DefinitionFields<LayerRecipe>()
        .Custom("voice", Choice(&LayerRecipe::voice, kVoices))
        .Skip("instrument")
        .Custom("note", [](LayerRecipe& l, const DataValue& v,
                           DataContext& c) { return (l.frequency = Frequency(v, c)), true; })
        .Number("start", &LayerRecipe::start, 0.0, kMaxClipSeconds)
        .Number("length", &LayerRecipe::length, 0.0, kMaxClipSeconds)
        .Number("gain", &LayerRecipe::gain, 0.0, 16.0)
        .Custom("envelope",
                [](LayerRecipe& l, const DataValue& v, DataContext& c) { return kEnvelope.Read(v, c, l.envelope); })
        .Custom("filter",
                [](LayerRecipe& l, const DataValue& v, DataContext& c) {
                    l.filters.clear();
                    if (!v.IsArray()) {
                        l.filters.push_back(ReadFilter(v, c));
                        return true;
                    }
                    for (std::size_t i = 0; i < v.AsArray().size(); ++i) {
                        const DataContext::At at = c.Item(i);
                        l.filters.push_back(ReadFilter(v.AsArray()[i], c));
                    }
                    return true;
                })
        .Custom("roughness",
                [](LayerRecipe& l, const DataValue& v, DataContext& c) { return kRoughness.Read(v, c, l.roughness); })
        .Custom("wave", Choice(&LayerRecipe::wave, AllChoices<Wave>()))
        .Custom("sweep",
                [](LayerRecipe& l, const DataValue& v, DataContext& c) {
                    Sweep sweep;
                    kSweep.Read(v, c, sweep);
                    if (!sweep.to) {
                        const DataContext::At at = c.Field("to");
                        Recipe(c).Fail("is missing: the pitch or frequency the sweep ends at");
                    }
                    l.sweepTo = sweep.to;
                    l.sweepTime = sweep.time;
                    return true;
                })
        .Custom("vibrato",
                [](LayerRecipe& l, const DataValue& v, DataContext& c) {
                    Vibrato vibrato;
                    kVibrato.Read(v, c, vibrato);
                    l.vibratoRate = vibrato.rate;
                    l.vibratoDepth = vibrato.depth;
                    l.vibratoDelay = vibrato.delay;
                    return true;
                })
        .Number("brightness", &LayerRecipe::brightness, 0.0, 1.0)
        .Number("decay", &LayerRecipe::decay, 0.01, 60.0)
        .Number("hammer", &LayerRecipe::hammer, 0.0, 2.0)
        .Number("inharmonicity", &LayerRecipe::inharmonicity, 0.0, 0.05)
        .Number("detune", &LayerRecipe::detune, 0.0, 50.0)
        .Number("position", &LayerRecipe::position, 0.0, 0.5)
        .Number("breath", &LayerRecipe::breath, 0.0, 2.0)
        .Number("scoop", &LayerRecipe::scoop, 0.0, 1200.0)
        .Custom("partials", ReadPartials)
        .Number("strike", &LayerRecipe::strike, 0.0, 2.0)
        .Number("rate", &LayerRecipe::rate, 0.0, 5000.0)
        .Number("eventLength", &LayerRecipe::eventLength, 0.0005, 2.0)
        .Custom("low", BelowNyquist(&LayerRecipe::low, 1.0))
        .Custom("high", BelowNyquist(&LayerRecipe::high, 1.0))
        .Number("chirp", &LayerRecipe::chirp, -0.9, 10.0)
        .Number("drift", &LayerRecipe::drift, 0.1, 10.0)
        .Custom("color", Choice(&LayerRecipe::grainColor,
                                Choices<Wave>{{"noise", Wave::Noise}, {"pink", Wave::Pink}, {"brown", Wave::Brown}}))
        .Custom("seed", [](LayerRecipe& l, const DataValue& v, DataContext& c) { return Seed(l.seed, v, c); })
        .Skip("legato");  // read by the tracks that play the instrument

Envelope DefaultEnvelope(Voice voice) {
    switch (voice) {
        case Voice::Piano:
            return {0.0015f, 0.0f, 1.0f, 0.25f};
        case Voice::Pluck:
            return {0.001f, 0.0f, 1.0f, 0.2f};
        case Voice::Flute:
            return {0.09f, 0.0f, 1.0f, 0.2f};
        case Voice::Partials:
            return {0.001f, 0.0f, 1.0f, 0.1f};
        case Voice::Bubbles:
        case Voice::Grains:
            return {0.01f, 0.0f, 1.0f, 0.05f};
        case Voice::Osc:
            break;
    }
    return {};
}

// An object (its instrument already filled in beneath it) read as a layer.
LayerRecipe ReadLayer(const DataValue& object, DataContext& context, bool needsPitch = true) {
    LayerRecipe layer;
    // The voice decides the envelope's defaults, wherever the object names it.
    if (const DataValue* voice = object.Get("voice")) {
        const DataContext::At at = context.Field("voice");
        layer.voice = Choose(*voice, context, kVoices);
    }
    layer.envelope = DefaultEnvelope(layer.voice);
    kLayer.Read(object, context, layer);

    const bool noiseOsc = layer.voice == Voice::Osc &&
                          (layer.wave == Wave::Noise || layer.wave == Wave::Pink || layer.wave == Wave::Brown);
    const bool pitched = layer.voice != Voice::Bubbles && layer.voice != Voice::Grains && !noiseOsc;
    {
        const DataContext::At at = context.Field("note");
        if (!object.Get("note") && pitched && needsPitch)
            Recipe(context).Fail("is missing: this voice needs a pitch or a frequency");
        if (layer.voice == Voice::Pluck && layer.frequency < 20.0f)
            Recipe(context).Fail("a plucked string must sound at 20 Hz or more");
    }
    if (!object.Get("partials") && layer.voice == Voice::Partials) {
        const DataContext::At at = context.Field("partials");
        Recipe(context).Fail("is missing: the partials voice needs its list of partials");
    }
    if (layer.low > layer.high) {
        const DataContext::At at = context.Field("low");
        Recipe(context).Fail("must not be above high");
    }
    return layer;
}

using Instruments = DataTemplates;
Instruments NoInstruments() { return DataTemplates("instrument", "instrument"); }
constexpr std::string_view kUnknownInstrument = "of this file or clip";

void AddInstruments(const DataValue& object, DataContext& context, Instruments& instruments) {
    if (!object.IsObject()) context.Error("must be an object {...}, not " + Shown(object));
    for (const auto& [name, layer] : object.AsObject()) {
        const DataContext::At at = context.Field(name);
        if (!layer.IsObject()) context.Error("must be an object {...}, not " + Shown(layer));
        instruments.Add(name, layer);
    }
}

struct Humanize {
    float time = 0.0f;
    float velocity = 0.0f;
};

// A track of music, as written: its notes are played on its instrument.
struct TrackDefinition {
    std::string notes;
    float at = 0.0f;  // beats into the clip
    float repeat = 1.0f;
    float transpose = 0.0f;
    float gain = 1.0f;
    float strum = 0.0f;
    Humanize humanize;
};

const DefinitionFields<Humanize> kHumanize = DefinitionFields<Humanize>()
                                                 .Number("time", &Humanize::time, 0.0, 0.2)
                                                 .Number("velocity", &Humanize::velocity, 0.0, 1.0);

const DefinitionFields<TrackDefinition> kTrack =
    DefinitionFields<TrackDefinition>()
        .Skip("instrument")
        .Custom("notes",
                [](TrackDefinition& t, const DataValue& v, DataContext& c) {
                    const bool lines =
                        v.IsArray() && std::all_of(v.AsArray().begin(), v.AsArray().end(),
                                                   [](const DataValue& line) { return line.IsString(); });
                    if (v.IsString()) {
                        t.notes = v.AsString();
                    } else if (lines) {
                        t.notes.clear();
                        for (const DataValue& line : v.AsArray()) t.notes += line.AsString() + " ";
                    } else {
                        c.Error("must be a line of notes, or a list of lines");
                    }
                    return true;
                })
        .Number("at", &TrackDefinition::at, 0.0, 100000.0)
        .Number("repeat", &TrackDefinition::repeat, 1.0, 1000.0)
        .Number("transpose", &TrackDefinition::transpose, -48.0, 48.0)
        .Number("gain", &TrackDefinition::gain, 0.0, 16.0)
        .Number("strum", &TrackDefinition::strum, 0.0, 1.0)
        .Custom("humanize", [](TrackDefinition& t, const DataValue& v, DataContext& c) {
            return kHumanize.Read(v, c, t.humanize);
        });

struct ClipContext {
    std::string_view name;
    Instruments instruments;
};

// The notes of the clip's tracks as layers.
void ReadTracks(const DataValue& tracks, DataContext& context, double tempo, std::optional<float> loopLength,
                const ClipContext& clip, ClipRecipe& recipe) {
    if (!tracks.IsArray()) context.Error("must be a list of tracks");
    const double secondsPerBeat = 60.0 / tempo;
    const int sampleRate = Recipe(context).sampleRate;
    double layerSeconds = 0.0;
    for (std::size_t t = 0; t < tracks.AsArray().size(); ++t) {
        const DataContext::At at = context.Item(t);
        const DataValue& trackValue = tracks.AsArray()[t];
        TrackDefinition track;
        kTrack.Read(trackValue, context, track);
        const DataValue* instrumentName = trackValue.Get("instrument");
        if (!instrumentName) {
            const DataContext::At field = context.Field("instrument");
            Recipe(context).Fail("is missing: which instrument plays the track");
        }
        const std::optional<DataValue> played = clip.instruments.Resolve(
            DataValue(DataValue::Object{{"instrument", *instrumentName}}), context, kUnknownInstrument);
        LayerRecipe instrument;
        float legato = 1.0f;
        {
            const DataContext::At field = context.Field("instrument");
            instrument = ReadLayer(*played, context, false);
            if (const DataValue* value = played->Get("legato")) {
                const DataContext::At inner = context.Field("legato");
                double number = 1.0;
                ReadNumberIn(*value, context, 0.01, 16.0, number);
                legato = static_cast<float>(number);
            }
        }

        const DataContext::At notesAt = context.Field("notes");
        if (!trackValue.Get("notes")) Recipe(context).Fail("is missing: the notes the track plays");
        const NoteLine line = ParseNoteLine(track.notes);
        if (!line.error.empty()) Recipe(context).Fail(line.error);

        const double startBeat = track.at;
        const auto repeat = static_cast<int>(track.repeat);
        const double transpose = track.transpose;
        const double gain = track.gain;
        const double strum = track.strum;
        const double timeJitter = track.humanize.time, velocityJitter = track.humanize.velocity;
        synth::Rng rng(synth::MixSeed(synth::HashName(clip.name), t + 1000));
        for (int r = 0; r < repeat; ++r) {
            for (const SequencedNote& note : line.notes) {
                const double beat = startBeat + r * line.lengthBeats + note.beat;
                LayerRecipe layer = instrument;
                layer.bus = static_cast<int>(t) + 1;
                const double when = beat * secondsPerBeat + strum * note.chordIndex + timeJitter * rng.Signed();
                layer.start = static_cast<float>(std::max(0.0, when));
                layer.length = static_cast<float>(note.beats * secondsPerBeat * legato);
                const double hertz = MidiFrequency(note.midi + transpose);
                if (hertz < 20.0 || hertz >= sampleRate / 2.0)
                    Recipe(context).Fail(fmt::format("a note at beat {} sounds at {:.0f} Hz, outside 20 Hz to {} Hz",
                                                     beat, hertz, sampleRate / 2));
                layer.frequency = static_cast<float>(hertz);
                const double velocity = std::clamp(note.velocity * (1.0 + velocityJitter * rng.Signed()), 0.0, 1.0);
                layer.gain = static_cast<float>(layer.gain * gain * velocity);
                if (loopLength && layer.start >= *loopLength)
                    Recipe(context).Fail(fmt::format("a note at beat {} starts after the loop's end", beat));
                layerSeconds += layer.length + layer.envelope.release;
                if (recipe.layers.size() >= static_cast<std::size_t>(kMaxLayers) || layerSeconds > kMaxLayerSeconds)
                    Recipe(context).Fail("too many notes for one clip");
                recipe.layers.push_back(layer);
            }
        }
    }
}

const DefinitionFields<ReverbSpec> kReverb = DefinitionFields<ReverbSpec>()
                                                 .Number("mix", &ReverbSpec::mix, 0.0, 1.0)
                                                 .Number("size", &ReverbSpec::size, 0.0, 1.0)
                                                 .Number("damp", &ReverbSpec::damp, 0.0, 1.0);

// A clip's own fields; its sample rate, music and layers are read around the table.
const DefinitionFields<ClipRecipe> kClip =
    DefinitionFields<ClipRecipe>()
        .Skip("sampleRate")
        .Number("length", &ClipRecipe::length, 0.001, kMaxClipSeconds)
        .Custom("loop", [](ClipRecipe& r, const DataValue& v, DataContext& c) { return Flag(r.loop, v, c); })
        .Number("gain", &ClipRecipe::gain, 0.0, 16.0)
        .Number("peakDb", &ClipRecipe::peakDb, -60.0, 0.0)
        .Number("loudnessDb", &ClipRecipe::loudnessDb, -60.0, 0.0)
        .Custom("reverb",
                [](ClipRecipe& r, const DataValue& v, DataContext& c) {
                    ReverbSpec reverb;
                    reverb.mix = 0.2f;  // asking for a reverb means hearing one
                    const bool ok = kReverb.Read(v, c, reverb);
                    r.reverb = reverb;
                    return ok;
                })
        .Custom("lowpass", BelowNyquist(&ClipRecipe::lowpass, 0.0))
        .Number("highpass", &ClipRecipe::highpass, 0.0, 1000.0)
        .Number("fadeIn", &ClipRecipe::fadeIn, 0.0, 10.0)
        .Number("fadeOut", &ClipRecipe::fadeOut, 0.0, 10.0)
        .Custom("seed", [](ClipRecipe& r, const DataValue& v, DataContext& c) { return Seed(r.seed, v, c); })
        .Skip("layers")
        .Skip("tempo")
        .Skip("beats")
        .Skip("instruments")
        .Skip("tracks");

std::optional<float> OptionalNumber(const DataValue& object, std::string_view key, DataContext& context, double min,
                                    double max) {
    const DataValue* value = object.Get(key);
    if (!value) return std::nullopt;
    const DataContext::At at = context.Field(key);
    double number = 0.0;
    ReadNumberIn(*value, context, min, max, number);
    return static_cast<float>(number);
}

int SampleRate(const DataValue& object, DataContext& context, int fallback) {
    const std::optional<float> rate = OptionalNumber(object, "sampleRate", context, 8000, 96000);
    return rate ? static_cast<int>(*rate) : fallback;
}

ClipRecipe ReadClip(const std::string& name, const DataValue& object, int fileSampleRate, const Instruments& shared) {
    RecipeContext context(fileSampleRate);
    ClipRecipe recipe;
    recipe.name = name;
    if (!object.IsObject()) context.Error("must be an object {...}, not " + Shown(object));
    context.sampleRate = recipe.sampleRate = SampleRate(object, context, fileSampleRate);
    kClip.Read(object, context, recipe);
    ClipContext clip{name, shared};
    if (const DataValue* instruments = object.Get("instruments")) {
        const DataContext::At at = context.Field("instruments");
        AddInstruments(*instruments, context, clip.instruments);
    }
    const auto fail = [&context](std::string_view field, const std::string& message) {
        const DataContext::At at = context.Field(field);
        context.Fail(message);
    };
    const std::optional<float> tempo = OptionalNumber(object, "tempo", context, 20.0, 400.0);
    const std::optional<float> beats = OptionalNumber(object, "beats", context, 0.001, 10000.0);
    if (beats) {
        if (!tempo) fail("beats", "needs a tempo to become seconds");
        if (recipe.length) fail("beats", "give either a length in seconds or beats, not both");
        const float seconds = *beats * 60.0f / *tempo;
        if (seconds > kMaxClipSeconds) fail("beats", fmt::format("the clip would last over {} s", kMaxClipSeconds));
        recipe.length = seconds;
    }
    if (recipe.loop && !recipe.length) fail("loop", "a loop needs a length (or a tempo and beats)");
    if (recipe.peakDb && recipe.loudnessDb) fail("loudnessDb", "give either peakDb or loudnessDb, not both");

    if (const DataValue* layers = object.Get("layers")) {
        const DataContext::At at = context.Field("layers");
        if (!layers->IsArray()) context.Fail("must be a list of layers");
        if (layers->AsArray().size() > static_cast<std::size_t>(kMaxLayers))
            context.Fail("too many layers for one clip");
        for (std::size_t i = 0; i < layers->AsArray().size(); ++i) {
            const DataContext::At item = context.Item(i);
            const std::optional<DataValue> layer =
                clip.instruments.Resolve(layers->AsArray()[i], context, kUnknownInstrument);
            recipe.layers.push_back(ReadLayer(*layer, context));
        }
    }
    if (const DataValue* tracks = object.Get("tracks")) {
        if (!tempo) fail("tracks", "music needs a tempo (beats a minute)");
        const DataContext::At at = context.Field("tracks");
        ReadTracks(*tracks, context, *tempo, recipe.loop ? recipe.length : std::nullopt, clip, recipe);
    }
    if (recipe.layers.empty()) context.Fail("has no layers and no tracks: it would be silence");
    double layerSeconds = 0.0;
    for (const LayerRecipe& layer : recipe.layers) layerSeconds += layer.length + layer.envelope.release;
    if (layerSeconds > kMaxLayerSeconds) fail("layers", "too much sound for one clip");
    return recipe;
}

}  // namespace

namespace {

// Instruments shared by every recipe file of a folder, from its instruments.json.
constexpr std::string_view kSharedInstrumentsFile = "instruments.json";

// The file's own keys: {"sampleRate", "instruments", "clips"} (or only "instruments").
void CheckFileKeys(const DataValue& root, DataContext& context, std::initializer_list<std::string_view> allowed) {
    if (!root.IsObject()) context.Error("must be an object {...}, not " + Shown(root));
    for (const auto& [key, value] : root.AsObject()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string known;
        for (const std::string_view name : allowed) known += fmt::format("{}{}", known.empty() ? "" : ", ", name);
        const DataContext::At at = context.Field(key);
        context.Error(fmt::format("unknown field (known here: {})", known));
    }
}

ClipRecipeFile ParseFile(Logger& log, std::string_view text, std::string_view fileName, const Instruments& base) {
    ClipRecipeFile file;
    DataValue root;
    std::string parseError;
    if (!ParseDataValue(text, fileName, root, parseError)) {
        log.ErrorF("audio: {}", parseError);
        file.readable = false;
        return file;
    }
    Instruments shared = base;
    int sampleRate = 22050;
    try {
        RecipeContext context(sampleRate);
        CheckFileKeys(root, context, {"sampleRate", "instruments", "clips"});
        sampleRate = SampleRate(root, context, sampleRate);
        if (const DataValue* instruments = root.Get("instruments")) {
            const DataContext::At at = context.Field("instruments");
            AddInstruments(*instruments, context, shared);
        }
        const DataContext::At at = context.Field("clips");
        if (!root.Get("clips")) context.Fail("is missing: the file has no clips");
        if (!root.Get("clips")->IsObject()) context.Fail("must be an object {...}, not " + Shown(*root.Get("clips")));
    } catch (const RecipeError& error) {
        log.ErrorF("audio: {}: {}", fileName, error.message);
        file.readable = false;
        return file;
    }
    // By name; a name given twice in one file: the later one.
    std::map<std::string, const DataValue*, std::less<>> clips;
    for (const auto& [name, clip] : root.Get("clips")->AsObject()) clips[name] = &clip;
    for (const auto& [name, clip] : clips) {
        try {
            file.recipes.push_back(ReadClip(name, *clip, sampleRate, shared));
        } catch (const RecipeError& error) {
            log.ErrorF("audio: {}: recipe \"{}\": {}", fileName, name, error.message);
            ++file.failed;
        }
    }
    return file;
}

// The folder's shared instruments; a bad file is reported and shares nothing.
Instruments ReadSharedInstruments(Logger& log, const std::string& path, ClipLoadResult& result) {
    Instruments instruments = NoInstruments();
    const FileRead file = ReadFileLimited(path, kMaxClipRecipeFileBytes);
    if (file.status == FileRead::Status::Missing) return instruments;
    if (!file.Ok()) {
        log.ErrorF("audio: cannot read {}: {}", path, file.problem);
        ++result.failed;
        return instruments;
    }
    DataValue root;
    std::string parseError;
    if (!ParseDataValue(file.content, path, root, parseError)) {
        log.ErrorF("audio: {}", parseError);
        ++result.failed;
        return instruments;
    }
    try {
        RecipeContext context(22050);
        CheckFileKeys(root, context, {"instruments"});
        if (const DataValue* list = root.Get("instruments")) {
            const DataContext::At at = context.Field("instruments");
            AddInstruments(*list, context, instruments);
        }
    } catch (const RecipeError& error) {
        log.ErrorF("audio: {}: {}", path, error.message);
        ++result.failed;
        return NoInstruments();
    }
    return instruments;
}

}  // namespace

ClipRecipeFile ParseClipRecipes(Logger& log, std::string_view text, std::string_view fileName) {
    return ParseFile(log, text, fileName, NoInstruments());
}

namespace {

AudioClip SilentClip(const ClipRecipe& recipe) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.sampleRate = recipe.sampleRate;
    clip.samples.assign(ClipFrames(recipe), 0);
    return clip;
}

// The clip from the cache when it holds this very recipe's; otherwise rendered, and kept.
AudioClip CachedClip(Logger& log, const ClipRecipe& recipe, const std::string& cacheFolder) {
    namespace fs = std::filesystem;
    const std::string prefix = recipe.name + "-";
    const std::string fileName = fmt::format("{}{:016x}.wav", prefix, RecipeFingerprint(recipe));
    const std::string path = PathJoin(cacheFolder, fileName);
    if (const std::optional<std::string> bytes = ReadTextFile(path)) {
        std::optional<AudioClip> clip = DecodeWav(*bytes, recipe.name);
        if (clip && clip->sampleRate == recipe.sampleRate && clip->channels == 1 &&
            clip->samples.size() == ClipFrames(recipe))
            return std::move(*clip);
        log.InfoF("audio: the kept clip {} is damaged; making it again", path);
    }
    AudioClip clip = RenderClip(recipe);
    if (CreateDirectories(log, cacheFolder)) {
        std::error_code error;
        for (fs::directory_iterator it(cacheFolder, error), end; !error && it != end; it.increment(error)) {
            const std::string other = it->path().filename().string();
            // NAME-<16 hex digits>.wav only, so that a clip whose name extends this one's keeps its files.
            if (other != fileName && other.size() == prefix.size() + 20 && other.rfind(prefix, 0) == 0 &&
                other.compare(other.size() - 4, 4, ".wav") == 0) {
                std::error_code ignored;  // a stale file left behind costs only disk space
                fs::remove(it->path(), ignored);
            }
        }
        WriteWavFile(log, path, clip, Durability::Cache);
    }
    return clip;
}

}  // namespace

ClipLoadResult LoadClipRecipes(Logger& log, const std::string& folder, ClipLibrary& library,
                               const ClipLoadOptions& options) {
    ClipLoadResult result;
    std::vector<std::string> files;
    std::error_code error;
    namespace fs = std::filesystem;
    if (!fs::is_directory(folder, error)) {
        log.InfoF("audio: no sound recipes at {}: the game plays without sounds", folder);
        return result;
    }
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path().string());
    if (error) log.ErrorF("audio: cannot list the sound recipes in {}: {}", folder, error.message());
    std::sort(files.begin(), files.end());
    const std::string sharedPath = (fs::path(folder) / kSharedInstrumentsFile).string();
    const Instruments shared = ReadSharedInstruments(log, sharedPath, result);

    std::map<std::string, std::string, std::less<>> defined;  // clip name -> file
    for (const std::string& path : files) {
        if (fs::path(path).lexically_normal() == fs::path(sharedPath).lexically_normal()) continue;
        const FileRead read = ReadFileLimited(path, kMaxClipRecipeFileBytes);
        if (!read.Ok()) {
            log.ErrorF("audio: cannot read {}: {}", path, read.problem);
            ++result.failed;
            continue;
        }
        ClipRecipeFile file = ParseFile(log, read.content, path, shared);
        result.failed += file.failed + (file.readable ? 0 : 1);
        for (const ClipRecipe& recipe : file.recipes) {
            const auto [where, added] = defined.emplace(recipe.name, path);
            if (!added) {
                log.ErrorF("audio: {}: recipe \"{}\": already made by {}; this one is left out", path, recipe.name,
                           where->second);
                ++result.failed;
                continue;
            }
            AudioClip clip = options.silent                ? SilentClip(recipe)
                             : options.cacheFolder.empty() ? RenderClip(recipe)
                                                           : CachedClip(log, recipe, options.cacheFolder);
            library.Add(std::make_shared<const AudioClip>(std::move(clip)));
            ++result.loaded;
        }
    }
    log.InfoF("audio: {} clips made from the recipes in {}", result.loaded, folder);
    return result;
}

}  // namespace engine
