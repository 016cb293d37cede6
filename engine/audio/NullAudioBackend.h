#pragma once
// A backend that plays nothing and remembers everything: the output a host gives its
// runtime when there is no sound device (tests, the headless driver), and the way tests
// see what the game played.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct PlayedSound {
        enum class Kind { Music, Effect };
        Kind kind;
        std::string clip;
        // Music: the volume given to PlayMusic. Effect: the one-shot's volume times the
        // effects volume at that moment, i.e. the loudness it would have been heard at.
        float volume;
        bool loop;  // always false for effects
        // The now of the last Update before the sound started (0 before the first).
        double time;
    };

    void PlayMusic(const AudioClip& clip, float volume, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void PlayEffect(const AudioClip& clip, float volume) override;
    void SetEffectsVolume(float volume) override;
    // Also ends music that does not loop once its length has passed, as a real backend
    // would, so CurrentMusic() tells whether music would still be heard.
    void Update(double now) override;

    const std::vector<PlayedSound>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // The clip on the music channel, nullopt when it is silent.
    std::optional<std::string> CurrentMusic() const { return currentMusic_; }
    float MusicVolume() const { return musicVolume_; }
    float EffectsVolume() const { return effectsVolume_; }

private:
    std::vector<PlayedSound> played_;
    std::optional<std::string> currentMusic_;
    bool musicLoops_ = false;
    double musicEndTime_ = 0.0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    double now_ = 0.0;
};

}  // namespace engine
