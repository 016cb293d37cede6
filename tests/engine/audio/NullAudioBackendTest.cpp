#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

using Kind = NullAudioBackend::PlayedSound::Kind;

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

    backend.PlayMusic(title, 1.0f, false);
    backend.Update(109.9);
    EXPECT_EQ(backend.CurrentMusic(), "Title");
    backend.Update(110.0);
    EXPECT_EQ(backend.CurrentMusic(), std::nullopt);
}

TEST(AudioBackend, CurrentIsTheNullBackendUnlessOneIsInstalled) {
    AudioBackend& fallback = AudioBackend::Current();
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(&fallback), nullptr);

    NullAudioBackend installed;
    AudioBackend::SetCurrent(&installed);
    AudioBackend::Current().PlayEffect(MakeClip("Tap", 0.1), 1.0f);
    EXPECT_EQ(installed.Played().size(), 1u);

    AudioBackend::SetCurrent(nullptr);
    EXPECT_EQ(&AudioBackend::Current(), &fallback);
}

}  // namespace engine
