/*
 * Converts clips to WAVE bytes and back through two little-endian helpers that work byte by byte,
 * so the host's byte order plays no part. Decoding walks the chunks until it meets the samples;
 * encoding writes a fixed 44-byte header and then the samples.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>

#include "engine/core/Files.h"

namespace engine {
namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

// The caller makes sure that at + count lies within bytes. The bytes 44 AC 00 00 give 0x44 +
// 0xAC00 = 68 + 44032 = 44100.
std::uint32_t GetLittleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]))
                 << (8 * i);
    return value;
}

}  // namespace

std::optional<AudioClip> DecodeWav(std::string_view bytes, std::string name) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
    AudioClip clip;
    clip.name = std::move(name);
    bool haveFormat = false;
    // The condition keeps the eight bytes of a chunk's id and size readable; a shorter tail ends
    // the walk.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = GetLittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // body is never past the end here, so the subtraction cannot wrap, whereas body + size
        // might.
        if (size > bytes.size() - body) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16 || GetLittleEndian(bytes, body, 2) != 1 || GetLittleEndian(bytes, body + 14, 2) != 16)
                return std::nullopt;  // only 16-bit PCM
            clip.channels = static_cast<int>(GetLittleEndian(bytes, body + 2, 2));
            clip.sampleRate = static_cast<int>(GetLittleEndian(bytes, body + 4, 4));
            if (clip.channels < 1 || clip.sampleRate < 1) return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            // The samples mean nothing without channels and rate, so the format chunk has to come
            // first.
            if (!haveFormat) return std::nullopt;
            // An odd last byte is dropped: a size of 5 gives 2 samples.
            clip.samples.resize(size / 2);
            for (std::size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = static_cast<std::int16_t>(GetLittleEndian(bytes, body + 2 * i, 2));
            return clip;
        }
        // A chunk of 5 bytes moves on by 6, one of 4 by 4.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

std::string EncodeWav(const AudioClip& clip) {
    const auto channels = static_cast<std::uint32_t>(clip.channels > 0 ? clip.channels : 1);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate > 0 ? clip.sampleRate : 44100);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 for WAVE, 24 for the format chunk and
    // 8 for the data header make 36.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, channels, 2);
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * channels * 2, 4);  // bytes a second
    PutLittleEndian(out, channels * 2, 2);         // bytes a frame
    PutLittleEndian(out, 16, 2);                   // bits a sample
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : clip.samples) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

bool WriteWavFile(Logger& log, const std::string& path, const AudioClip& clip, Durability durability) {
    return WriteTextFileAtomic(log, path, EncodeWav(clip), durability);
}

}  // namespace engine
