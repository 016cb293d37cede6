#include "engine/audio/ClipRecipeLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NoteSequence.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthDsp.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown inside one recipe's reading, caught at the recipe: what is wrong and where.
struct RecipeError {
    std::string message;
};

constexpr int kMaxLayers = 20000;
constexpr double kMaxLayerSeconds = 20000.0;  // summed over a clip: bounds the work of one recipe

std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

[[noreturn]] void Fail(const std::string& path, std::string_view message) {
    throw RecipeError{path.empty() ? std::string(message) : fmt::format("{}: {}", path, message)};
}

std::string Shown(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

void RequireObject(const json& value, const std::string& path) {
    if (!value.is_object()) Fail(path, fmt::format("must be an object {{...}}, not {}", Shown(value)));
}

void CheckKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> allowed) {
    RequireObject(object, path);
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string known;
            for (const std::string_view name : allowed) known += fmt::format("{}{}", known.empty() ? "" : ", ", name);
            Fail(Join(path, key), fmt::format("unknown field (known here: {})", known));
        }
    }
}

double NumberValue(const json& value, const std::string& path, double min, double max) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < min ||
        value.get<double>() > max)
        Fail(path, fmt::format("must be a number from {} to {}, not {}", min, max, Shown(value)));
    return value.get<double>();
}

float Number(const json& object, std::string_view key, const std::string& path, float fallback, double min,
             double max) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    return static_cast<float>(NumberValue(*found, Join(path, key), min, max));
}

std::optional<float> OptionalNumber(const json& object, std::string_view key, const std::string& path, double min,
                                    double max) {
    if (!object.contains(key)) return std::nullopt;
    return Number(object, key, path, 0.0f, min, max);
}

bool Bool(const json& object, std::string_view key, const std::string& path, bool fallback) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_boolean()) Fail(Join(path, key), fmt::format("must be true or false, not {}", Shown(*found)));
    return found->get<bool>();
}

std::uint64_t Seed(const json& object, const std::string& path) {
    const auto found = object.find("seed");
    if (found == object.end()) return 0;
    if (!found->is_number_integer() || found->get<long long>() < 0)
        Fail(Join(path, "seed"), fmt::format("must be a whole number of 0 or more, not {}", Shown(*found)));
    return found->get<std::uint64_t>();
}

// A pitch ("C4", "F#5") or a number of hertz, below the Nyquist frequency.
float Frequency(const json& value, const std::string& path, int sampleRate) {
    std::optional<double> hertz;
    if (value.is_string()) hertz = FrequencyOf(value.get<std::string>());
    else if (value.is_number()) hertz = value.get<double>();
    const double nyquist = sampleRate / 2.0;
    if (!hertz || !std::isfinite(*hertz) || *hertz < 1.0 || *hertz >= nyquist)
        Fail(path, fmt::format("must be a pitch such as \"A4\" or a number of hertz from 1 to {}, not {}", nyquist,
                               Shown(value)));
    return static_cast<float>(*hertz);
}

template <typename Enum>
Enum Choice(const json& object, std::string_view key, const std::string& path, Enum fallback,
            std::initializer_list<std::pair<std::string_view, Enum>> choices) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (found->is_string())
        for (const auto& [name, value] : choices)
            if (found->get<std::string>() == name) return value;
    std::string names;
    for (const auto& [name, value] : choices) names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    Fail(Join(path, key), fmt::format("must be one of {}, not {}", names, Shown(*found)));
}

Wobble ReadWobble(const json& object, const std::string& path, double maxDepth) {
    CheckKeys(object, path, {"rate", "depth"});
    Wobble wobble;
    wobble.rate = Number(object, "rate", path, 0.0f, 0.0, 1000.0);
    wobble.depth = Number(object, "depth", path, 0.0f, 0.0, maxDepth);
    return wobble;
}

FilterSpec ReadFilter(const json& object, const std::string& path, int sampleRate) {
    CheckKeys(object, path, {"type", "cutoff", "q", "gainDb", "to", "time", "wander"});
    FilterSpec filter;
    filter.type = Choice(object, "type", path, FilterSpec::Type::Lowpass,
                         {{"lowpass", FilterSpec::Type::Lowpass},
                          {"highpass", FilterSpec::Type::Highpass},
                          {"bandpass", FilterSpec::Type::Bandpass},
                          {"peak", FilterSpec::Type::Peak}});
    if (!object.contains("cutoff")) Fail(Join(path, "cutoff"), "is missing: every filter needs a cutoff in hertz");
    filter.cutoff = Frequency(object["cutoff"], Join(path, "cutoff"), sampleRate);
    filter.q = Number(object, "q", path, filter.q, 0.05, 50.0);
    filter.gainDb = Number(object, "gainDb", path, 0.0f, -48.0, 48.0);
    if (object.contains("to")) filter.cutoffEnd = Frequency(object["to"], Join(path, "to"), sampleRate);
    filter.sweepTime = Number(object, "time", path, 0.0f, 0.0, kMaxClipSeconds);
    if (object.contains("wander")) filter.wander = ReadWobble(object["wander"], Join(path, "wander"), 8.0);
    return filter;
}

Envelope DefaultEnvelope(Voice voice) {
    switch (voice) {
        case Voice::Piano: return {0.0015f, 0.0f, 1.0f, 0.25f};
        case Voice::Pluck: return {0.001f, 0.0f, 1.0f, 0.2f};
        case Voice::Flute: return {0.09f, 0.0f, 1.0f, 0.2f};
        case Voice::Partials: return {0.001f, 0.0f, 1.0f, 0.1f};
        case Voice::Bubbles:
        case Voice::Grains: return {0.01f, 0.0f, 1.0f, 0.05f};
        case Voice::Osc: break;
    }
    return {};
}

struct Instruments {
    std::map<std::string, json, std::less<>> byName;
};

// The layer with its template (and the template's own templates) filled in beneath it.
json Resolve(const json& layer, const std::string& path, const Instruments& instruments, int depth = 0) {
    RequireObject(layer, path);
    const auto named = layer.find("instrument");
    if (named == layer.end()) return layer;
    if (!named->is_string()) Fail(Join(path, "instrument"), fmt::format("must be a name, not {}", Shown(*named)));
    const auto found = instruments.byName.find(named->get<std::string>());
    if (found == instruments.byName.end())
        Fail(Join(path, "instrument"),
             fmt::format("\"{}\" is not an instrument of this file or clip", named->get<std::string>()));
    if (depth > 8) Fail(Join(path, "instrument"), "instruments build on each other in a circle");
    json merged = Resolve(found->second, fmt::format("instruments.{}", found->first), instruments, depth + 1);
    json own = layer;
    own.erase("instrument");
    merged.erase("instrument");
    merged.merge_patch(own);
    return merged;
}

LayerRecipe ReadLayer(const json& object, const std::string& path, int sampleRate, bool needsPitch = true) {
    CheckKeys(object, path,
              {"voice", "instrument", "note", "start", "length", "gain", "envelope", "filter", "roughness", "wave",
               "sweep", "vibrato", "brightness", "decay", "hammer", "inharmonicity", "detune", "position", "breath",
               "scoop", "partials", "strike", "rate", "eventLength", "low", "high", "chirp", "drift", "color", "seed",
               "legato"});
    LayerRecipe layer;
    layer.voice = Choice(object, "voice", path, Voice::Osc,
                         {{"osc", Voice::Osc},
                          {"piano", Voice::Piano},
                          {"pluck", Voice::Pluck},
                          {"flute", Voice::Flute},
                          {"partials", Voice::Partials},
                          {"bubbles", Voice::Bubbles},
                          {"grains", Voice::Grains}});
    layer.wave = Choice(object, "wave", path, Wave::Sine,
                        {{"sine", Wave::Sine},
                         {"triangle", Wave::Triangle},
                         {"square", Wave::Square},
                         {"saw", Wave::Saw},
                         {"noise", Wave::Noise},
                         {"pink", Wave::Pink},
                         {"brown", Wave::Brown}});
    layer.grainColor = Choice(object, "color", path, Wave::Noise,
                              {{"noise", Wave::Noise}, {"pink", Wave::Pink}, {"brown", Wave::Brown}});
    layer.start = Number(object, "start", path, 0.0f, 0.0, kMaxClipSeconds);
    layer.length = Number(object, "length", path, layer.length, 0.0, kMaxClipSeconds);
    layer.gain = Number(object, "gain", path, 1.0f, 0.0, 16.0);

    const bool noiseOsc = layer.voice == Voice::Osc &&
                          (layer.wave == Wave::Noise || layer.wave == Wave::Pink || layer.wave == Wave::Brown);
    const bool pitched = layer.voice != Voice::Bubbles && layer.voice != Voice::Grains && !noiseOsc;
    if (object.contains("note")) layer.frequency = Frequency(object["note"], Join(path, "note"), sampleRate);
    else if (pitched && needsPitch) Fail(Join(path, "note"), "is missing: this voice needs a pitch or a frequency");
    if (layer.voice == Voice::Pluck && layer.frequency < 20.0f)
        Fail(Join(path, "note"), "a plucked string must sound at 20 Hz or more");

    layer.envelope = DefaultEnvelope(layer.voice);
    if (object.contains("envelope")) {
        const std::string at = Join(path, "envelope");
        const json& e = object["envelope"];
        CheckKeys(e, at, {"attack", "decay", "sustain", "release"});
        layer.envelope.attack = Number(e, "attack", at, layer.envelope.attack, 0.0, 60.0);
        layer.envelope.decay = Number(e, "decay", at, layer.envelope.decay, 0.0, 60.0);
        layer.envelope.sustain = Number(e, "sustain", at, layer.envelope.sustain, 0.0, 1.0);
        layer.envelope.release = Number(e, "release", at, layer.envelope.release, 0.0, 60.0);
    }
    if (object.contains("filter")) {
        const std::string at = Join(path, "filter");
        const json& f = object["filter"];
        if (f.is_array()) {
            for (std::size_t i = 0; i < f.size(); ++i)
                layer.filters.push_back(ReadFilter(f[i], fmt::format("{}[{}]", at, i), sampleRate));
        } else {
            layer.filters.push_back(ReadFilter(f, at, sampleRate));
        }
    }
    if (object.contains("roughness")) layer.roughness = ReadWobble(object["roughness"], Join(path, "roughness"), 1.0);
    if (object.contains("sweep")) {
        const std::string at = Join(path, "sweep");
        const json& s = object["sweep"];
        CheckKeys(s, at, {"to", "time"});
        if (!s.contains("to")) Fail(Join(at, "to"), "is missing: the pitch or frequency the sweep ends at");
        layer.sweepTo = Frequency(s["to"], Join(at, "to"), sampleRate);
        layer.sweepTime = Number(s, "time", at, 0.0f, 0.0, kMaxClipSeconds);
    }
    if (object.contains("vibrato")) {
        const std::string at = Join(path, "vibrato");
        const json& v = object["vibrato"];
        CheckKeys(v, at, {"rate", "depth", "delay"});
        layer.vibratoRate = Number(v, "rate", at, 5.0f, 0.0, 50.0);
        layer.vibratoDepth = Number(v, "depth", at, 10.0f, 0.0, 1200.0);
        layer.vibratoDelay = Number(v, "delay", at, 0.0f, 0.0, 60.0);
    }
    layer.brightness = Number(object, "brightness", path, layer.brightness, 0.0, 1.0);
    layer.decay = Number(object, "decay", path, layer.decay, 0.01, 60.0);
    layer.hammer = Number(object, "hammer", path, layer.hammer, 0.0, 2.0);
    layer.inharmonicity = Number(object, "inharmonicity", path, layer.inharmonicity, 0.0, 0.05);
    layer.detune = Number(object, "detune", path, layer.detune, 0.0, 50.0);
    layer.position = Number(object, "position", path, layer.position, 0.0, 0.5);
    layer.breath = Number(object, "breath", path, layer.breath, 0.0, 2.0);
    layer.scoop = Number(object, "scoop", path, layer.scoop, 0.0, 1200.0);
    layer.strike = Number(object, "strike", path, layer.strike, 0.0, 2.0);
    if (object.contains("partials")) {
        const std::string at = Join(path, "partials");
        const json& list = object["partials"];
        if (!list.is_array() || list.empty())
            Fail(at, "must be a list of [ratio, amplitude, decay seconds] such as [[1, 1, 2], [2.76, 0.5, 1]]");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string item = fmt::format("{}[{}]", at, i);
            if (!list[i].is_array() || list[i].size() != 3) Fail(item, "must be [ratio, amplitude, decay seconds]");
            layer.partials.push_back({static_cast<float>(NumberValue(list[i][0], item + "[0]", 0.01, 100.0)),
                                      static_cast<float>(NumberValue(list[i][1], item + "[1]", 0.0, 16.0)),
                                      static_cast<float>(NumberValue(list[i][2], item + "[2]", 0.001, 60.0))});
        }
    } else if (layer.voice == Voice::Partials) {
        Fail(Join(path, "partials"), "is missing: the partials voice needs its list of partials");
    }
    const double nyquist = sampleRate / 2.0;
    layer.rate = Number(object, "rate", path, layer.rate, 0.0, 5000.0);
    layer.eventLength = Number(object, "eventLength", path, layer.eventLength, 0.0005, 2.0);
    layer.low = Number(object, "low", path, layer.low, 1.0, nyquist - 1.0);
    layer.high = Number(object, "high", path, layer.high, 1.0, nyquist - 1.0);
    if (layer.low > layer.high) Fail(Join(path, "low"), "must not be above high");
    layer.chirp = Number(object, "chirp", path, layer.chirp, -0.9, 10.0);
    layer.drift = Number(object, "drift", path, layer.drift, 0.1, 10.0);
    layer.seed = Seed(object, path);
    return layer;
}

struct ClipContext {
    std::string_view name;
    int sampleRate;
    Instruments instruments;
};

// The notes of the clip's tracks as layers.
void ReadTracks(const json& tracks, const std::string& path, double tempo, std::optional<float> loopLength,
                ClipContext& context, ClipRecipe& recipe) {
    if (!tracks.is_array()) Fail(path, "must be a list of tracks");
    const double secondsPerBeat = 60.0 / tempo;
    double layerSeconds = 0.0;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const std::string at = fmt::format("{}[{}]", path, t);
        const json& track = tracks[t];
        CheckKeys(track, at, {"instrument", "notes", "at", "repeat", "transpose", "gain", "strum", "humanize"});
        if (!track.contains("instrument")) Fail(Join(at, "instrument"), "is missing: which instrument plays the track");
        const json templateJson = Resolve(json{{"instrument", track["instrument"]}}, at, context.instruments);
        const LayerRecipe instrument = ReadLayer(templateJson, Join(at, "instrument"), context.sampleRate, false);
        const float legato = Number(templateJson, "legato", Join(at, "instrument"), 1.0f, 0.01, 16.0);

        std::string notesText;
        const auto notes = track.find("notes");
        if (notes == track.end()) Fail(Join(at, "notes"), "is missing: the notes the track plays");
        if (notes->is_string()) {
            notesText = notes->get<std::string>();
        } else if (notes->is_array() && std::all_of(notes->begin(), notes->end(), [](const json& v) {
                       return v.is_string();
                   })) {
            for (const json& line : *notes) notesText += line.get<std::string>() + " ";
        } else {
            Fail(Join(at, "notes"), "must be a line of notes, or a list of lines");
        }
        const NoteLine line = ParseNoteLine(notesText);
        if (!line.error.empty()) Fail(Join(at, "notes"), line.error);

        const double startBeat = Number(track, "at", at, 0.0f, 0.0, 100000.0);
        const auto repeat = static_cast<int>(Number(track, "repeat", at, 1.0f, 1.0, 1000.0));
        const double transpose = Number(track, "transpose", at, 0.0f, -48.0, 48.0);
        const double gain = Number(track, "gain", at, 1.0f, 0.0, 16.0);
        const double strum = Number(track, "strum", at, 0.0f, 0.0, 1.0);
        double timeJitter = 0.0, velocityJitter = 0.0;
        if (track.contains("humanize")) {
            const std::string h = Join(at, "humanize");
            CheckKeys(track["humanize"], h, {"time", "velocity"});
            timeJitter = Number(track["humanize"], "time", h, 0.0f, 0.0, 0.2);
            velocityJitter = Number(track["humanize"], "velocity", h, 0.0f, 0.0, 1.0);
        }
        synth::Rng rng(synth::MixSeed(synth::HashName(context.name), t + 1000));
        for (int r = 0; r < repeat; ++r) {
            for (const SequencedNote& note : line.notes) {
                const double beat = startBeat + r * line.lengthBeats + note.beat;
                LayerRecipe layer = instrument;
                layer.bus = static_cast<int>(t) + 1;
                const double when = beat * secondsPerBeat + strum * note.chordIndex + timeJitter * rng.Signed();
                layer.start = static_cast<float>(std::max(0.0, when));
                layer.length = static_cast<float>(note.beats * secondsPerBeat * legato);
                const double hertz = MidiFrequency(note.midi + transpose);
                if (hertz < 20.0 || hertz >= context.sampleRate / 2.0)
                    Fail(Join(at, "notes"), fmt::format("a note at beat {} sounds at {:.0f} Hz, outside 20 Hz to {} Hz",
                                                        beat, hertz, context.sampleRate / 2));
                layer.frequency = static_cast<float>(hertz);
                const double velocity = std::clamp(note.velocity * (1.0 + velocityJitter * rng.Signed()), 0.0, 1.0);
                layer.gain = static_cast<float>(layer.gain * gain * velocity);
                if (loopLength && layer.start >= *loopLength)
                    Fail(Join(at, "notes"), fmt::format("a note at beat {} starts after the loop's end", beat));
                layerSeconds += layer.length + layer.envelope.release;
                if (recipe.layers.size() >= static_cast<std::size_t>(kMaxLayers) || layerSeconds > kMaxLayerSeconds)
                    Fail(Join(at, "notes"), "too many notes for one clip");
                recipe.layers.push_back(layer);
            }
        }
    }
}

void AddInstruments(const json& object, const std::string& path, Instruments& instruments) {
    RequireObject(object, path);
    for (const auto& [name, layer] : object.items()) {
        RequireObject(layer, Join(path, name));
        instruments.byName[name] = layer;
    }
}

ClipRecipe ReadClip(const std::string& name, const json& object, int fileSampleRate, const Instruments& shared) {
    CheckKeys(object, "",
              {"sampleRate", "length", "loop", "gain", "peakDb", "loudnessDb", "reverb", "lowpass", "highpass", "fadeIn", "fadeOut",
               "seed", "layers", "tempo", "beats", "instruments", "tracks"});
    ClipRecipe recipe;
    recipe.name = name;
    recipe.sampleRate = static_cast<int>(Number(object, "sampleRate", "", static_cast<float>(fileSampleRate), 8000, 96000));
    ClipContext context{name, recipe.sampleRate, shared};
    if (object.contains("instruments")) AddInstruments(object["instruments"], "instruments", context.instruments);

    recipe.loop = Bool(object, "loop", "", false);
    recipe.length = OptionalNumber(object, "length", "", 0.001, kMaxClipSeconds);
    const std::optional<float> tempo = OptionalNumber(object, "tempo", "", 20.0, 400.0);
    const std::optional<float> beats = OptionalNumber(object, "beats", "", 0.001, 10000.0);
    if (beats) {
        if (!tempo) Fail("beats", "needs a tempo to become seconds");
        if (recipe.length) Fail("beats", "give either a length in seconds or beats, not both");
        const float seconds = *beats * 60.0f / *tempo;
        if (seconds > kMaxClipSeconds) Fail("beats", fmt::format("the clip would last over {} s", kMaxClipSeconds));
        recipe.length = seconds;
    }
    if (recipe.loop && !recipe.length) Fail("loop", "a loop needs a length (or a tempo and beats)");
    recipe.gain = Number(object, "gain", "", 1.0f, 0.0, 16.0);
    recipe.peakDb = OptionalNumber(object, "peakDb", "", -60.0, 0.0);
    recipe.loudnessDb = OptionalNumber(object, "loudnessDb", "", -60.0, 0.0);
    if (recipe.peakDb && recipe.loudnessDb) Fail("loudnessDb", "give either peakDb or loudnessDb, not both");
    if (object.contains("reverb")) {
        const json& r = object["reverb"];
        CheckKeys(r, "reverb", {"mix", "size", "damp"});
        recipe.reverb.mix = Number(r, "mix", "reverb", 0.2f, 0.0, 1.0);
        recipe.reverb.size = Number(r, "size", "reverb", 0.5f, 0.0, 1.0);
        recipe.reverb.damp = Number(r, "damp", "reverb", 0.5f, 0.0, 1.0);
    }
    const double nyquist = recipe.sampleRate / 2.0;
    recipe.lowpass = Number(object, "lowpass", "", 0.0f, 0.0, nyquist - 1.0);
    recipe.highpass = Number(object, "highpass", "", recipe.highpass, 0.0, 1000.0);
    recipe.fadeIn = Number(object, "fadeIn", "", recipe.fadeIn, 0.0, 10.0);
    recipe.fadeOut = Number(object, "fadeOut", "", recipe.fadeOut, 0.0, 10.0);
    recipe.seed = Seed(object, "");

    if (object.contains("layers")) {
        const json& layers = object["layers"];
        if (!layers.is_array()) Fail("layers", "must be a list of layers");
        if (layers.size() > static_cast<std::size_t>(kMaxLayers)) Fail("layers", "too many layers for one clip");
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const std::string at = fmt::format("layers[{}]", i);
            recipe.layers.push_back(ReadLayer(Resolve(layers[i], at, context.instruments), at, recipe.sampleRate));
        }
    }
    if (object.contains("tracks")) {
        if (!tempo) Fail("tracks", "music needs a tempo (beats a minute)");
        ReadTracks(object["tracks"], "tracks", *tempo, recipe.loop ? recipe.length : std::nullopt, context, recipe);
    }
    if (recipe.layers.empty()) Fail("", "has no layers and no tracks: it would be silence");
    double layerSeconds = 0.0;
    for (const LayerRecipe& layer : recipe.layers) layerSeconds += layer.length + layer.envelope.release;
    if (layerSeconds > kMaxLayerSeconds) Fail("layers", "too much sound for one clip");
    return recipe;
}

}  // namespace

namespace {

// Instruments shared by every recipe file of a folder, from its instruments.json.
constexpr std::string_view kSharedInstrumentsFile = "instruments.json";

ClipRecipeFile ParseFile(std::string_view text, std::string_view fileName, const Instruments& base) {
    ClipRecipeFile file;
    json root;
    std::string parseError;
    if (!ParseJson(text, fileName, root, &parseError)) {
        Log::ErrorF("audio: {}", parseError);
        file.readable = false;
        return file;
    }
    Instruments shared = base;
    int sampleRate = 22050;
    try {
        CheckKeys(root, "", {"sampleRate", "instruments", "clips"});
        sampleRate = static_cast<int>(Number(root, "sampleRate", "", 22050.0f, 8000, 96000));
        if (root.contains("instruments")) AddInstruments(root["instruments"], "instruments", shared);
        if (!root.contains("clips")) Fail("clips", "is missing: the file has no clips");
        RequireObject(root["clips"], "clips");
    } catch (const RecipeError& error) {
        Log::ErrorF("audio: {}: {}", fileName, error.message);
        file.readable = false;
        return file;
    }
    for (const auto& [name, clip] : root["clips"].items()) {
        try {
            file.recipes.push_back(ReadClip(name, clip, sampleRate, shared));
        } catch (const RecipeError& error) {
            Log::ErrorF("audio: {}: recipe \"{}\": {}", fileName, name, error.message);
            ++file.failed;
        }
    }
    return file;
}

// The folder's shared instruments; a bad file is reported and shares nothing.
Instruments ReadSharedInstruments(const std::string& path, ClipLoadResult& result) {
    Instruments instruments;
    const FileRead file = ReadFileLimited(path, kMaxClipRecipeFileBytes);
    if (file.status == FileRead::Status::Missing) return instruments;
    if (!file.Ok()) {
        Log::ErrorF("audio: cannot read {}: {}", path, file.problem);
        ++result.failed;
        return instruments;
    }
    json root;
    std::string parseError;
    if (!ParseJson(file.content, path, root, &parseError)) {
        Log::ErrorF("audio: {}", parseError);
        ++result.failed;
        return instruments;
    }
    try {
        CheckKeys(root, "", {"instruments"});
        if (root.contains("instruments")) AddInstruments(root["instruments"], "instruments", instruments);
    } catch (const RecipeError& error) {
        Log::ErrorF("audio: {}: {}", path, error.message);
        ++result.failed;
        return {};
    }
    return instruments;
}

}  // namespace

ClipRecipeFile ParseClipRecipes(std::string_view text, std::string_view fileName) {
    return ParseFile(text, fileName, Instruments{});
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
AudioClip CachedClip(const ClipRecipe& recipe, const std::string& cacheFolder) {
    namespace fs = std::filesystem;
    const std::string prefix = recipe.name + "-";
    const std::string fileName = fmt::format("{}{:016x}.wav", prefix, RecipeFingerprint(recipe));
    const std::string path = PathJoin(cacheFolder, fileName);
    if (const std::optional<std::string> bytes = ReadTextFile(path)) {
        std::optional<AudioClip> clip = DecodeWav(*bytes, recipe.name);
        if (clip && clip->sampleRate == recipe.sampleRate && clip->channels == 1 &&
            clip->samples.size() == ClipFrames(recipe))
            return std::move(*clip);
        Log::InfoF("audio: the kept clip {} is damaged; making it again", path);
    }
    AudioClip clip = RenderClip(recipe);
    if (CreateDirectories(cacheFolder)) {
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
    if (!fs::is_directory(folder, error)) {
        Log::InfoF("audio: no sound recipes at {}: the game plays without sounds", folder);
        return result;
    }
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path().string());
    if (error) Log::ErrorF("audio: cannot list the sound recipes in {}: {}", folder, error.message());
    std::sort(files.begin(), files.end());
    const std::string sharedPath = (fs::path(folder) / kSharedInstrumentsFile).string();
    const Instruments shared = ReadSharedInstruments(sharedPath, result);

    std::map<std::string, std::string, std::less<>> defined;  // clip name -> file
    for (const std::string& path : files) {
        if (fs::path(path).lexically_normal() == fs::path(sharedPath).lexically_normal()) continue;
        const FileRead read = ReadFileLimited(path, kMaxClipRecipeFileBytes);
        if (!read.Ok()) {
            Log::ErrorF("audio: cannot read {}: {}", path, read.problem);
            ++result.failed;
            continue;
        }
        ClipRecipeFile file = ParseFile(read.content, path, shared);
        result.failed += file.failed + (file.readable ? 0 : 1);
        for (const ClipRecipe& recipe : file.recipes) {
            const auto [where, added] = defined.emplace(recipe.name, path);
            if (!added) {
                Log::ErrorF("audio: {}: recipe \"{}\": already made by {}; this one is left out", path, recipe.name,
                            where->second);
                ++result.failed;
                continue;
            }
            AudioClip clip = options.silent                  ? SilentClip(recipe)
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
