/*
 * Checks the two sound switches: the stored choice, the volumes they set, the button pictures and
 * the log. Loading the scene makes the switch read its settings, apply them and write them back;
 * taps on the canvas buttons then reach it through their onClick entries. Volumes are read from
 * the recording audio backend and stored values from a second reading of the settings file. Music
 * and effects have separate keys, BGM and SE, and one switch must leave the other alone.
 */
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Audio/AudioSwitch.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using Played = engine::NullAudioBackend::PlayedSound;

// A scene with the sound service and the two switch buttons, as the title and game scenes
// have them.
constexpr const char* kSwitchScene = R"({ "scene": "SwitchFixture", "objects": [
    { "name": "AudioManager", "components": [ { "type": "AudioManager",
        "audioSourceBGM": "BGMSource#AudioSource", "audioSourceSE": "SESource#AudioSource",
        "bgmList": ["Title", "Game", "Clear"], "seList": ["Button01", "Button02"] } ] },
    { "name": "BGMSource", "components": [ { "type": "AudioSource", "loop": true } ] },
    { "name": "SESource", "components": [ { "type": "AudioSource" } ] },
    { "name": "AudioSwitch", "components": [ { "type": "AudioSwitch",
        "buttonBGM": "Canvas/ButtonBGM#Image", "buttonSE": "Canvas/ButtonSE#Image",
        "resourceSprites": ["sound-off", "sound-on"],
        "audioSourceBGM": "BGMSource#AudioSource", "audioSourceSE": "SESource#AudioSource" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "ButtonBGM", "components": [ { "type": "RectTransform", "rect": [-200, 800, 160, 160] },
            { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "AudioSwitch#AudioSwitch", "method": "onButtonBGM" } ] } ] },
        { "name": "ButtonSE", "components": [ { "type": "RectTransform", "rect": [200, 800, 160, 160] },
            { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "AudioSwitch#AudioSwitch", "method": "onButtonSE" } ] } ] } ] } ] })";

class AudioSwitchTest : public testing::GameTest {
protected:
    void LoadSwitchScene() {
        LoadSceneText("SwitchFixture", kSwitchScene);
        // Started after the scene is loaded, so the switch has already set the volume when the
        // track begins. It also leaves one entry in Played(), which later counts include.
        AudioManager::instance->PlayBGM(AudioManager::BGM::Title);
    }
    std::string Sprite(const std::string& button) {
        return Find("Canvas/" + button)->GetComponent<engine::Image>()->sprite;
    }
    // What a restart of the game would read.
    std::optional<int> Stored(const std::string& key) {
        // A separate Settings object on the same file sees only what has been saved, so a value
        // changed in memory alone would not pass.
        engine::Settings reread(settings_.FilePath(), logger_);
        // Keeps a missing key apart from a stored 0.
        if (!reread.HasKey(key)) return std::nullopt;
        return reread.GetInt(key);
    }
    float LastEffectVolume() {
        // Measures by playing an effect, which adds an entry to Played(). Checks that rely on the
        // last entry being the music have to come before this call.
        AudioManager::instance->PlaySE(AudioManager::SE::Button01);
        return audio_.Played().back().volume;
    }
};

TEST_F(AudioSwitchTest, StoredValuesDecideTheStartAndAreWrittenBackAsOneOrZero) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // Absent means on; anything but 1 is off, and is rewritten as 0.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // The settings outlive each round of the loop, and the round before wrote both keys back.
        // Without the deletion the "absent" case could find old values.
        settings_.DeleteKey("BGM");
        settings_.DeleteKey("SE");
        if (c.stored) {
            settings_.SetInt("BGM", *c.stored);
            settings_.SetInt("SE", *c.stored);
        }
        // Opened before the scene is loaded, because the two flag lines are written while the
        // switch starts.
        engine::LogCapture log(logger_);
        audio_.ClearPlayed();
        LoadSwitchScene();

        const std::string flag = c.on ? "True" : "False";
        EXPECT_EQ(log.InfoTexts(), (std::vector<std::string>{"BGMFlag: " + flag, "SEFlag: " + flag}));
        ASSERT_FALSE(audio_.Played().empty());
        // Still the music, since no effect has been played yet in this round.
        EXPECT_EQ(audio_.Played().back().clip, "Title");
        // Music that is on plays at 0.25 but effects at 1. The scene gives its music source no
        // volume, so the 0.25 comes from the switch.
        EXPECT_FLOAT_EQ(audio_.Played().back().volume, c.on ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ(LastEffectVolume(), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(Sprite("ButtonBGM"), c.on ? "sound-on" : "sound-off");
        EXPECT_EQ(Sprite("ButtonSE"), c.on ? "sound-on" : "sound-off");
        // The value is normalised on start, without a tap: a stored 2 or -1 reads as off and
        // becomes 0, and a missing key becomes 1.
        EXPECT_EQ(Stored("BGM"), c.on ? 1 : 0);
        EXPECT_EQ(Stored("SE"), c.on ? 1 : 0);
        auto* sw = Find("AudioSwitch")->GetComponent<AudioSwitch>();
        EXPECT_EQ(sw->bgmFlag, c.on);
        EXPECT_EQ(sw->seFlag, c.on);
    }
}

TEST_F(AudioSwitchTest, MusicButtonSilencesThePlayingTrackAndBringsItBackWhereItIs) {
    LoadSwitchScene();
    ASSERT_FLOAT_EQ(audio_.MusicVolume(), 0.25f);

    engine::LogCapture log(logger_);
    Tap("ButtonBGM");
    EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.0f);
    EXPECT_EQ(audio_.CurrentMusic(), "Title");  // still playing, only silent
    EXPECT_EQ(Sprite("ButtonBGM"), "sound-off");
    EXPECT_EQ(Stored("BGM"), 0);
    // The effects key was written at start, and the music button must not change it.
    EXPECT_EQ(Stored("SE"), 1);

    Tap("ButtonBGM");
    EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.25f);
    EXPECT_EQ(Sprite("ButtonBGM"), "sound-on");
    EXPECT_EQ(Stored("BGM"), 1);
    // Switching back on does not start the track again: it is heard where it had got to.
    EXPECT_EQ(audio_.Played().size(), 1u);
    // Only the taps are logged here, as the flag lines came before the capture. The volume is
    // printed as 0 and 0.25, without padding.
    EXPECT_EQ(log.InfoTexts(), (std::vector<std::string>{
                                   "BGMSource (AudioSource) volume: 0 button: ButtonBGM",
                                   "BGMSource (AudioSource) volume: 0.25 button: ButtonBGM",
                               }));
}

TEST_F(AudioSwitchTest, EffectsOffPlayNothingAudibleUntilSwitchedOnAgain) {
    LoadSwitchScene();
    engine::LogCapture log(logger_);
    Tap("ButtonSE");
    // The effect is still handed to the backend, only at volume 0; the helper reads the volume
    // from that very entry.
    EXPECT_FLOAT_EQ(LastEffectVolume(), 0.0f);
    EXPECT_EQ(Sprite("ButtonSE"), "sound-off");
    EXPECT_EQ(Stored("SE"), 0);
    EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.25f);  // the music is the other switch's

    Tap("ButtonSE");
    EXPECT_FLOAT_EQ(LastEffectVolume(), 1.0f);
    EXPECT_EQ(Sprite("ButtonSE"), "sound-on");
    EXPECT_EQ(Stored("SE"), 1);
    EXPECT_TRUE(log.InfoTexts().empty());  // the effects switch keeps quiet in the log
}

TEST_F(AudioSwitchTest, EffectsOffSilenceAnEffectAlreadySounding) {
    LoadSwitchScene();
    // Sounds before the switch is tapped. Setting the volume only when an effect starts would miss
    // it, so the switch has to change the channel itself.
    AudioManager::instance->PlaySE(AudioManager::SE::Button01);
    EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 1.0f);
    Tap("ButtonSE");
    EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 0.0f);  // the effects channel, with what still sounds on it
    Tap("ButtonSE");
    EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 1.0f);
}

TEST_F(AudioSwitchTest, TheChoiceHoldsInTheNextScene) {
    LoadSwitchScene();
    Tap("ButtonBGM");
    Tap("ButtonSE");

    // Registered and then loaded by name through the runtime, with a frame for the change to take
    // place. LoadSwitchScene is avoided because it would also start the Title track.
    RegisterSceneText("SwitchFixture", kSwitchScene);
    runtime_.LoadScene("SwitchFixture");
    Frames(1);
    // A new track in the new scene must start silent too: the volume comes from the stored choice,
    // not from the scene's source.
    AudioManager::instance->PlayBGM(AudioManager::BGM::Game);
    EXPECT_EQ(audio_.Played().back().clip, "Game");
    EXPECT_FLOAT_EQ(audio_.Played().back().volume, 0.0f);
    EXPECT_FLOAT_EQ(LastEffectVolume(), 0.0f);
    EXPECT_EQ(Sprite("ButtonBGM"), "sound-off");
    EXPECT_EQ(Sprite("ButtonSE"), "sound-off");
    // The first load started with both switches on and logged True, so these False lines must come
    // from the second load.
    EXPECT_TRUE(log_.Contains("BGMFlag: False"));
    EXPECT_TRUE(log_.Contains("SEFlag: False"));
}

}  // namespace
}  // namespace game
