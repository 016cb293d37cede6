#pragma once
// Clips as RIFF/WAVE files (16-bit PCM), to listen to what the synthesiser made or to
// look at it with other tools.

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Files.h"

namespace engine {

class Logger;

// The whole file's bytes.
std::string EncodeWav(const AudioClip& clip);
// A 16-bit PCM file back into a clip named name; nullopt when the bytes are not one.
std::optional<AudioClip> DecodeWav(std::string_view bytes, std::string name);
// Failures are logged with the path; false then.
bool WriteWavFile(Logger& log, const std::string& path, const AudioClip& clip,
                  Durability durability = Durability::Synced);

}  // namespace engine
