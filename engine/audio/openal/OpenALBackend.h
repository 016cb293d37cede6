#pragma once
// Sound output through OpenAL (desktop builds). One source plays the music, a pool of
// sources plays overlapping one-shot effects; every clip is uploaded to an OpenAL buffer
// once, the first time it plays, and kept for the backend's lifetime.
//
// A loopback backend renders the mix into memory instead of a sound card, with no
// real-time wait (ALC_SOFT_loopback): that is how the tests hear what was played.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

// OpenAL's handle types (ALCdevice, ALCcontext), without its headers.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class Logger;

class OpenALBackend : public AudioBackend {
public:
    // How many effects can sound at once; a further one cuts off the oldest.
    static constexpr int kEffectVoices = 16;

    // The backend on deviceName (nullptr: the system's default output). When no device
    // can be opened, one error line says so and nullptr comes back: the game then plays
    // on in silence with the null backend. The backend's lines go to log, which must
    // outlive it.
    static std::unique_ptr<OpenALBackend> Open(Logger& log, const char* deviceName = nullptr);
    // A backend that mixes into memory at sampleRate, in stereo, read with Render. nullptr
    // (and an error line) when this OpenAL has no loopback.
    static std::unique_ptr<OpenALBackend> OpenLoopback(Logger& log, int sampleRate = 44100);

    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    void PlayMusic(const AudioClip& clip, float volume, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void PlayEffect(const AudioClip& clip, float volume) override;
    void SetEffectsVolume(float volume) override;
    void Update(double now) override;

    // Loopback only: the next `frames` frames of the mix, interleaved left and right, in
    // -1..1.
    std::vector<float> Render(int frames);
    bool IsLoopback() const { return loopback_; }

private:
    struct Voice {
        unsigned source = 0;
        float volume = 1.0f;        // of the one-shot, before the effects volume
        std::uint64_t started = 0;  // order of starting, to find the oldest
    };
    struct Buffer {
        unsigned id = 0;
        std::size_t samples = 0;
        int sampleRate = 0;
        std::uint64_t fingerprint = 0;
    };

    OpenALBackend(Logger& log, ALCdevice_struct* device, ALCcontext_struct* context, bool loopback);
    bool MakeCurrent() const;
    // The buffer holding clip, uploaded now if it is new or has changed; nullopt if the
    // clip cannot be played (empty, or refused by OpenAL).
    std::optional<unsigned> BufferFor(const AudioClip& clip);
    void StopSourcesUsing(unsigned buffer);

    Logger& log_;
    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    bool loopback_;
    unsigned music_ = 0;
    std::vector<Voice> effects_;
    std::map<std::string, Buffer, std::less<>> buffers_;
    float effectsVolume_ = 1.0f;
    std::uint64_t effectCount_ = 0;
};

// The desktop's sound output, or nullptr (after one error line) when there is none.
std::unique_ptr<AudioBackend> CreateOpenALBackend(Logger& log);

}  // namespace engine
