/*
 * Makes the audio source known to a scene registry under the name "AudioSource", with the four
 * fields a scene file may set and the two handlers it may call.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterAudioComponents(Registry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Handler("Play", &AudioSource::Play)
        .Handler("Stop", &AudioSource::Stop);
}

}  // namespace engine
