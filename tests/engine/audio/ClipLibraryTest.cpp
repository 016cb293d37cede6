/*
 * Checks that ClipLibrary keeps clips under their exact names and shares ownership with whoever
 * looked them up, and that a clip's length follows from its samples, channels and rate.
 */
#include "engine/audio/ClipLibrary.h"

#include <memory>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Makes a silent clip and leaves sampleRate at its default, which the length test relies on.
std::shared_ptr<const AudioClip> MakeClip(std::string name, std::size_t sampleCount, int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->samples.assign(sampleCount, 0);
    return clip;
}

}  // namespace

TEST(ClipLibrary, FindsClipsByNameAndReplacesOnSameName) {
    ClipLibrary library;
    library.Add(MakeClip("Tap", 10));
    library.Add(MakeClip("Bgm", 20));
    EXPECT_EQ(library.Find("Tap")->samples.size(), 10u);
    EXPECT_EQ(library.Find("Missing"), nullptr);
    EXPECT_EQ(library.Find("tap"), nullptr);

    auto held = library.Find("Tap");
    library.Add(MakeClip("Tap", 30));
    EXPECT_EQ(library.Find("Tap")->samples.size(), 30u);
    EXPECT_EQ(held->samples.size(), 10u);  // whoever still plays the old clip keeps it
    // Sorted by name, since "Tap" was added first.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"Bgm", "Tap"}));

    library.Clear();
    EXPECT_TRUE(library.Names().empty());
}

TEST(AudioClip, LengthCountsFramesNotSamples) {
    EXPECT_EQ(MakeClip("mono", 22050)->LengthSeconds(), 0.5);
    // 44100 samples over 2 channels are 22050 frames, the same half second as the mono clip.
    EXPECT_EQ(MakeClip("stereo", 44100, 2)->LengthSeconds(), 0.5);
    EXPECT_EQ(MakeClip("empty", 0)->LengthSeconds(), 0.0);
    // Zero channels give length 0 instead of a division by zero.
    EXPECT_EQ(MakeClip("broken", 100, 0)->LengthSeconds(), 0.0);
}

}  // namespace engine
