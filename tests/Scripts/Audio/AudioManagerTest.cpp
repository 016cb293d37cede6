/*
 * Checks the sound service through an audio backend that records each sound instead of playing it.
 * AudioScene builds a scene whose clip lists come from the service's own name tables, so a
 * position in a list matches the enum value of that name. The tests load such a scene, call the
 * static instance and compare the recorded kind, clip, volume and loop setting. Errors are read
 * from the fixture's log.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using Played = engine::NullAudioBackend::PlayedSound;

// Builds the inside of a JSON array. The separator is written before each name but the first, so a
// and b become "a", "b" and an empty list gives nothing, leaving []. Names are not escaped, so
// they must not contain quotes or backslashes.
std::string QuotedList(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out;
}

// One scene's sound service with every clip named after its value, as the real scenes fill it.
std::string AudioScene(const std::string& extraObjects = "") {
    // Doubled braces come out as single ones. The three {} take, in order, the music names, the
    // effect names and the extra objects. The last follows a finished object, so extraObjects must
    // begin with its own comma.
    return fmt::format(R"({{ "scene": "AudioFixture", "objects": [
        {{ "name": "AudioManager", "components": [ {{ "type": "AudioManager",
            "audioSourceBGM": "BGMSource#AudioSource", "audioSourceSE": "SESource#AudioSource",
            "bgmList": [{}], "seList": [{}] }} ] }},
        {{ "name": "BGMSource", "components": [ {{ "type": "AudioSource", "loop": true, "volume": 0.5 }} ] }},
        {{ "name": "SESource", "components": [ {{ "type": "AudioSource" }} ] }} {} ] }})",
                       QuotedList(AudioManager::BGMNames()), QuotedList(AudioManager::SENames()), extraObjects);
}

class AudioManagerTest : public testing::GameTest {};

TEST_F(AudioManagerTest, EveryEffectPlaysTheClipOfItsNameOnceAndOverlaps) {
    LoadSceneText("AudioFixture", AudioScene());
    ASSERT_NE(AudioManager::instance, nullptr);
    // Ties the name table to the enum. The loops below use one to check the other, so a value
    // without a name must stop the test here.
    ASSERT_EQ(AudioManager::SENames().size(), static_cast<std::size_t>(AudioManager::SE::Max));

    // Played first so that it takes entry 0; effect i is therefore found at entry i + 1.
    AudioManager::instance->PlayBGM(AudioManager::BGM::Game);
    for (int se = 0; se < static_cast<int>(AudioManager::SE::Max); ++se)
        AudioManager::instance->PlaySE(static_cast<AudioManager::SE>(se));

    const auto& played = audio_.Played();
    ASSERT_EQ(played.size(), 1u + static_cast<std::size_t>(AudioManager::SE::Max));
    for (std::size_t i = 0; i < AudioManager::SENames().size(); ++i) {
        EXPECT_EQ(played[i + 1].kind, Played::Kind::Effect);
        EXPECT_EQ(played[i + 1].clip, AudioManager::SENames()[i]);
        // The effect source sets no volume in the scene, so effects play at full volume.
        EXPECT_FLOAT_EQ(played[i + 1].volume, 1.0f);
    }
    // A fixed point by number. The loop compares the name table with lists made from that same
    // table, so it would not notice if names had shifted; this pins effect 33 to its clip.
    EXPECT_EQ(played[33 + 1].clip, "piano_highC");
    // Effects go to their own channel: the music is not cut off.
    EXPECT_EQ(audio_.CurrentMusic(), "Game");
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(AudioManagerTest, MusicRestartsFromTheBeginningEvenWhenTheSameTrackPlays) {
    LoadSceneText("AudioFixture", AudioScene());
    AudioManager::instance->PlayBGM(AudioManager::BGM::Title);
    AudioManager::instance->PlayBGM(AudioManager::BGM::Title);
    AudioManager::instance->PlayBGM(AudioManager::BGM::Clear);

    const auto& played = audio_.Played();
    // Three calls, three starts: asking for Title again is not skipped although it is already
    // playing.
    ASSERT_EQ(played.size(), 3u);
    for (const Played& sound : played) {
        EXPECT_EQ(sound.kind, Played::Kind::Music);
        EXPECT_TRUE(sound.loop);              // the source's scene-data setting
        EXPECT_FLOAT_EQ(sound.volume, 0.5f);  // and its scene-data volume, with no switch in the scene
    }
    EXPECT_EQ(played[0].clip, "Title");
    EXPECT_EQ(played[1].clip, "Title");
    EXPECT_EQ(played[2].clip, "Clear");
}

TEST_F(AudioManagerTest, ASecondManagerInTheSceneRemovesItsOwnObject) {
    // The second service has an empty effect list, so if it took over, the KeyOpen effect played
    // below would find no clip.
    LoadSceneText("AudioFixture", AudioScene(R"(, { "name": "SecondAudioManager", "components": [
        { "type": "AudioManager", "audioSourceSE": "SESource#AudioSource", "seList": [] } ] })"));
    AudioManager* first = Find("AudioManager")->GetComponent<AudioManager>();
    // The first service is the instance even before the frame in which the second one's object
    // goes.
    EXPECT_EQ(AudioManager::instance, first);
    Frames(1);
    EXPECT_EQ(Find("SecondAudioManager"), nullptr);
    EXPECT_EQ(AudioManager::instance, first);
    AudioManager::instance->PlaySE(AudioManager::SE::KeyOpen);
    ASSERT_EQ(audio_.Played().size(), 1u);
    EXPECT_EQ(audio_.Played()[0].clip, "KeyOpen");

    // Nothing survives a scene change: the next scene registers its own.
    LoadSceneText("Empty", R"({ "scene": "Empty", "objects": [] })");
    // The instance is cleared with its scene. A pointer left behind would dangle and could make
    // the next scene's service remove itself as a duplicate.
    EXPECT_EQ(AudioManager::instance, nullptr);
    LoadSceneText("AudioFixture", AudioScene());
    EXPECT_EQ(AudioManager::instance, Find("AudioManager")->GetComponent<AudioManager>());
}

TEST_F(AudioManagerTest, MissingClipsAreReportedAndPlayNothing) {
    // Both lists are shorter than their enums, and the effect list ends in a null. That slot still
    // counts, hence "2 clips" in the messages, while piano_highC, effect 33, lies far past the end
    // and must not be read.
    LoadSceneText("AudioFixture", R"({ "scene": "AudioFixture", "objects": [
        { "name": "AudioManager", "components": [ { "type": "AudioManager",
            "audioSourceBGM": "BGMSource#AudioSource", "audioSourceSE": "SESource#AudioSource",
            "bgmList": ["Title"], "seList": ["Button01", null] } ] },
        { "name": "BGMSource", "components": [ { "type": "AudioSource" } ] },
        { "name": "SESource", "components": [ { "type": "AudioSource" } ] } ] })");

    AudioManager::instance->PlayBGM(AudioManager::BGM::Clear);
    AudioManager::instance->PlaySE(AudioManager::SE::Button02);
    AudioManager::instance->PlaySE(AudioManager::SE::piano_highC);
    // Asked for last, to show that the failed requests before it leave the service working.
    AudioManager::instance->PlaySE(AudioManager::SE::Button01);

    ASSERT_EQ(audio_.Played().size(), 1u);
    EXPECT_EQ(audio_.Played()[0].clip, "Button01");
    EXPECT_EQ(log_.ErrorTexts(), (std::vector<std::string>{
                                     "AudioManager: no music clip for Clear in bgmList (1 clips)",
                                     "AudioManager: no effect clip for Button02 in seList (2 clips)",
                                     "AudioManager: no effect clip for piano_highC in seList (2 clips)",
                                 }));
}

}  // namespace
}  // namespace game
