/*
 * Turns JSON recipe files into clips and puts them in a library. Text is parsed into data values,
 * tables of named fields read these into recipes with range checks, and the notes of tracks are
 * unrolled into layers. LoadClipRecipes drives it: it reads the folder's shared instruments first,
 * then the recipe files in sorted order, and renders each recipe, takes it from a cache, or makes
 * silence of the same size. A mistake inside a recipe costs that recipe, one in a file's own
 * fields the whole file; both are logged and counted while the rest goes on.
 */
#include "engine/audio/ClipRecipeLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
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

// Counts listed layers and those made from notes together. Repeats multiply notes quickly: 21
// notes repeated 1000 times would already exceed it.
constexpr int kMaxLayers = 20000;
constexpr double kMaxLayerSeconds = 20000.0;  // summed over a clip: bounds the work of one recipe

// Reads one recipe (or a file's own fields): knows the sample rate that bounds frequencies,
// and keeps the first mistake reported, which is what the log says of a bad recipe. The
// readers stop at a mistake (they return false or nothing) and the recipe is left out.
class RecipeContext final : public DataContext {
public:
    explicit RecipeContext(int rate)
        : DataContext([this](const std::string& where, const std::string& message) {
              if (first_.empty()) first_ = where.empty() ? message : fmt::format("{}: {}", where, message);
          }),
          sampleRate(rate) {}
    // The callback given to the base captured this, so a copy would still report its mistakes into
    // the original's first_.
    RecipeContext(const RecipeContext&) = delete;
    RecipeContext& operator=(const RecipeContext&) = delete;

    // A tone at or above half the sample rate cannot be represented and would fold back to another
    // pitch. At 22050 Hz the limit is 11025.
    double Nyquist() const { return sampleRate / 2.0; }
    // "where: what" of the first mistake; empty while there is none.
    const std::string& FirstError() const { return first_; }

    // Begins as the file's rate. ReadClip replaces it with the clip's own before it reads anything
    // else, because Nyquist() and every pitch check follow it.
    int sampleRate;

private:
    std::string first_;
};

// A pitch ("C4", "F#5") or a number of hertz, below the Nyquist frequency.
bool ReadFrequency(const DataValue& value, RecipeContext& context, float& out) {
    // Stays empty for a value that is neither a string nor a number; the check below reports that
    // with the same message as a frequency out of range.
    std::optional<double> hertz;
    if (value.IsString())
        hertz = FrequencyOf(value.AsString());
    else if (value.IsNumber())
        hertz = value.AsNumber();
    const double nyquist = context.Nyquist();
    // NaN compares false with everything, so without isfinite it would slip past both range tests.
    if (!hertz || !std::isfinite(*hertz) || *hertz < 1.0 || *hertz >= nyquist) {
        context.Error(fmt::format("must be a pitch such as \"A4\" or a number of hertz from 1 to {}, not {}", nyquist,
                                  Shown(value)));
        return false;
    }
    out = static_cast<float>(*hertz);
    return true;
}

// A frequency into a float or optional<float> member.
template <typename T, typename M>
auto Pitch(M T::*member) {
    // The reader writes the member only when the value was accepted. Into an optional member the
    // assignment also marks it as given, which is how a sweep without its "to" is noticed.
    return [member](T& out, const DataValue& value, RecipeContext& context) {
        float hertz = 0.0f;
        if (!ReadFrequency(value, context, hertz)) return false;
        out.*member = hertz;
        return true;
    };
}

template <typename Enum>
using Choices = std::vector<std::pair<std::string_view, Enum>>;

// Every value of the enumeration's list, in order.
template <NamedEnum Enum>
Choices<Enum> AllChoices() {
    Choices<Enum> all;
    // The index becomes the value, so this relies on the enumerators being numbered from 0 in the
    // order of their names.
    for (std::size_t i = 0; i < kEnumCount<Enum>; ++i) all.emplace_back(kEnumNames<Enum>[i], static_cast<Enum>(i));
    return all;
}

// Names must match exactly, case included: "Sine" is not "sine". The message lists just the
// choices passed in, so a field that allows part of an enumeration does not offer the rest.
template <typename Enum>
std::optional<Enum> Choose(const DataValue& value, DataContext& context, const Choices<Enum>& choices) {
    if (value.IsString())
        for (const auto& [name, choice] : choices)
            if (value.AsString() == name) return choice;
    std::string names;
    for (const auto& [name, choice] : choices) names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    context.Error(fmt::format("must be one of {}, not {}", names, Shown(value)));
    return std::nullopt;
}

template <typename T, typename Enum>
auto Choice(Enum T::*member, Choices<Enum> kept) {
    // The list is copied into the reader, since the field tables outlive the temporary lists they
    // are built from.
    return [member, kept](T& out, const DataValue& value, DataContext& context) {
        const std::optional<Enum> chosen = Choose(value, context, kept);
        if (chosen) out.*member = *chosen;
        return chosen.has_value();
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
    // The sign is tested before the cast, which would turn -1 into the largest 64-bit number.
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
    // The upper limit is worked out when a value is read, not when the table is built, because it
    // depends on the clip's sample rate: 11024 Hz at a rate of 22050.
    return [member, min](T& out, const DataValue& value, RecipeContext& context) {
        double number = 0.0;
        if (!ReadNumberIn(value, context, min, context.Nyquist() - 1.0, number)) return false;
        out.*member = static_cast<float>(number);
        return true;
    };
}

// Must stay above kLayer, which copies it while being initialised: objects at namespace scope are
// initialised in the order they stand in the file.
const Choices<Voice> kVoices = AllChoices<Voice>();

// The same struct is read with two ranges: depth is a share of the level here and ends at 1, while
// in kWander it is octaves of cutoff and may reach 8.
const DefinitionFields<Wobble> kRoughness =
    DefinitionFields<Wobble>().Number("rate", &Wobble::rate, 0.0, 1000.0).Number("depth", &Wobble::depth, 0.0, 1.0);
const DefinitionFields<Wobble> kWander =
    DefinitionFields<Wobble>().Number("rate", &Wobble::rate, 0.0, 1000.0).Number("depth", &Wobble::depth, 0.0, 8.0);

const DefinitionFields<Envelope> kEnvelope = DefinitionFields<Envelope>()
                                                 .Number("attack", &Envelope::attack, 0.0, 60.0)
                                                 .Number("decay", &Envelope::decay, 0.0, 60.0)
                                                 .Number("sustain", &Envelope::sustain, 0.0, 1.0)
                                                 .Number("release", &Envelope::release, 0.0, 60.0);

// Needs a RecipeContext, unlike the plain tables above, because the bounds of its pitches follow
// the sample rate. A sweep is written beside the cutoff: cutoff 400, to 1600 and time 2 ask for a
// glide of two octaves in two seconds.
const DefinitionFields<FilterSpec, RecipeContext> kFilter =
    DefinitionFields<FilterSpec, RecipeContext>()
        .Custom("type", Choice(&FilterSpec::type, AllChoices<FilterSpec::Type>()))
        .Custom("cutoff", Pitch(&FilterSpec::cutoff))
        .Number("q", &FilterSpec::q, 0.05, 50.0)
        .Number("gainDb", &FilterSpec::gainDb, -48.0, 48.0)
        .Custom("to", Pitch(&FilterSpec::cutoffEnd))
        .Number("time", &FilterSpec::sweepTime, 0.0, kMaxClipSeconds)
        .Custom("wander",
                [](FilterSpec& f, const DataValue& v, RecipeContext& c) { return kWander.Read(v, c, f.wander); });

std::optional<FilterSpec> ReadFilter(const DataValue& value, RecipeContext& context) {
    FilterSpec filter;
    if (!kFilter.Read(value, context, filter)) return std::nullopt;
    // The struct has a default cutoff, so after reading it cannot tell whether one was given; the
    // object itself has to be asked.
    if (!value.Get("cutoff")) {
        // Errors reported while this object lives carry the field's name, so it must be a named
        // local: a temporary would be gone before Error runs.
        const DataContext::At at = context.Field("cutoff");
        context.Error("is missing: every filter needs a cutoff in hertz");
        return std::nullopt;
    }
    return filter;
}

// A pitch glide: "sweep": { "to": ..., "time": ... }.
struct Sweep {
    // Optional, so that a sweep without an end can be told from one with it and refused.
    std::optional<float> to;
    float time = 0.0f;
};
const DefinitionFields<Sweep, RecipeContext> kSweep = DefinitionFields<Sweep, RecipeContext>()
                                                          .Custom("to", Pitch(&Sweep::to))
                                                          .Number("time", &Sweep::time, 0.0, kMaxClipSeconds);

// Has defaults of its own: an empty "vibrato": {} asks for 5 Hz and 10 cents, whereas a layer
// without the field keeps a rate and depth of 0.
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
    if (!list.IsArray() || list.AsArray().empty()) {
        context.Error("must be a list of [ratio, amplitude, decay seconds] such as [[1, 1, 2], [2.76, 0.5, 1]]");
        return false;
    }
    // The list replaces whatever the layer held. A later mistake leaves it half filled, which does
    // no harm because the whole layer is then refused.
    layer.partials.clear();
    for (std::size_t i = 0; i < list.AsArray().size(); ++i) {
        const DataContext::At at = context.Item(i);
        const DataValue& item = list.AsArray()[i];
        if (!item.IsArray() || item.AsArray().size() != 3) {
            context.Error("must be [ratio, amplitude, decay seconds]");
            return false;
        }
        // Rows follow the order of the triple: ratio, amplitude, decay. [2.76, 0.5, 1] passes,
        // while [2.76, 0.5, 0] fails on its third number, as a decay must last at least a
        // millisecond.
        const double limits[3][2] = {{0.01, 100.0}, {0.0, 16.0}, {0.001, 60.0}};
        double values[3] = {};
        for (std::size_t k = 0; k < 3; ++k) {
            // The scope of the item is still open, so an error points at both the item and the
            // number within it.
            const DataContext::At part = context.Item(k);
            if (!ReadNumberIn(item.AsArray()[k], context, limits[k][0], limits[k][1], values[k])) return false;
        }
        layer.partials.push_back(
            {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])});
    }
    return true;
}

// One table serves all voices, so a layer may set fields its voice has no use for; what a voice
// requires is checked afterwards in ReadLayer. Skipped keys are allowed but not read here. The
// "note" key fills the frequency, as a pitch name or in hertz.
const DefinitionFields<LayerRecipe, RecipeContext> kLayer =
    DefinitionFields<LayerRecipe, RecipeContext>()
        .Custom("voice", Choice(&LayerRecipe::voice, kVoices))
        .Skip("instrument")
        .Custom("note", Pitch(&LayerRecipe::frequency))
        .Number("start", &LayerRecipe::start, 0.0, kMaxClipSeconds)
        .Number("length", &LayerRecipe::length, 0.0, kMaxClipSeconds)
        .Number("gain", &LayerRecipe::gain, 0.0, 16.0)
        .Custom("envelope",
                [](LayerRecipe& l, const DataValue& v, RecipeContext& c) { return kEnvelope.Read(v, c, l.envelope); })
        .Custom("filter",
                [](LayerRecipe& l, const DataValue& v, RecipeContext& c) {
                    // A single filter may be written without a list, so {...} and [{...}] give the
                    // same chain. Filters are kept in the order written, and an empty list leaves
                    // the layer without any.
                    l.filters.clear();
                    if (!v.IsArray()) {
                        std::optional<FilterSpec> filter = ReadFilter(v, c);
                        if (filter) l.filters.push_back(*filter);
                        return filter.has_value();
                    }
                    for (std::size_t i = 0; i < v.AsArray().size(); ++i) {
                        const DataContext::At at = c.Item(i);
                        std::optional<FilterSpec> filter = ReadFilter(v.AsArray()[i], c);
                        if (!filter) return false;
                        l.filters.push_back(*filter);
                    }
                    return true;
                })
        .Custom("roughness",
                [](LayerRecipe& l, const DataValue& v, RecipeContext& c) { return kRoughness.Read(v, c, l.roughness); })
        .Custom("wave", Choice(&LayerRecipe::wave, AllChoices<Wave>()))
        .Custom("sweep",
                [](LayerRecipe& l, const DataValue& v, RecipeContext& c) {
                    // Read into a temporary, so the layer is changed only once the sweep is known
                    // to be complete.
                    Sweep sweep;
                    if (!kSweep.Read(v, c, sweep)) return false;
                    if (!sweep.to) {
                        const DataContext::At at = c.Field("to");
                        c.Error("is missing: the pitch or frequency the sweep ends at");
                        return false;
                    }
                    l.sweepTo = sweep.to;
                    l.sweepTime = sweep.time;
                    return true;
                })
        .Custom("vibrato",
                [](LayerRecipe& l, const DataValue& v, RecipeContext& c) {
                    Vibrato vibrato;
                    if (!kVibrato.Read(v, c, vibrato)) return false;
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
        .Custom("seed", [](LayerRecipe& l, const DataValue& v, RecipeContext& c) { return Seed(l.seed, v, c); })
        .Skip("legato");  // read by the tracks that play the instrument

// The values stand for attack, decay, sustain and release. Voices differ only in attack and
// release: each holds its full level until the release. An oscillator takes the struct's own
// defaults, 0.005 s and 0.05 s.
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
        // Listed instead of using a default label, so that a compiler can warn when a new voice
        // has no case.
        case Voice::Osc:
            break;
    }
    return {};
}

// An object (its instrument already filled in beneath it) read as a layer.
std::optional<LayerRecipe> ReadLayer(const DataValue& object, RecipeContext& context, bool needsPitch = true) {
    LayerRecipe layer;
    // The voice decides the envelope's defaults, wherever the object names it.
    if (const DataValue* voice = object.Get("voice")) {
        // The table below reads the voice a second time with the same result; a wrong name is
        // already reported here.
        const DataContext::At at = context.Field("voice");
        const std::optional<Voice> chosen = Choose(*voice, context, kVoices);
        if (!chosen) return std::nullopt;
        layer.voice = *chosen;
    }
    // Must come before the table is read, because fields the object leaves out keep what the layer
    // holds by then. A piano with only "release": 1 in its envelope ends up with attack 0.0015,
    // decay 0, sustain 1 and release 1.
    layer.envelope = DefaultEnvelope(layer.voice);
    if (!kLayer.Read(object, context, layer)) return std::nullopt;

    const auto refuse = [&context](std::string_view field, const std::string& message) {
        const DataContext::At at = context.Field(field);
        context.Error(message);
        return std::nullopt;
    };
    // The wave matters for an oscillator only: a flute whose wave is "pink" still needs a pitch.
    const bool noiseOsc = layer.voice == Voice::Osc &&
                          (layer.wave == Wave::Noise || layer.wave == Wave::Pink || layer.wave == Wave::Brown);
    const bool pitched = layer.voice != Voice::Bubbles && layer.voice != Voice::Grains && !noiseOsc;
    // The object is asked, because the frequency always has a value, 440 by default. A track
    // passes needsPitch as false, since each of its notes brings the pitch.
    if (!object.Get("note") && pitched && needsPitch)
        return refuse("note", "is missing: this voice needs a pitch or a frequency");
    // This holds for a track's instrument too; without a note it has the default 440 and passes,
    // and the pitches of the notes are checked in ReadTracks.
    if (layer.voice == Voice::Pluck && layer.frequency < 20.0f)
        return refuse("note", "a plucked string must sound at 20 Hz or more");
    if (!object.Get("partials") && layer.voice == Voice::Partials)
        return refuse("partials", "is missing: the partials voice needs its list of partials");
    // Either bound may be a default: giving only a low of 2000 is refused, since high is then
    // still 1200. The voice does not matter here.
    if (layer.low > layer.high) return refuse("low", "must not be above high");
    return layer;
}

using Instruments = DataTemplates;
// Sets of instruments start from this one. The folder's are added to it, each file extends a copy
// of those, and each clip extends a copy of its file's, so an addition never reaches a neighbour.
Instruments NoInstruments() { return DataTemplates("instrument", "instruments", {"an instrument", "instruments"}); }
constexpr std::string_view kUnknownInstrument = "of this file or clip";

// Checks only that each instrument is an object; its fields are read when a layer or track uses
// it. On a bad entry the ones before it stay added, so callers must drop the set when this returns
// false.
bool AddInstruments(const DataValue& object, DataContext& context, Instruments& instruments) {
    if (!object.IsObject()) {
        context.Error("must be an object {...}, not " + Shown(object));
        return false;
    }
    for (const auto& [name, layer] : object.AsObject()) {
        const DataContext::At at = context.Field(name);
        if (!layer.IsObject()) {
            context.Error("must be an object {...}, not " + Shown(layer));
            return false;
        }
        instruments.Add(name, layer);
    }
    return true;
}

struct Humanize {
    // Seconds. A random signed number times this shifts the start of each note.
    float time = 0.0f;
    // A share of the note's own velocity, varied by a second random number.
    float velocity = 0.0f;
};

// A track of music, as written: its notes are played on its instrument.
struct TrackDefinition {
    std::string notes;
    float at = 0.0f;  // beats into the clip
    // Cut to a whole number when used: 2.9 plays the line twice.
    float repeat = 1.0f;
    // Semitones, added to each note's MIDI number.
    float transpose = 0.0f;
    float gain = 1.0f;
    // Seconds between the starts of neighbouring notes in a chord.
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
                    // True for an empty list as well, which then gives an empty text instead of an
                    // error here.
                    const bool lines =
                        v.IsArray() && std::all_of(v.AsArray().begin(), v.AsArray().end(),
                                                   [](const DataValue& line) { return line.IsString(); });
                    if (v.IsString()) {
                        t.notes = v.AsString();
                    } else if (lines) {
                        t.notes.clear();
                        // The space keeps the end of one line apart from the start of the next:
                        // "C4" and "E4" become "C4 E4 ".
                        for (const DataValue& line : v.AsArray()) t.notes += line.AsString() + " ";
                    } else {
                        c.Error("must be a line of notes, or a list of lines");
                        return false;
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

// What ReadTracks needs from around the tracks. The name feeds the seed of the humanising; it is a
// view, so the string passed to ReadClip must outlive it.
struct ClipContext {
    std::string_view name;
    Instruments instruments;
};

// The notes of the clip's tracks as layers. layerSeconds is what the clip's layers sound
// for so far (held and released, summed); it grows with every note and is bounded.
bool ReadTracks(const DataValue& tracks, RecipeContext& context, double tempo, std::optional<float> loopLength,
                const ClipContext& clip, ClipRecipe& recipe, double& layerSeconds) {
    if (!tracks.IsArray()) {
        context.Error("must be a list of tracks");
        return false;
    }
    // At a tempo of 120 a beat lasts 0.5 s. The caller has limited the tempo to 20 to 400, so this
    // never divides by zero.
    const double secondsPerBeat = 60.0 / tempo;
    const int sampleRate = context.sampleRate;
    for (std::size_t t = 0; t < tracks.AsArray().size(); ++t) {
        const DataContext::At at = context.Item(t);
        const DataValue& trackValue = tracks.AsArray()[t];
        TrackDefinition track;
        if (!kTrack.Read(trackValue, context, track)) return false;
        const DataValue* instrumentName = trackValue.Get("instrument");
        if (!instrumentName) {
            const DataContext::At field = context.Field("instrument");
            context.Error("is missing: which instrument plays the track");
            return false;
        }
        // Only the name is resolved, wrapped in an object of its own. Passing the whole track
        // would mix its keys into the instrument, and the track's gain would be taken for the
        // instrument's.
        const std::optional<DataValue> played = clip.instruments.Resolve(
            DataValue(DataValue::Object{{"instrument", *instrumentName}}), context, kUnknownInstrument);
        if (!played) return false;
        LayerRecipe instrument;
        float legato = 1.0f;
        {
            const DataContext::At field = context.Field("instrument");
            std::optional<LayerRecipe> read = ReadLayer(*played, context, false);
            if (!read) return false;
            instrument = std::move(*read);
            // Belongs to the playing and not to the layer, which is why kLayer skips it. It scales
            // how long notes are held: at 0.5 a note sounds for half its written length before its
            // release, and above 1 it overlaps what follows.
            if (const DataValue* value = played->Get("legato")) {
                const DataContext::At inner = context.Field("legato");
                double number = 1.0;
                if (!ReadNumberIn(*value, context, 0.01, 16.0, number)) return false;
                legato = static_cast<float>(number);
            }
        }

        // Stays open until the end of the track, so that mistakes found while the notes are
        // unrolled below point at them too.
        const DataContext::At notesAt = context.Field("notes");
        // Missing notes and an empty line both leave track.notes empty, so only the object can
        // tell them apart.
        if (!trackValue.Get("notes")) {
            context.Error("is missing: the notes the track plays");
            return false;
        }
        const NoteLine line = ParseNoteLine(track.notes);
        if (!line.error.empty()) {
            context.Error(line.error);
            return false;
        }

        const double startBeat = track.at;
        const auto repeat = static_cast<int>(track.repeat);
        const double transpose = track.transpose;
        const double gain = track.gain;
        const double strum = track.strum;
        const double timeJitter = track.humanize.time, velocityJitter = track.humanize.velocity;
        // Seeded from the clip's name and the track's index, so the humanising is the same on
        // every load but differs between tracks. With a changing seed the recipe would differ from
        // run to run, and a kept rendering could not be found again.
        synth::Rng rng(synth::MixSeed(synth::HashName(clip.name), t + 1000));
        for (int r = 0; r < repeat; ++r) {
            for (const SequencedNote& note : line.notes) {
                // Each pass moves on by the line's whole length: for a line of 4 beats placed at
                // beat 8, the third pass (r = 2) begins at beat 16.
                const double beat = startBeat + r * line.lengthBeats + note.beat;
                LayerRecipe layer = instrument;
                // Bus 0 means no bus, hence the 1 added. All notes of the track are copies of one
                // instrument and so have the same filters, as sharing a bus demands.
                layer.bus = static_cast<int>(t) + 1;
                // Strum and jitter are in seconds and do not scale with the tempo. Beat 2 at a
                // tempo of 120 with a strum of 0.02 and a chordIndex of 2 starts at 1 + 0.04 =
                // 1.04 s, before jitter.
                const double when = beat * secondsPerBeat + strum * note.chordIndex + timeJitter * rng.Signed();
                // Jitter may push a note at beat 0 ahead of the clip; it then starts at 0.
                layer.start = static_cast<float>(std::max(0.0, when));
                layer.length = static_cast<float>(note.beats * secondsPerBeat * legato);
                const double hertz = MidiFrequency(note.midi + transpose);
                // Tested for each note, because only the transposed pitch shows whether it fits.
                // One note out of range refuses the whole clip.
                if (hertz < 20.0 || hertz >= sampleRate / 2.0) {
                    context.Error(fmt::format("a note at beat {} sounds at {:.0f} Hz, outside 20 Hz to {} Hz", beat,
                                              hertz, sampleRate / 2));
                    return false;
                }
                layer.frequency = static_cast<float>(hertz);
                // The random number is drawn even when the jitter is 0, as it is for the time
                // above. Each note thus uses two, and turning one kind of jitter off leaves the
                // pattern of the other as it was.
                const double velocity = std::clamp(note.velocity * (1.0 + velocityJitter * rng.Signed()), 0.0, 1.0);
                // Three levels multiply: an instrument gain of 0.5, a track gain of 2 and a
                // velocity of 0.8 give 0.8.
                layer.gain = static_cast<float>(layer.gain * gain * velocity);
                // Only the start is tested, jitter and strum included. A note that begins in time
                // may ring past the end, since a loop wraps its tail back into the start.
                if (loopLength && layer.start >= *loopLength) {
                    context.Error(fmt::format("a note at beat {} starts after the loop's end", beat));
                    return false;
                }
                layerSeconds += layer.length + layer.envelope.release;
                // Tested before each layer is added, so that a long line with many repeats stops
                // at the limit instead of being unrolled in full first. The listed layers, read
                // earlier, count as well.
                if (recipe.layers.size() >= static_cast<std::size_t>(kMaxLayers) || layerSeconds > kMaxLayerSeconds) {
                    context.Error("too many notes for one clip");
                    return false;
                }
                recipe.layers.push_back(layer);
            }
        }
    }
    return true;
}

const DefinitionFields<ReverbSpec> kReverb = DefinitionFields<ReverbSpec>()
                                                 .Number("mix", &ReverbSpec::mix, 0.0, 1.0)
                                                 .Number("size", &ReverbSpec::size, 0.0, 1.0)
                                                 .Number("damp", &ReverbSpec::damp, 0.0, 1.0);

// A clip's own fields; its sample rate, music and layers are read around the table.
const DefinitionFields<ClipRecipe, RecipeContext> kClip =
    DefinitionFields<ClipRecipe, RecipeContext>()
        .Skip("sampleRate")
        .Number("length", &ClipRecipe::length, 0.001, kMaxClipSeconds)
        .Custom("loop", [](ClipRecipe& r, const DataValue& v, RecipeContext& c) { return Flag(r.loop, v, c); })
        .Number("gain", &ClipRecipe::gain, 0.0, 16.0)
        .Number("peakDb", &ClipRecipe::peakDb, -60.0, 0.0)
        .Number("loudnessDb", &ClipRecipe::loudnessDb, -60.0, 0.0)
        .Custom("reverb",
                [](ClipRecipe& r, const DataValue& v, RecipeContext& c) {
                    ReverbSpec reverb;
                    // Set before the table is read, so that a written mix wins: {"size": 0.8} has
                    // a mix of 0.2, while {"mix": 0} stays dry. A clip without the field keeps the
                    // struct's mix of 0.
                    reverb.mix = 0.2f;  // asking for a reverb means hearing one
                    const bool ok = kReverb.Read(v, c, reverb);
                    r.reverb = reverb;
                    return ok;
                })
        .Custom("lowpass", BelowNyquist(&ClipRecipe::lowpass, 0.0))
        .Number("highpass", &ClipRecipe::highpass, 0.0, 1000.0)
        .Number("fadeIn", &ClipRecipe::fadeIn, 0.0, 10.0)
        .Number("fadeOut", &ClipRecipe::fadeOut, 0.0, 10.0)
        .Custom("seed", [](ClipRecipe& r, const DataValue& v, RecipeContext& c) { return Seed(r.seed, v, c); })
        .Skip("layers")
        .Skip("tempo")
        .Skip("beats")
        .Skip("instruments")
        .Skip("tracks");

// A number the object may give under key into out (left alone when it does not).
bool ReadOptionalNumber(const DataValue& object, std::string_view key, DataContext& context, double min, double max,
                        std::optional<float>& out) {
    const DataValue* value = object.Get(key);
    // True means that nothing was wrong, not that a number was found; callers look at out for
    // that.
    if (!value) return true;
    const DataContext::At at = context.Field(key);
    double number = 0.0;
    if (!ReadNumberIn(*value, context, min, max, number)) return false;
    out = static_cast<float>(number);
    return true;
}

// The object's sample rate into rate, when it gives one.
bool ReadSampleRate(const DataValue& object, DataContext& context, int& rate) {
    std::optional<float> given;
    if (!ReadOptionalNumber(object, "sampleRate", context, 8000, 96000, given)) return false;
    // A float holds whole numbers of this size exactly; a fraction is dropped.
    if (given) rate = static_cast<int>(*given);
    return true;
}

// context reads at the file's sample rate; nothing when the recipe was refused (the context
// holds why).
std::optional<ClipRecipe> ReadClip(const std::string& name, const DataValue& object, const Instruments& shared,
                                   RecipeContext& context) {
    ClipRecipe recipe;
    recipe.name = name;
    if (!object.IsObject()) {
        context.Error("must be an object {...}, not " + Shown(object));
        return std::nullopt;
    }
    // Comes before the table and the layers, whose frequency limits depend on it: a clip at 8000
    // Hz must keep its pitches below 4000, even if the file's rate would allow more.
    if (!ReadSampleRate(object, context, context.sampleRate)) return std::nullopt;
    recipe.sampleRate = context.sampleRate;
    if (!kClip.Read(object, context, recipe)) return std::nullopt;
    ClipContext clip{name, shared};
    if (const DataValue* instruments = object.Get("instruments")) {
        const DataContext::At at = context.Field("instruments");
        if (!AddInstruments(*instruments, context, clip.instruments)) return std::nullopt;
    }
    const auto refuse = [&context](std::string_view field, const std::string& message) {
        const DataContext::At at = context.Field(field);
        context.Error(message);
        return std::nullopt;
    };
    std::optional<float> tempo, beats;
    // Read outside the table because the recipe has no such members: beats turn into its length,
    // and the tempo is handed to the tracks.
    if (!ReadOptionalNumber(object, "tempo", context, 20.0, 400.0, tempo) ||
        !ReadOptionalNumber(object, "beats", context, 0.001, 10000.0, beats))
        return std::nullopt;
    if (beats) {
        if (!tempo) return refuse("beats", "needs a tempo to become seconds");
        if (recipe.length) return refuse("beats", "give either a length in seconds or beats, not both");
        // 32 beats at a tempo of 120 last 32 * 60 / 120 = 16 s. Both numbers can be in range and
        // still give too long a clip, up to 30000 s for 10000 beats at 20, so the result is
        // checked as well.
        const float seconds = *beats * 60.0f / *tempo;
        if (seconds > kMaxClipSeconds)
            return refuse("beats", fmt::format("the clip would last over {} s", kMaxClipSeconds));
        recipe.length = seconds;
    }
    // Must follow the conversion of beats, which may have supplied the length.
    if (recipe.loop && !recipe.length) return refuse("loop", "a loop needs a length (or a tempo and beats)");
    // Each of the two sets the final level of the mix, so together they would contradict each
    // other.
    if (recipe.peakDb && recipe.loudnessDb) return refuse("loudnessDb", "give either peakDb or loudnessDb, not both");

    double layerSeconds = 0.0;  // of every layer, the tracks' notes too: see kMaxLayerSeconds
    if (const DataValue* layers = object.Get("layers")) {
        const DataContext::At at = context.Field("layers");
        if (!layers->IsArray()) {
            context.Error("must be a list of layers");
            return std::nullopt;
        }
        // Checked before the first layer is read, so that an oversized list costs no further work.
        if (layers->AsArray().size() > static_cast<std::size_t>(kMaxLayers)) {
            context.Error("too many layers for one clip");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < layers->AsArray().size(); ++i) {
            const DataContext::At item = context.Item(i);
            const std::optional<DataValue> resolved =
                clip.instruments.Resolve(layers->AsArray()[i], context, kUnknownInstrument);
            // When the instrument could not be resolved the mistake is already in the context, so
            // the empty result is simply passed on.
            std::optional<LayerRecipe> layer = resolved ? ReadLayer(*resolved, context) : std::nullopt;
            if (!layer) return std::nullopt;
            layerSeconds += layer->length + layer->envelope.release;
            recipe.layers.push_back(std::move(*layer));
        }
    }
    // Can wait until all layers are read, since their number is already bounded. It catches long
    // ones: 20000 layers of 1 s, each with a release of 0.05 s, add up to 21000 s.
    if (layerSeconds > kMaxLayerSeconds) return refuse("layers", "too much sound for one clip");
    if (const DataValue* tracks = object.Get("tracks")) {
        if (!tempo) return refuse("tracks", "music needs a tempo (beats a minute)");
        const DataContext::At at = context.Field("tracks");
        // Only a loop limits where notes may start. In a one-shot with a fixed length, a note
        // beyond the end is not refused.
        if (!ReadTracks(*tracks, context, *tempo, recipe.loop ? recipe.length : std::nullopt, clip, recipe,
                        layerSeconds))
            return std::nullopt;
    }
    // Also reached with an empty list of layers, or with tracks that hold no notes.
    if (recipe.layers.empty()) {
        context.Error("has no layers and no tracks: it would be silence");
        return std::nullopt;
    }
    // Refuses the recipe as well when a mistake was reported but the reader concerned carried on.
    if (context.Failed()) return std::nullopt;
    return recipe;
}

}  // namespace

namespace {

// Instruments shared by every recipe file of a folder, from its instruments.json.
constexpr std::string_view kSharedInstrumentsFile = "instruments.json";

// The keys a recipe file holds, each read on its own; the tables only refuse other keys.
struct FileKeys {};
const DefinitionFields<FileKeys> kRecipeFileKeys =
    DefinitionFields<FileKeys>().Skip("sampleRate").Skip("instruments").Skip("clips");
const DefinitionFields<FileKeys> kSharedInstrumentsFileKeys = DefinitionFields<FileKeys>().Skip("instruments");

ClipRecipeFile ParseFile(std::string_view text, std::string_view fileName, const Instruments& base) {
    ClipRecipeFile file;
    DataValue root;
    std::string parseError;
    if (!ParseDataValue(text, fileName, root, parseError)) {
        Log::ErrorF("audio: {}", parseError);
        // Marks a file refused as a whole, as opposed to one that merely holds bad recipes.
        file.readable = false;
        return file;
    }
    Instruments shared = base;
    // The rate of clips that give none. The file's own field may replace it for all of them, a
    // clip's field only for itself.
    int sampleRate = 22050;
    {
        RecipeContext context(sampleRate);
        FileKeys keys;
        // A lambda, so that any mistake can leave early and still reach the one place below that
        // logs it.
        const bool ok = [&] {
            if (!kRecipeFileKeys.Read(root, context, keys) || !ReadSampleRate(root, context, sampleRate)) return false;
            if (const DataValue* instruments = root.Get("instruments")) {
                const DataContext::At at = context.Field("instruments");
                if (!AddInstruments(*instruments, context, shared)) return false;
            }
            const DataContext::At at = context.Field("clips");
            const DataValue* clips = root.Get("clips");
            if (!clips)
                context.Error("is missing: the file has no clips");
            else if (!clips->IsObject())
                context.Error("must be an object {...}, not " + Shown(*clips));
            // True only if clips is there and is an object; the loop after this block relies on
            // that and uses it without asking again.
            return !context.Failed();
        }();
        if (!ok) {
            Log::ErrorF("audio: {}: {}", fileName, context.FirstError());
            file.readable = false;
            return file;
        }
    }
    // By name; a name given twice in one file: the later one.
    std::map<std::string, const DataValue*, std::less<>> clips;
    // The pointers lead into root, which must outlive the map. As the map is sorted, recipes come
    // out by name and not in the order written.
    for (const auto& [name, clip] : root.Get("clips")->AsObject()) clips[name] = &clip;
    for (const auto& [name, clip] : clips) {
        // A context for each clip, so that neither a mistake nor a sample rate carries over to the
        // next one.
        RecipeContext context(sampleRate);
        if (std::optional<ClipRecipe> recipe = ReadClip(name, *clip, shared, context)) {
            file.recipes.push_back(std::move(*recipe));
        } else {
            Log::ErrorF("audio: {}: recipe \"{}\": {}", fileName, name, context.FirstError());
            ++file.failed;
        }
    }
    return file;
}

// The folder's shared instruments; a bad file is reported and shares nothing.
Instruments ReadSharedInstruments(const std::string& path, ClipLoadResult& result) {
    Instruments instruments = NoInstruments();
    const FileRead file = ReadFileLimited(path, kMaxClipRecipeFileBytes);
    // The file is optional, so its absence is neither logged nor counted as a failure.
    if (file.status == FileRead::Status::Missing) return instruments;
    if (!file.Ok()) {
        Log::ErrorF("audio: cannot read {}: {}", path, file.problem);
        ++result.failed;
        return instruments;
    }
    DataValue root;
    std::string parseError;
    if (!ParseDataValue(file.content, path, root, parseError)) {
        Log::ErrorF("audio: {}", parseError);
        ++result.failed;
        return instruments;
    }
    // The rate has no effect here, since instruments are stored without reading their frequencies;
    // each clip checks them at its own rate.
    RecipeContext context(22050);
    FileKeys keys;
    if (kSharedInstrumentsFileKeys.Read(root, context, keys)) {
        if (const DataValue* list = root.Get("instruments")) {
            const DataContext::At at = context.Field("instruments");
            // The result can be ignored: a mistake shows in Failed() below, where the instruments
            // added so far are dropped too.
            AddInstruments(*list, context, instruments);
        }
    }
    if (context.Failed()) {
        Log::ErrorF("audio: {}: {}", path, context.FirstError());
        ++result.failed;
        return NoInstruments();
    }
    return instruments;
}

}  // namespace

// Starts without shared instruments, so a recipe can use only those that the text itself defines,
// for the file or within the clip.
ClipRecipeFile ParseClipRecipes(std::string_view text, std::string_view fileName) {
    return ParseFile(text, fileName, NoInstruments());
}

namespace {

// Has the name, the rate and the number of samples that CachedClip expects of the rendered clip,
// so code that goes by a clip's length sees the same with or without sound.
AudioClip SilentClip(const ClipRecipe& recipe) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.sampleRate = recipe.sampleRate;
    clip.samples.assign(ClipFrames(recipe), 0);
    return clip;
}

// The clip from the cache when it holds this very recipe's; otherwise rendered, and kept.
AudioClip CachedClip(const ClipRecipe& recipe, const std::string& cacheFolder) {
    namespace fs = std::filesystem;
    const std::string prefix = recipe.name + "-";
    // The fingerprint is part of the name, so a changed recipe looks for a file that does not
    // exist yet and is rendered. For a clip named chime, a fingerprint of 255 gives
    // chime-00000000000000ff.wav.
    const std::string fileName = fmt::format("{}{:016x}.wav", prefix, RecipeFingerprint(recipe));
    const std::string path = PathJoin(cacheFolder, fileName);
    if (const std::optional<std::string> bytes = ReadTextFile(path)) {
        std::optional<AudioClip> clip = DecodeWav(*bytes, recipe.name);
        // A file may decode and still be wrong, cut short for example, so its shape is compared
        // with what the recipe calls for. If it differs, the clip is rendered and written to the
        // same path again.
        if (clip && clip->sampleRate == recipe.sampleRate && clip->channels == 1 &&
            clip->samples.size() == ClipFrames(recipe))
            return std::move(*clip);
        Log::InfoF("audio: the kept clip {} is damaged; making it again", path);
    }
    AudioClip clip = RenderClip(recipe);
    // When the folder cannot be made the clip is still returned, just not kept.
    if (CreateDirectories(cacheFolder)) {
        std::error_code error;
        for (fs::directory_iterator it(cacheFolder, error), end; !error && it != end; it.increment(error)) {
            // Files kept for earlier states of this recipe are removed. The 20 stands for 16
            // digits and ".wav": for chime such a name has 6 + 20 = 26 characters, while one of
            // chime-big has 30 and is left alone.
            const std::string other = it->path().filename().string();
            // NAME-<16 hex digits>.wav only, so that a clip whose name extends this one's keeps its files.
            if (other != fileName && other.size() == prefix.size() + 20 && other.rfind(prefix, 0) == 0 &&
                other.compare(other.size() - 4, 4, ".wav") == 0) {
                std::error_code ignored;  // a stale file left behind costs only disk space
                fs::remove(it->path(), ignored);
            }
        }
        // The outcome is not looked at: without the file, the clip is rendered again next time.
        WriteWavFile(path, clip, Durability::Cache);
    }
    return clip;
}

}  // namespace

ClipLoadResult LoadClipRecipes(const std::string& folder, ClipLibrary& library, const ClipLoadOptions& options) {
    ClipLoadResult result;
    std::vector<std::string> files;
    std::error_code error;
    namespace fs = std::filesystem;
    // A missing folder is no failure: the result is returned with nothing loaded and nothing
    // failed.
    if (!fs::is_directory(folder, error)) {
        Log::InfoF("audio: no sound recipes at {}: the game plays without sounds", folder);
        return result;
    }
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path().string());
    // Files found before the listing broke off are still loaded.
    if (error) Log::ErrorF("audio: cannot list the sound recipes in {}: {}", folder, error.message());
    // Directories are listed in no fixed order. Sorting settles which file wins when two define
    // the same clip: a.json comes before b.json on every machine.
    std::sort(files.begin(), files.end());
    const std::string sharedPath = (fs::path(folder) / kSharedInstrumentsFile).string();
    const Instruments shared = ReadSharedInstruments(sharedPath, result);

    std::map<std::string, std::string, std::less<>> defined;  // clip name -> file
    for (const std::string& path : files) {
        // Already read above. Both paths are normalised, so that different spellings of the folder
        // compare equal. Only the file directly in the folder is meant; one of that name in a
        // subfolder is read as recipes.
        if (fs::path(path).lexically_normal() == fs::path(sharedPath).lexically_normal()) continue;
        const FileRead read = ReadFileLimited(path, kMaxClipRecipeFileBytes);
        if (!read.Ok()) {
            Log::ErrorF("audio: cannot read {}: {}", path, read.problem);
            ++result.failed;
            continue;
        }
        ClipRecipeFile file = ParseFile(read.content, path, shared);
        // A file refused as a whole counts as one failure, as its recipes were never tried.
        result.failed += file.failed + (file.readable ? 0 : 1);
        for (const ClipRecipe& recipe : file.recipes) {
            // A name may be used once in the whole folder; emplace keeps the first entry, whose
            // file the message names. Without this test library.Add would let the later clip
            // replace the earlier one. Clips that were in the library before this call are not
            // looked at and are replaced.
            const auto [where, added] = defined.emplace(recipe.name, path);
            if (!added) {
                Log::ErrorF("audio: {}: recipe \"{}\": already made by {}; this one is left out", path, recipe.name,
                            where->second);
                ++result.failed;
                continue;
            }
            // Silence goes first, so with that option set nothing is rendered and the cache folder
            // is neither read nor written.
            AudioClip clip = options.silent                ? SilentClip(recipe)
                             : options.cacheFolder.empty() ? RenderClip(recipe)
                                                           : CachedClip(recipe, options.cacheFolder);
            library.Add(std::make_shared<const AudioClip>(std::move(clip)));
            ++result.loaded;
        }
    }
    Log::InfoF("audio: {} clips made from the recipes in {}", result.loaded, folder);
    return result;
}

}  // namespace engine
