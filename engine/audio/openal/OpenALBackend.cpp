/*
 * Plays clips through OpenAL, on a sound device or mixed into memory. The two factories open a
 * device and a context and hand both to the constructor, which makes the sources. Playing a clip
 * first makes this context current, then finds or uploads the clip's buffer by name, then attaches
 * that buffer to the music source or to a voice from the pool. The music source, the voices and
 * the buffers belong to the context, so the destructor releases them before it.
 */
#include "engine/audio/openal/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The loopback extension's functions, looked up at run time as the extension asks.
struct LoopbackFunctions {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

// The lookup runs once, on the first call, and its outcome is kept. The result is null unless all
// three functions were found, so callers test one pointer and may then use each of them.
const LoopbackFunctions* Loopback() {
    static const LoopbackFunctions functions = [] {
        LoopbackFunctions f;
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return f;
        f.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        f.isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        f.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        return f;
    }();
    return functions.open && functions.isFormatSupported && functions.render ? &functions : nullptr;
}

// Enough to tell a changed clip of the same name from the one uploaded: its shape and a
// spread of its samples.
std::uint64_t Fingerprint(const AudioClip& clip) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t value) {
        // Multiplying after each xor makes the result depend on the order of the values as well as
        // on the values themselves.
        hash ^= value;
        hash *= 1099511628211ull;
    };
    mix(clip.samples.size());
    mix(static_cast<std::uint64_t>(clip.sampleRate));
    mix(static_cast<std::uint64_t>(clip.channels));
    // Clips under 514 samples are read whole, as the step is 1. A clip of 44100 samples has a step
    // of 171, so 258 of them are read, which keeps the cost small at each play.
    const std::size_t step = std::max<std::size_t>(1, clip.samples.size() / 257);
    for (std::size_t i = 0; i < clip.samples.size(); i += step) mix(static_cast<std::uint16_t>(clip.samples[i]));
    // The stride usually jumps over the last sample, so it is mixed in separately.
    if (!clip.samples.empty()) mix(static_cast<std::uint16_t>(clip.samples.back()));
    return hash;
}

void SetUpSource(ALuint source) {
    // Sounds are not placed in the room: every source plays at the listener, unattenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open(Logger& log, const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        log.ErrorF("audio: no sound device could be opened ({}); the game plays on without sound",
                   deviceName ? deviceName : "the default output");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        log.ErrorF("audio: the sound device {} refused a context (ALC error {:#x}); the game plays on without sound",
                   alcGetString(device, ALC_DEVICE_SPECIFIER), alcGetError(device));
        // The device is closed only after the log line, which still asks it for its name and
        // error.
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(log, device, context, false));
}

std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(Logger& log, int sampleRate) {
    const LoopbackFunctions* loopback = Loopback();
    if (!loopback) {
        log.Error("audio: this OpenAL cannot mix into memory (no ALC_SOFT_loopback)");
        return nullptr;
    }
    ALCdevice* device = loopback->open(nullptr);
    // Two failures share this branch: no device at all, which must not be queried further, and a
    // device that cannot render the format, which still has to be closed.
    if (!device || !loopback->isFormatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        log.ErrorF("audio: OpenAL cannot mix into memory at {} Hz in stereo floats", sampleRate);
        if (device) alcCloseDevice(device);
        return nullptr;
    }
    // Pairs of key and value, ended by a zero. Channels and type must match what Render allocates:
    // two floats a frame.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        log.ErrorF("audio: OpenAL refused a loopback context (ALC error {:#x})", alcGetError(device));
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(log, device, context, true));
}

// Takes over the device and the context; the destructor closes them. The context has to be current
// before the first source is made, because al calls act on the current context.
OpenALBackend::OpenALBackend(Logger& log, ALCdevice* device, ALCcontext* context, bool loopback)
    : log_(log), device_(device), context_(context), loopback_(loopback) {
    MakeCurrent();
    alGenSources(1, &music_);
    SetUpSource(music_);
    effects_.resize(kEffectVoices);
    for (Voice& voice : effects_) {
        alGenSources(1, &voice.source);
        SetUpSource(voice.source);
    }
    // One check covers all the sources made above. A failure is only logged, and the pool keeps
    // its full size.
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        log_.ErrorF("audio: OpenAL could not make its sources (AL error {:#x}); some sounds may not play", error);
}

// The order matters: OpenAL will not delete a buffer that a source still holds, so the sources go
// first. The context is then released as the current one before it is destroyed, and the device
// closes last, once it has no context left.
OpenALBackend::~OpenALBackend() {
    MakeCurrent();
    alSourceStop(music_);
    alDeleteSources(1, &music_);
    for (Voice& voice : effects_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// False means that al calls would not reach this backend's context; the methods that play, set a
// volume or render then leave OpenAL alone.
bool OpenALBackend::MakeCurrent() const {
    // Several backends may live side by side (tests); calls go to whichever context is current.
    return alcGetCurrentContext() == context_ || alcMakeContextCurrent(context_) == ALC_TRUE;
}

// Expects the context to be current already, which PlayMusic and PlayEffect see to. A clip is
// looked up by name, and its fingerprint then decides whether the stored buffer still fits.
std::optional<unsigned> OpenALBackend::BufferFor(const AudioClip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0) return std::nullopt;
    if (clip.channels != 1 && clip.channels != 2) {
        log_.ErrorF("audio: the clip {} has {} channels; only mono and stereo can play", clip.name, clip.channels);
        return std::nullopt;
    }
    const std::uint64_t fingerprint = Fingerprint(clip);
    const auto found = buffers_.find(clip.name);
    if (found != buffers_.end()) {
        if (found->second.fingerprint == fingerprint) return found->second.id;
        // The library replaced the clip: the old buffer goes once nothing plays it.
        StopSourcesUsing(found->second.id);
        alDeleteBuffers(1, &found->second.id);
        buffers_.erase(found);
    }
    Buffer buffer;
    alGenBuffers(1, &buffer.id);
    // The sample count covers both channels: a second of stereo at 44100 Hz is 88200 samples, or
    // 176400 bytes.
    const auto bytes = static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t));
    alBufferData(buffer.id, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(), bytes,
                 clip.sampleRate);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        log_.ErrorF("audio: OpenAL refused the clip {} (AL error {:#x})", clip.name, error);
        alDeleteBuffers(1, &buffer.id);
        return std::nullopt;
    }
    buffer.samples = clip.samples.size();
    buffer.sampleRate = clip.sampleRate;
    buffer.fingerprint = fingerprint;
    // Reached only after a successful upload, so a refused clip is not remembered and is tried
    // again at its next play. Any older entry of this name was erased above, so the emplace does
    // insert.
    buffers_.emplace(clip.name, buffer);
    return buffer.id;
}

void OpenALBackend::StopSourcesUsing(unsigned buffer) {
    auto release = [buffer](ALuint source) {
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        // A source that has finished still holds its buffer, so the test is on what is attached,
        // not on what is playing.
        if (static_cast<unsigned>(attached) != buffer) return;
        // Stopping comes first, because OpenAL does not let the buffer of a playing source be
        // changed.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    };
    release(music_);
    for (const Voice& voice : effects_) release(voice.source);
}

void OpenALBackend::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    if (!MakeCurrent()) return;
    // The old music stops before the new clip is looked at, so a clip that cannot play leaves
    // silence. The source also has to be stopped before it can take another buffer.
    alSourceStop(music_);
    const std::optional<unsigned> buffer = BufferFor(clip);
    if (!buffer) return;
    alSourcei(music_, AL_BUFFER, static_cast<ALint>(*buffer));
    alSourcei(music_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(music_, AL_GAIN, volume);
    alSourcePlay(music_);
}

void OpenALBackend::StopMusic() {
    if (MakeCurrent()) alSourceStop(music_);
}

void OpenALBackend::SetMusicVolume(float volume) {
    if (MakeCurrent()) alSourcef(music_, AL_GAIN, volume);
}

void OpenALBackend::PlayEffect(const AudioClip& clip, float volume) {
    if (!MakeCurrent()) return;
    const std::optional<unsigned> buffer = BufferFor(clip);
    if (!buffer) return;
    Voice* chosen = nullptr;
    // The first voice that is not playing ends the search. If all are busy, the lowest started
    // wins: with voices numbered 5 to 20, number 5 is cut off and the new effect becomes 21.
    for (Voice& voice : effects_) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            chosen = &voice;
            break;
        }
        if (!chosen || voice.started < chosen->started) chosen = &voice;
    }
    assert(chosen);
    alSourceStop(chosen->source);
    alSourcei(chosen->source, AL_BUFFER, static_cast<ALint>(*buffer));
    // Kept unscaled so that SetEffectsVolume can work out the gain afresh: 0.5 under an effects
    // volume of 0.4 sounds at 0.2.
    chosen->volume = volume;
    chosen->started = ++effectCount_;
    alSourcef(chosen->source, AL_GAIN, volume * effectsVolume_);
    alSourcePlay(chosen->source);
}

void OpenALBackend::SetEffectsVolume(float volume) {
    // Stored before the context is checked, so later effects use the new volume even if the switch
    // fails now.
    effectsVolume_ = volume;
    if (!MakeCurrent()) return;
    // Effects already sounding follow too: switching effects off silences them at once.
    for (const Voice& voice : effects_) alSourcef(voice.source, AL_GAIN, voice.volume * effectsVolume_);
}

// OpenAL mixes on its own thread (or, in loopback, when Render asks): nothing to do a frame.
void OpenALBackend::Update(double) {}

std::vector<float> OpenALBackend::Render(int frames) {
    assert(loopback_ && "OpenALBackend::Render: only a loopback backend renders into memory; use OpenLoopback");
    // Two floats a frame, so 512 frames give 1024 values. The buffer starts as silence and is
    // returned that way if rendering is not possible; zero or negative frames give an empty one.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    const LoopbackFunctions* loopback = Loopback();
    if (!loopback_ || !loopback || frames <= 0 || !MakeCurrent()) return out;
    loopback->render(device_, out.data(), frames);
    return out;
}

std::unique_ptr<AudioBackend> CreateOpenALBackend(Logger& log) { return OpenALBackend::Open(log); }

}  // namespace engine
