/*
 * Answers each request by looking the clip's name up in the library at that moment, and falls back
 * to the clip passed in when the library has nothing with samples. The current music is remembered
 * in music_ with its start time, so that Update can change over to the library's clip and
 * SetOutput can restart it elsewhere. The clock is the last time given to Update.
 */
#include "engine/audio/LatestClipOutput.h"

#include <cassert>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"

namespace engine {
namespace {

bool Audible(const std::shared_ptr<const AudioClip>& clip) { return clip && !clip->samples.empty(); }

}  // namespace

LatestClipOutput::LatestClipOutput(std::unique_ptr<AudioBackend> output, const ClipLibrary& library)
    : output_(std::move(output)), library_(library) {
    assert(output_ && "LatestClipOutput: give it the output to play through");
}

void LatestClipOutput::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    std::shared_ptr<const AudioClip> latest = library_.Find(clip.name);
    // A null playing is what makes Update keep looking for the clip.
    if (!Audible(latest)) latest.reset();
    output_->PlayMusic(latest ? *latest : clip, volume, loop);
    music_ = Music{clip.name, std::move(latest), volume, loop, now_};
}

void LatestClipOutput::StopMusic() {
    music_.reset();
    output_->StopMusic();
}

void LatestClipOutput::SetMusicVolume(float volume) {
    if (music_) music_->volume = volume;
    musicVolume_ = volume;
    output_->SetMusicVolume(volume);
}

void LatestClipOutput::SetOutput(std::unique_ptr<AudioBackend> output) {
    assert(output && "LatestClipOutput::SetOutput: give it the output to play through");
    output_ = std::move(output);
    // Volumes and time go over before the music, so it starts on the new output with the current
    // settings.
    output_->SetEffectsVolume(effectsVolume_);
    if (musicVolume_) output_->SetMusicVolume(*musicVolume_);
    output_->Update(now_);
    if (!music_) return;
    std::shared_ptr<const AudioClip> latest = library_.Find(music_->name);
    if (!Audible(latest)) return;  // a stand-in: Update starts the real clip once it is made
    StartFromTheBeginning(std::move(latest));
}

void LatestClipOutput::StartFromTheBeginning(std::shared_ptr<const AudioClip> clip) {
    output_->PlayMusic(*clip, music_->volume, music_->loop);
    // Once playing is set, Update leaves this music alone; the shared pointer also keeps the clip
    // alive.
    music_->playing = std::move(clip);
    music_->started = now_;
}

void LatestClipOutput::PlayEffect(const AudioClip& clip, float volume) {
    const std::shared_ptr<const AudioClip> latest = library_.Find(clip.name);
    output_->PlayEffect(Audible(latest) ? *latest : clip, volume);
}

void LatestClipOutput::SetEffectsVolume(float volume) {
    effectsVolume_ = volume;
    output_->SetEffectsVolume(volume);
}

void LatestClipOutput::Update(double now) {
    now_ = now;
    if (music_ && !music_->playing) {
        std::shared_ptr<const AudioClip> made = library_.Find(music_->name);
        // A 3 second clip started at 10 and found at 13.5 is dropped, but found at 12 it plays.
        const bool over = !music_->loop && Audible(made) && now - music_->started >= made->LengthSeconds();
        if (over) {
            music_.reset();
        } else if (Audible(made)) {
            StartFromTheBeginning(std::move(made));
        }
    }
    output_->Update(now);
}

}  // namespace engine
