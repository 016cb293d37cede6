#pragma once
// Sounds that are made after the scene has loaded. A host that makes its sounds after the
// first frame, to show the game sooner (the web page), loads its first scene while the
// clip library still holds silent stand-ins of the right lengths, and a scene keeps the
// clips it was given. This output sits in front of the real one and plays, for each clip
// asked for, the library's clip of that name as it is now. Music that started as a
// stand-in starts again from its beginning once its real clip exists (seen in Update),
// unless it does not loop and would already have ended.
//
// The output behind it can be replaced (a sound device opened only after the first frame,
// because opening one costs time the title should not wait for): the volumes go over, and
// the music playing starts again from its beginning on the new output.

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class ClipLibrary;

class LatestClipOutput final : public AudioBackend {
public:
    LatestClipOutput(std::unique_ptr<AudioBackend> output, const ClipLibrary& library);

    void PlayMusic(const AudioClip& clip, float volume, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void PlayEffect(const AudioClip& clip, float volume) override;
    void SetEffectsVolume(float volume) override;
    void Update(double now) override;

    void SetOutput(std::unique_ptr<AudioBackend> output);

private:
    struct Music {
        std::string name;
        std::shared_ptr<const AudioClip> playing;  // null: the stand-in that was asked for
        float volume = 1.0f;
        bool loop = false;
        double started = 0.0;
    };

    // The music asked for, now as the real clip, from its start on the output.
    void StartFromTheBeginning(std::shared_ptr<const AudioClip> clip);

    std::unique_ptr<AudioBackend> output_;
    const ClipLibrary& library_;
    std::optional<Music> music_;
    float effectsVolume_ = 1.0f;
    std::optional<float> musicVolume_;  // as last set with SetMusicVolume
    double now_ = 0.0;
};

}  // namespace engine
