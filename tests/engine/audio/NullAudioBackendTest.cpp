/*
 * Checks the backend that makes no sound but keeps a record of what it was asked to play, and then
 * the parts that lead to it. First it is called directly, with Update supplying the time; then
 * AudioSource components reach it through the Runtime their scene belongs to. The last test
 * follows clip names from scene text through the registry and the content's library into component
 * fields.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/FolderContent.h"

namespace engine {
namespace {

using Kind = NullAudioBackend::PlayedSound::Kind;

// Only name and length matter here, so the samples are zeros; 10 seconds at 100 a second make 1000
// of them.
AudioClip MakeClip(std::string name, double seconds) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = 100;
    clip.samples.assign(static_cast<std::size_t>(seconds * 100), 0);
    return clip;
}

}  // namespace

TEST(NullAudioBackend, RecordsWhatPlayedWhenAndHowLoud) {
    const AudioClip bgm = MakeClip("Bgm", 10.0);
    const AudioClip tap = MakeClip("Tap", 0.1);
    NullAudioBackend backend;
    EXPECT_EQ(backend.MusicVolume(), 1.0f);
    EXPECT_EQ(backend.EffectsVolume(), 1.0f);

    // Update takes the time itself, not a step: after 1.5 and then 2.0, sounds are stamped 2.0,
    // not 3.5.
    backend.Update(1.5);
    backend.PlayMusic(bgm, 0.75f, true);
    backend.SetEffectsVolume(0.5f);
    backend.PlayEffect(tap, 0.5f);
    backend.Update(2.0);
    backend.PlayEffect(tap, 1.0f);
    backend.PlayEffect(tap, 1.0f);  // one-shots overlap: both are heard

    const auto& played = backend.Played();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].kind, Kind::Music);
    EXPECT_EQ(played[0].clip, "Bgm");
    EXPECT_EQ(played[0].volume, 0.75f);
    EXPECT_TRUE(played[0].loop);
    EXPECT_EQ(played[0].time, 1.5);
    EXPECT_EQ(played[1].kind, Kind::Effect);
    EXPECT_EQ(played[1].clip, "Tap");
    EXPECT_EQ(played[1].volume, 0.25f);  // one-shot volume times effects volume
    EXPECT_FALSE(played[1].loop);
    EXPECT_EQ(played[1].time, 1.5);
    // Full one-shot volume times the effects volume of 0.5, which still holds from before the
    // update.
    EXPECT_EQ(played[2].volume, 0.5f);
    EXPECT_EQ(played[2].time, 2.0);
    EXPECT_EQ(played[3].time, 2.0);

    backend.ClearPlayed();
    EXPECT_TRUE(backend.Played().empty());
    EXPECT_EQ(backend.CurrentMusic(), "Bgm");  // clearing the record stops nothing
}

TEST(NullAudioBackend, MusicChannelHoldsOneClipAtItsVolume) {
    const AudioClip title = MakeClip("Title", 10.0);
    const AudioClip room = MakeClip("Room", 10.0);
    NullAudioBackend backend;
    EXPECT_EQ(backend.CurrentMusic(), std::nullopt);

    backend.PlayMusic(title, 0.5f, true);
    // No StopMusic in between: starting a clip replaces the one that is playing.
    backend.PlayMusic(room, 0.8f, true);
    EXPECT_EQ(backend.CurrentMusic(), "Room");
    EXPECT_EQ(backend.MusicVolume(), 0.8f);
    backend.SetMusicVolume(0.2f);
    EXPECT_EQ(backend.MusicVolume(), 0.2f);
    EXPECT_EQ(backend.Played().back().volume, 0.8f);  // the record keeps the start volume

    backend.Update(100.0);
    EXPECT_EQ(backend.CurrentMusic(), "Room");  // looping music never runs out
    backend.StopMusic();
    EXPECT_EQ(backend.CurrentMusic(), std::nullopt);

    // Starts at 100, the time of the last update, and lasts 10 seconds. It still counts as playing
    // at 109.9 and is over at exactly 110.
    backend.PlayMusic(title, 1.0f, false);
    backend.Update(109.9);
    EXPECT_EQ(backend.CurrentMusic(), "Title");
    backend.Update(110.0);
    EXPECT_EQ(backend.CurrentMusic(), std::nullopt);
}

// Each runtime plays through the output its host gave it; one without an output plays nothing.
TEST(AudioSource, PlaysThroughItsOwnRuntimesOutputOnly) {
    const AudioClipRef bgm = std::make_shared<AudioClip>(MakeClip("Bgm", 10.0));
    const AudioClipRef tap = std::make_shared<AudioClip>(MakeClip("Tap", 0.1));
    // Declared before the runtimes, which are handed pointers to them and so must be destroyed
    // first.
    NullAudioBackend first, second;
    Runtime a(Services{.audio = &first}), b(Services{.audio = &second}), silent;
    for (Runtime* runtime : {&a, &b, &silent}) {
        runtime->RegisterScene("S", [&](Scene& scene) {
            auto& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();
            // The clip is set on the source for Play; PlayOneShot below is given its own.
            source.clip = bgm;
        });
        ASSERT_TRUE(runtime->LoadSceneNow("S"));
    }
    auto source = [](Runtime& runtime) { return runtime.activeScene()->Find("Speaker")->GetComponent<AudioSource>(); };
    source(a)->Play();
    source(b)->PlayOneShot(tap);
    source(silent)->Play();
    source(silent)->PlayOneShot(tap);
    // Whether a source is playing does not depend on having an output, so game code that asks gets
    // the same answer in a silent runtime.
    EXPECT_TRUE(source(silent)->isPlaying());
    source(silent)->SetVolume(0.5f);

    // Exactly one entry each shows that neither the other runtime's sound nor the silent one's
    // leaked in.
    ASSERT_EQ(first.Played().size(), 1u);
    EXPECT_EQ(first.Played()[0].clip, "Bgm");
    ASSERT_EQ(second.Played().size(), 1u);
    EXPECT_EQ(second.Played()[0].clip, "Tap");
}

// A scene file's clip names find the content's clips; a name the content lacks becomes a
// silent clip of that name for the field alone, and the library stays as it was.
TEST(AudioClipField, NamesFindTheContentsClipsAndLeaveTheLibraryAlone) {
    // The three fields cover a name the library has, one it lacks, and an explicit null.
    struct Player : Component {
        AudioClipRef known, unknown, none;
    };
    auto registry = std::make_shared<Registry>();
    registry->Register<Player>("Player")
        .Field("known", &Player::known)
        .Field("unknown", &Player::unknown)
        .Field("none", &Player::none);
    ClipLibrary clips;
    clips.Add(std::make_shared<AudioClip>(MakeClip("Tap", 0.1)));
    FolderContent content("");
    // Has to come before the scene is built, since the names are looked up through the content.
    content.SetClips(&clips);
    Runtime runtime(Services{.registry = registry, .content = &content});
    const SceneReadResult read = ReadSceneText(R"({ "objects": [ { "name": "P", "components": [
        { "type": "Player", "known": "Tap", "unknown": "Bell", "none": null } ] } ] })",
                                               "clips.json");
    ASSERT_TRUE(read.definition);
    Scene scene(runtime, "S");
    // An empty result means no problems were reported, so the missing Bell does not count as an
    // error.
    EXPECT_TRUE(BuildScene(read.definition, scene).empty());
    const Player* player = scene.FindByPath("P")->GetComponent<Player>();
    // Compares pointers: the field shares the library's own clip and does not get an equal copy.
    EXPECT_EQ(player->known, clips.Find("Tap"));
    ASSERT_NE(player->unknown, nullptr);
    EXPECT_EQ(player->unknown->name, "Bell");
    EXPECT_EQ(player->unknown->LengthSeconds(), 0.0);
    // Null in the file stays a null reference, unlike an unknown name, which yields a clip of
    // length 0.
    EXPECT_EQ(player->none, nullptr);
    EXPECT_EQ(clips.Names(), std::vector<std::string>{"Tap"});
}

}  // namespace engine
