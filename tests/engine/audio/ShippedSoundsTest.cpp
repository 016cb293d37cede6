// The game's own sounds, made from the recipes in content/audio: every one the game asks
// for exists, and none of them clicks, clips or drifts off zero.
//
// Set TATAMI_AUDIO_WAV_DIR to a folder to also get every clip there as a WAV file, for
// listening and for looking at with other tools (sox FILE -n stats, spectrogram).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipRecipeLoader.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Worked out on the path's text: the test's data folder need not exist.
const std::string kContentAudio =
    (std::filesystem::path(TATAMI_TEST_DATA_DIR) / "../../../../content/audio").lexically_normal().string();

// AudioManager.BGM and AudioManager.SE, as the game names them.
const char* const kMusic[] = {"Title", "Game", "Clear"};
const char* const kEffects[] = {
    "Button01",    "Button02",     "PouredHotWater", "DrawerOpen",  "DrawerClose",  "Exit",        "GameStart",
    "BackToTitle", "Button03",     "ShojiOpen",      "FusumaOpen",  "ShojiClose",   "FusumaClose", "DrawWithPencil",
    "DigUp",       "Monoire",      "BoxOpen",        "Button04",    "BookOpen",     "BookClose",   "JubakoOpen",
    "DangoOpen",   "PouredHotTea", "KeyOpen",        "OpenExitKey", "OpenShojiKey", "piano_C",     "piano_D",
    "piano_E",     "piano_F",      "piano_G",        "piano_A",     "piano_B",      "piano_highC"};

class ShippedSounds : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Logger logger;
        library_ = new ClipLibrary;
        const LogCapture log(logger);
        result_ = LoadClipRecipes(logger, kContentAudio, *library_);
        errors_ = new std::vector<std::string>(log.ErrorTexts());
        if (const char* dir = std::getenv("TATAMI_AUDIO_WAV_DIR"); dir && *dir) {
            CreateDirectories(logger, dir);
            for (const std::string& name : library_->Names())
                WriteWavFile(logger, PathJoin(dir, name + ".wav"), *library_->Find(name));
        }
    }
    static void TearDownTestSuite() {
        delete library_;
        delete errors_;
    }

    static ClipLibrary* library_;
    static ClipLoadResult result_;
    static std::vector<std::string>* errors_;
};

ClipLibrary* ShippedSounds::library_ = nullptr;
ClipLoadResult ShippedSounds::result_;
std::vector<std::string>* ShippedSounds::errors_ = nullptr;

int Peak(const AudioClip& clip) {
    int peak = 0;
    for (const std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

bool IsMusic(const std::string& name) {
    return std::find(std::begin(kMusic), std::end(kMusic), name) != std::end(kMusic);
}

}  // namespace

TEST_F(ShippedSounds, EveryTrackAndEffectOfTheGameIsMadeWithoutErrors) {
    EXPECT_TRUE(errors_->empty()) << (*errors_)[0];
    EXPECT_EQ(result_.failed, 0);
    std::vector<std::string> expected(std::begin(kMusic), std::end(kMusic));
    expected.insert(expected.end(), std::begin(kEffects), std::end(kEffects));
    ASSERT_EQ(expected.size(), 37u);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(library_->Names(), expected);  // and nothing the game does not know

    for (const char* name : kMusic) {
        const auto clip = library_->Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->LengthSeconds(), 30.0) << name;  // long enough to loop without wearing thin
    }
    const double game = library_->Find("Game")->LengthSeconds();
    EXPECT_GE(game, 60.0);
    EXPECT_LE(game, 90.0);
    for (const char* name : kEffects) EXPECT_LE(library_->Find(name)->LengthSeconds(), 5.0) << name;
}

TEST_F(ShippedSounds, NoneClipsOrIsSilentOrOffCentre) {
    ASSERT_EQ(library_->Names().size(), 37u);
    for (const std::string& name : library_->Names()) {
        SCOPED_TRACE(name);
        const AudioClip& clip = *library_->Find(name);
        ASSERT_EQ(clip.channels, 1);
        ASSERT_FALSE(clip.samples.empty());
        const int peak = Peak(clip);
        EXPECT_LE(peak, 29205);  // -1 dBFS
        EXPECT_GE(peak, 3000);   // -21 dBFS: something to hear
        double sum = 0.0;
        for (const std::int16_t s : clip.samples) sum += s;
        EXPECT_LT(std::fabs(sum / static_cast<double>(clip.samples.size())), 33.0);  // DC under 0.1 %
    }
}

TEST_F(ShippedSounds, EffectsStartAndEndInSilenceAndMusicLoopsWithoutASeam) {
    ASSERT_EQ(library_->Names().size(), 37u);
    for (const std::string& name : library_->Names()) {
        SCOPED_TRACE(name);
        const std::vector<std::int16_t>& s = library_->Find(name)->samples;
        if (!IsMusic(name)) {
            EXPECT_LE(std::abs(s.front()), 16);
            EXPECT_LE(std::abs(s.back()), 16);
            continue;
        }
        // Going round the loop is a step like any other of the music, not a click.
        int typicalStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) typicalStep = std::max(typicalStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), typicalStep / 4) << "largest step " << typicalStep;
    }
}

}  // namespace engine
