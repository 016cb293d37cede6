#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipField.h"
#include "engine/scene/Registration.h"

namespace engine {

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    AudioBackend::Current().PlayMusic(*clip, volume, loop);
    playing_ = true;
}

void AudioSource::Stop() {
    if (!playing_) return;
    AudioBackend::Current().StopMusic();
    playing_ = false;
}

// The source's volume is the effects channel's, so that a later SetVolume reaches the effects
// still sounding (switching effects off silences them at once).
void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioBackend& backend = AudioBackend::Current();
    backend.SetEffectsVolume(volume);
    backend.PlayEffect(*oneShot, volumeScale);
    playsEffects_ = true;
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    if (playing_) AudioBackend::Current().SetMusicVolume(volume);
    if (playsEffects_) AudioBackend::Current().SetEffectsVolume(volume);
}

ENGINE_REGISTRATION(AudioSource, registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Handler("Play", &AudioSource::Play)
        .Handler("Stop", &AudioSource::Stop);
}

}  // namespace engine
