#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/LatestClipOutput.h"

namespace engine {
namespace {

// One call that reached the inner output. Stops and effects volume changes become entries too,
// with an empty clip name, so an unexpected one breaks a comparison of the whole list.
struct Heard {
    std::string what;  // "music" or "effect"
    std::string clip;
    std::size_t samples;
    float volume;
    bool operator==(const Heard&) const = default;
};

// Remembers how many samples each sound it was asked to play had: a stand-in has none.
class RecordingOutput : public AudioBackend {
public:
    explicit RecordingOutput(std::vector<Heard>& heard) : heard_(heard) {}
    void PlayMusic(const AudioClip& clip, float volume, bool) override {
        heard_.push_back({"music", clip.name, clip.samples.size(), volume});
    }
    void StopMusic() override { heard_.push_back({"stop", "", 0, 0.0f}); }
    // Leaves no entry, so a music volume shows up in the tests only through the PlayMusic call
    // that carries it.
    void SetMusicVolume(float) override {}
    void PlayEffect(const AudioClip& clip, float volume) override {
        heard_.push_back({"effect", clip.name, clip.samples.size(), volume});
    }
    void SetEffectsVolume(float volume) override { heard_.push_back({"effects volume", "", 0, volume}); }
    void Update(double) override {}

private:
    // A reference, because the output itself is moved into the wrapper and the test still has to
    // read what it heard.
    std::vector<Heard>& heard_;
};

// At 100 samples a second the count gives the length away: 0.1 s is 10 samples, 30 s is 3000.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 100;
    clip->samples.assign(static_cast<std::size_t>(seconds * 100), 1);
    return clip;
}

std::shared_ptr<AudioClip> StandIn(const std::string& name) { return Clip(name, 0.0); }

class LatestClipOutputTest : public ::testing::Test {
protected:
    std::vector<Heard> heard_;
    ClipLibrary library_;
    // Declared last because it is built from references to the two members above.
    LatestClipOutput output_{std::make_unique<RecordingOutput>(heard_), library_};
};

TEST_F(LatestClipOutputTest, SoundsPlayTheClipMadeSinceTheSceneLoaded) {
    const auto sceneClick = StandIn("Click");
    library_.Add(sceneClick);
    output_.PlayEffect(*sceneClick, 0.5f);
    // Same name, new clip: the next call passes the old sceneClick object again, yet 10 samples
    // must be heard instead of 0.
    library_.Add(Clip("Click", 0.1));
    output_.PlayEffect(*sceneClick, 0.5f);
    // A clip the library never heard of still plays as it was given.
    output_.PlayEffect(*Clip("Own", 0.2), 1.0f);

    EXPECT_EQ(heard_, (std::vector<Heard>{
                          {"effect", "Click", 0, 0.5f}, {"effect", "Click", 10, 0.5f}, {"effect", "Own", 20, 1.0f}}));
}

TEST_F(LatestClipOutputTest, MusicStartedAsAStandInRestartsOnceItsClipIsMade) {
    const auto sceneMusic = StandIn("Title");
    library_.Add(sceneMusic);
    output_.Update(1.0);
    output_.PlayMusic(*sceneMusic, 0.8f, true);
    output_.Update(2.0);
    output_.SetMusicVolume(0.3f);
    library_.Add(Clip("Title", 30.0));
    output_.Update(3.0);
    output_.Update(4.0);
    library_.Add(Clip("Title", 31.0));  // only a stand-in is replaced, never a playing clip
    output_.Update(5.0);

    EXPECT_EQ(heard_, (std::vector<Heard>{{"music", "Title", 0, 0.8f}, {"music", "Title", 3000, 0.3f}}));
}

TEST_F(LatestClipOutputTest, MusicThatEndedOrWasStoppedStaysSilent) {
    struct Case {
        const char* name;
        bool loop;
        double clipSeconds;
        bool stop;
        bool restarts;
    };
    // Music starts at 10 and the next update is at 15, so 5 seconds have passed: a 2 second piece
    // would be over, a 60 second one would not.
    const Case cases[] = {
        {"a short piece whose time has passed", false, 2.0, false, false},
        {"a long piece still under way", false, 60.0, false, true},
        {"a loop is never over", true, 2.0, false, true},
        {"stopped music", true, 60.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the record and the library are emptied for each.
        heard_.clear();
        library_.Clear();
        const auto standIn = StandIn("Piece");
        output_.Update(10.0);
        output_.PlayMusic(*standIn, 1.0f, c.loop);
        if (c.stop) output_.StopMusic();
        library_.Add(Clip("Piece", c.clipSeconds));
        output_.Update(15.0);
        const bool restarted = heard_.back().what == "music" && heard_.back().samples > 0;
        EXPECT_EQ(restarted, c.restarts);
        output_.StopMusic();
    }
}

// The page opens its sound device after the first frame: what was set up on the silent
// output before must go over to the real one.
TEST_F(LatestClipOutputTest, ANewOutputTakesOverTheVolumesAndTheMusic) {
    library_.Add(Clip("Title", 30.0));
    output_.SetEffectsVolume(0.0f);
    output_.PlayMusic(*StandIn("Title"), 0.7f, true);
    std::vector<Heard> later;
    output_.SetOutput(std::make_unique<RecordingOutput>(later));
    output_.PlayEffect(*StandIn("Click"), 1.0f);

    EXPECT_EQ(later,
              (std::vector<Heard>{
                  {"effects volume", "", 0, 0.0f}, {"music", "Title", 3000, 0.7f}, {"effect", "Click", 0, 1.0f}}));
}

}  // namespace
}  // namespace engine
