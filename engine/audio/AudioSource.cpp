#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipField.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// A runtime without a sound output plays nothing, as a null backend would.
AudioBackend* Output(const Component& source) { return source.runtime().services().audio; }

}  // namespace

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    if (AudioBackend* output = Output(*this)) output->PlayMusic(*clip, volume, loop);
    playing_ = true;
}

void AudioSource::Stop() {
    if (!playing_) return;
    if (AudioBackend* output = Output(*this)) output->StopMusic();
    playing_ = false;
}

// The source's volume is the effects channel's, so that a later SetVolume reaches the effects
// still sounding (switching effects off silences them at once).
void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (AudioBackend* output = Output(*this)) {
        output->SetEffectsVolume(volume);
        output->PlayEffect(*oneShot, volumeScale);
    }
    playsEffects_ = true;
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    AudioBackend* output = Output(*this);
    if (!output) return;
    if (playing_) output->SetMusicVolume(volume);
    if (playsEffects_) output->SetEffectsVolume(volume);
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
