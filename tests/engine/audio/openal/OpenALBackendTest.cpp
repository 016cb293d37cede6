#include "engine/audio/openal/OpenALBackend.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

AudioClip Tone(std::string name, double frequency, double seconds, double amplitude = 0.5) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kRate;
    clip.samples.resize(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<std::int16_t>(std::lround(
            32767.0 * amplitude * std::sin(2.0 * 3.14159265358979 * frequency * static_cast<double>(i) / kRate)));
    return clip;
}

// RMS of the left channel.
double Rms(const std::vector<float>& stereo) {
    double sum = 0.0;
    for (std::size_t i = 0; i < stereo.size(); i += 2) sum += static_cast<double>(stereo[i]) * stereo[i];
    const std::size_t frames = stereo.size() / 2;
    return std::sqrt(sum / static_cast<double>(frames));
}

class OpenALLoopback : public testing::Test {
protected:
    Logger logger_;
    void SetUp() override {
        backend_ = OpenALBackend::OpenLoopback(logger_, kRate);
        ASSERT_TRUE(backend_);
    }
    // The level after OpenAL has settled on what was asked (it glides into new gains).
    double Level() {
        backend_->Render(2048);
        return Rms(backend_->Render(4096));
    }
    std::unique_ptr<OpenALBackend> backend_;
    const AudioClip effect_ = Tone("Effect", 880.0, 1.0);
    const AudioClip music_ = Tone("Music", 220.0, 0.5);
};

}  // namespace

TEST_F(OpenALLoopback, EffectAndMusicMixAtTheirVolumes) {
    EXPECT_LT(Level(), 1e-6);  // nothing playing

    backend_->PlayEffect(effect_, 1.0f);
    const double effect = Level();
    EXPECT_GT(effect, 0.1);  // a 0.5 sine, panned to the middle
    backend_->SetEffectsVolume(0.5f);
    EXPECT_NEAR(Level() / effect, 0.5, 0.03);
    backend_->SetEffectsVolume(1.0f);

    // The game's music volume, 0.25, beside an effect at full volume: the mix holds both.
    backend_->PlayMusic(music_, 0.25f, true);
    const double both = Level();
    const double musicAlone = 0.25 * effect;  // same amplitude, a quarter of the gain
    EXPECT_NEAR(both, std::sqrt(effect * effect + musicAlone * musicAlone), 0.03 * both);

    // Switching both off silences what is already playing.
    backend_->SetMusicVolume(0.0f);
    backend_->SetEffectsVolume(0.0f);
    EXPECT_LT(Level(), 1e-4);
    // and on again, the music goes on where it is (it loops past its half second)
    backend_->SetMusicVolume(0.25f);
    EXPECT_NEAR(Level(), musicAlone, 0.05 * musicAlone);
}

TEST_F(OpenALLoopback, EffectsOverlapAndMusicEndsUnlessItLoops) {
    backend_->PlayEffect(effect_, 0.5f);
    const double one = Level();
    // A second one-shot joins the first rather than cutting it off.
    backend_->PlayEffect(Tone("Other", 660.0, 1.0), 0.5f);
    EXPECT_NEAR(Level(), one * std::sqrt(2.0), 0.05 * one);

    backend_->Render(kRate);  // the effects end
    EXPECT_LT(Level(), 1e-6);

    backend_->PlayMusic(music_, 1.0f, false);
    EXPECT_GT(Level(), 0.1);
    backend_->Render(kRate / 2);  // past its end
    EXPECT_LT(Level(), 1e-6);

    backend_->PlayMusic(music_, 1.0f, true);
    backend_->Render(kRate * 2);
    EXPECT_GT(Level(), 0.1);
    backend_->StopMusic();
    EXPECT_LT(Level(), 1e-6);
}

TEST_F(OpenALLoopback, AReplacedClipOfTheSameNamePlaysItsNewSound) {
    backend_->PlayEffect(Tone("Chime", 440.0, 0.5, 0.5), 1.0f);
    const double first = Level();
    backend_->Render(kRate);
    backend_->PlayEffect(Tone("Chime", 440.0, 0.5, 0.125), 1.0f);
    EXPECT_NEAR(Level() / first, 0.25, 0.03);
}

TEST(OpenALBackend, NoDeviceMeansOneErrorLineAndNoBackend) {
    Logger logger;
    const LogCapture log(logger);
    EXPECT_EQ(OpenALBackend::Open(logger, "Tatami Escape's missing sound card"), nullptr);
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    EXPECT_NE(log.ErrorTexts()[0].find("no sound device could be opened"), std::string::npos) << log.ErrorTexts()[0];
    EXPECT_NE(log.ErrorTexts()[0].find("plays on without sound"), std::string::npos);
}

}  // namespace engine
