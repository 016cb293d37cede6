#pragma once
// A sound source on a game object. Play() plays its clip on the music channel (one at a
// time, looping if set); PlayOneShot() plays a clip once on the effect channel, overlapping
// whatever else plays there. The source's volume is the channel's volume, also for what is
// already sounding there when it changes.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Awake() override;
    void Play();
    void Stop();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    void SetVolume(float newVolume);
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
    bool playsEffects_ = false;  // has played on the effects channel, whose volume it sets
};

}  // namespace engine
