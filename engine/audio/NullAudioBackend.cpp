/*
 * Stands in for a sound device by logging each sound that is started and modelling one music
 * channel against the clock that Update supplies.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

void NullAudioBackend::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    played_.push_back({PlayedSound::Kind::Music, clip.name, volume, loop, now_});
    currentMusic_ = clip.name;
    musicLoops_ = loop;
    // The end is fixed from the last Update's clock: a 3-second clip started when now_ is 2.0 ends
    // at 5.0.
    musicEndTime_ = now_ + clip.LengthSeconds();
    musicVolume_ = volume;
}

void NullAudioBackend::StopMusic() { currentMusic_.reset(); }

void NullAudioBackend::SetMusicVolume(float volume) { musicVolume_ = volume; }

void NullAudioBackend::PlayEffect(const AudioClip& clip, float volume) {
    played_.push_back({PlayedSound::Kind::Effect, clip.name, volume * effectsVolume_, false, now_});
}

void NullAudioBackend::SetEffectsVolume(float volume) { effectsVolume_ = volume; }

void NullAudioBackend::Update(double now) {
    now_ = now;
    if (currentMusic_ && !musicLoops_ && now_ >= musicEndTime_) currentMusic_.reset();
}

}  // namespace engine
