#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"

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

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (oneShot) AudioBackend::Current().PlayEffect(*oneShot, volume * volumeScale);
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    if (playing_) AudioBackend::Current().SetMusicVolume(volume);
}

}  // namespace engine
