#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRecipe.h"

namespace engine {
namespace {

constexpr int kRate = 22050;

ClipRecipe OneLayer(LayerRecipe layer, std::string name = "Test") {
    ClipRecipe recipe;
    recipe.name = std::move(name);
    recipe.sampleRate = kRate;
    recipe.layers.push_back(std::move(layer));
    return recipe;
}

LayerRecipe Sounding(Voice voice, float frequency = 440.0f, float length = 0.5f) {
    LayerRecipe layer;
    layer.voice = voice;
    layer.frequency = frequency;
    layer.length = length;
    if (voice == Voice::Partials) layer.partials = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.5f, 0.5f}};
    return layer;
}

int Peak(const AudioClip& clip) {
    int peak = 0;
    for (const std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Power of the signal at one frequency (Goertzel), over [from, from + count).
double PowerAt(const AudioClip& clip, double frequency, std::size_t from, std::size_t count) {
    const double w = 2.0 * 3.14159265358979 * frequency / clip.sampleRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = from; i < from + count && i < clip.samples.size(); ++i) {
        const double s = clip.samples[i] / 32768.0 + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// The frequency, in 5-cent steps within half a semitone of `near`, where the clip is strongest.
double StrongestNear(const AudioClip& clip, double near) {
    double best = near, bestPower = -1.0;
    for (int cents = -50; cents <= 50; cents += 5) {
        const double f = near * std::exp2(cents / 1200.0);
        const double power = PowerAt(clip, f, clip.samples.size() / 10, clip.samples.size() / 2);
        if (power > bestPower) bestPower = power, best = f;
    }
    return best;
}

double Cents(double f, double reference) { return 1200.0 * std::log2(f / reference); }

}  // namespace

TEST(Synth, SameRecipeSameSamplesAndTheSeedMatters) {
    ClipRecipe recipe;
    recipe.name = "Mix";
    recipe.sampleRate = kRate;
    recipe.reverb.mix = 0.3f;
    for (const Voice voice :
         {Voice::Osc, Voice::Piano, Voice::Pluck, Voice::Flute, Voice::Partials, Voice::Bubbles, Voice::Grains})
        recipe.layers.push_back(Sounding(voice));
    recipe.layers[0].wave = Wave::Pink;
    recipe.layers[0].roughness = {30.0f, 0.5f};

    const AudioClip first = RenderClip(recipe);
    EXPECT_EQ(RenderClip(recipe).samples, first.samples);
    EXPECT_GT(Peak(first), 1000);

    recipe.seed = 1234;  // noise, plucks, bubbles and grains draw other random numbers
    EXPECT_NE(RenderClip(recipe).samples, first.samples);
}

TEST(Synth, OneShotsStartAndEndAtSilenceWhateverTheirLayersDo) {
    // Layers that would jump at both edges: a square wave and noise held past the clip's
    // end, with no attack or release of their own.
    for (const Wave wave : {Wave::Square, Wave::Saw, Wave::Noise, Wave::Brown}) {
        LayerRecipe layer = Sounding(Voice::Osc, 220.0f, 2.0f);
        layer.wave = wave;
        layer.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
        ClipRecipe recipe = OneLayer(layer);
        recipe.length = 1.0f;
        const AudioClip clip = RenderClip(recipe);
        ASSERT_EQ(clip.samples.size(), static_cast<std::size_t>(kRate));
        SCOPED_TRACE(static_cast<int>(wave));
        EXPECT_GT(Peak(clip), 5000);
        EXPECT_EQ(clip.samples.front(), 0);
        EXPECT_EQ(clip.samples.back(), 0);
        // and the fades are gentle: no step in the first and last few samples
        for (int i = 1; i < 4; ++i) {
            EXPECT_LT(std::abs(clip.samples[static_cast<std::size_t>(i)]), 600);
            EXPECT_LT(std::abs(clip.samples[clip.samples.size() - 1 - static_cast<std::size_t>(i)]), 600);
        }
    }
}

TEST(Synth, PitchedVoicesSoundTheirNote) {
    struct Case {
        Voice voice;
        float frequency;
    };
    for (const Case& c : {Case{Voice::Piano, 261.63f}, Case{Voice::Piano, 493.88f}, Case{Voice::Pluck, 440.0f},
                          Case{Voice::Pluck, 146.83f}, Case{Voice::Flute, 659.26f}, Case{Voice::Osc, 1000.0f}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.voice) << " at " << c.frequency << " Hz");
        const AudioClip clip = RenderClip(OneLayer(Sounding(c.voice, c.frequency, 1.0f)));
        EXPECT_NEAR(Cents(StrongestNear(clip, c.frequency), c.frequency), 0.0, 6.0);
        // and clearly more there than a semitone away, where the neighbouring key would be
        const std::size_t from = clip.samples.size() / 10, count = clip.samples.size() / 2;
        EXPECT_GT(PowerAt(clip, c.frequency, from, count), 10.0 * PowerAt(clip, c.frequency * 1.0595, from, count));
    }
}

TEST(Synth, LoopsWrapTheirTailIntoTheStartWithoutASeam) {
    // A note that starts just before the loop's end rings on into its start.
    LayerRecipe layer = Sounding(Voice::Osc, 441.0f, 0.4f);
    layer.start = 0.8f;
    ClipRecipe recipe = OneLayer(layer);
    recipe.length = 1.0f;
    recipe.loop = true;
    recipe.reverb.mix = 0.3f;
    const AudioClip clip = RenderClip(recipe);
    ASSERT_EQ(clip.samples.size(), static_cast<std::size_t>(kRate));
    // The wrapped part is there...
    EXPECT_GT(std::abs(clip.samples[kRate / 10]), 0);
    int largestStep = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
    // ...and going from the last sample back to the first is an ordinary step of the wave.
    const int seam = std::abs(clip.samples.front() - clip.samples.back());
    EXPECT_LE(seam, largestStep);
    EXPECT_GT(std::abs(clip.samples.back()), 100);  // the seam is not hidden by silence
}

TEST(Synth, LevelsAreSetByPeakOrLoudnessAndNeverClip) {
    LayerRecipe layer = Sounding(Voice::Osc, 300.0f, 0.5f);
    layer.gain = 16.0f;  // far over full scale
    ClipRecipe recipe = OneLayer(layer);
    EXPECT_LE(Peak(RenderClip(recipe)), 29205);  // -1 dBFS

    recipe.peakDb = -6.0f;
    EXPECT_NEAR(Peak(RenderClip(recipe)), 32767 * 0.501, 40);

    recipe.peakDb.reset();
    recipe.loudnessDb = -20.0f;  // a sine's RMS is its peak / sqrt(2)
    EXPECT_NEAR(Peak(RenderClip(recipe)), 32767 * 0.1 * std::sqrt(2.0), 60);
}

TEST(Synth, ATrackFilteredOnItsBusSoundsLikeEachNoteFilteredAlone) {
    ClipRecipe separate;
    separate.name = "Bus";
    separate.sampleRate = kRate;
    for (int i = 0; i < 4; ++i) {
        LayerRecipe note = Sounding(Voice::Pluck, 220.0f * static_cast<float>(i + 1), 0.3f);
        note.start = 0.2f * static_cast<float>(i);
        FilterSpec lowpass, peak;
        lowpass.cutoff = 1500.0f;
        peak.type = FilterSpec::Type::Peak;
        peak.cutoff = 700.0f;
        peak.q = 1.0f;
        peak.gainDb = 6.0f;
        note.filters = {lowpass, peak};
        separate.layers.push_back(note);
    }
    ClipRecipe bussed = separate;
    for (LayerRecipe& layer : bussed.layers) layer.bus = 1;

    const AudioClip a = RenderClip(separate), b = RenderClip(bussed);
    ASSERT_EQ(a.samples.size(), b.samples.size());
    int largestDifference = 0;
    for (std::size_t i = 0; i < a.samples.size(); ++i)
        largestDifference = std::max(largestDifference, std::abs(a.samples[i] - b.samples[i]));
    EXPECT_GT(Peak(a), 3000);
    EXPECT_LE(largestDifference, 40);  // rounding, and the fade at the end of each note's own buffer
}

TEST(Synth, FingerprintFollowsEveryChangeToTheRecipe) {
    ClipRecipe recipe = OneLayer(Sounding(Voice::Piano, 261.63f));
    const std::uint64_t base = RecipeFingerprint(recipe);
    EXPECT_EQ(RecipeFingerprint(recipe), base);
    ClipRecipe other = recipe;
    other.layers[0].hammer = 0.6f;
    EXPECT_NE(RecipeFingerprint(other), base);
    other = recipe;
    other.layers[0].filters.push_back(FilterSpec{});
    EXPECT_NE(RecipeFingerprint(other), base);
    other = recipe;
    other.name = "Other";
    EXPECT_NE(RecipeFingerprint(other), base);
}

}  // namespace engine
