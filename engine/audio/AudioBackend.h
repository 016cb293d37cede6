#pragma once
// What the audio sources need from a sound system: one music channel and overlapping
// one-shot effects, each with its own volume. Backends (null, desktop, web) implement it;
// the game never talks to one directly.

namespace engine {

struct AudioClip;

class AudioBackend {
public:
    // Starts clip on the music channel, replacing what was playing there. volume becomes
    // the music volume.
    virtual void PlayMusic(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void StopMusic() = 0;
    // Changes the volume of the music channel, including music already playing.
    virtual void SetMusicVolume(float volume) = 0;
    // Plays clip once, over whatever else is playing, at volume times the effects volume.
    virtual void PlayEffect(const AudioClip& clip, float volume) = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    // Called once a frame with the clock's time; backends that mix or stream do it here.
    virtual void Update(double now) = 0;
    virtual ~AudioBackend();
};

}  // namespace engine
