/*
 * Turns a line of written notes into timed notes, and pitch names into MIDI numbers and
 * frequencies. ParseNoteLine cuts the text into tokens at spaces and bars, strips velocity and
 * then length from the end of each, and hands what remains to MidiNoteOf pitch by pitch while a
 * running beat gives the start times. The first bad token ends the reading with an error; notes
 * read before it stay in the result, but lengthBeats stays 0.
 */
#include "engine/audio/NoteSequence.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {
namespace {

// Reads a decimal number covering all of text (no locale, no exponent): from_chars for
// floats is missing from the web build's library.
std::optional<double> ParseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0.0, scale = 1.0;
    bool digits = false, point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                // For "25.5" the value goes 2, 25, and then scale drops to 0.1 and adds 0.5.
                scale /= 10.0;
                value += (c - '0') * scale;
            } else {
                value = value * 10.0 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // Runs one step past the end so that the last part is added too. "C4+" therefore yields an
    // empty second part, which MidiNoteOf refuses.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::optional<int> MidiNoteOf(std::string_view pitch) {
    if (pitch.size() < 2) return std::nullopt;
    // Semitones above C, not above A, because the octave number changes at C.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pitch[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    std::size_t at = 1;
    if (pitch[at] == '#')
        ++semitone, ++at;
    else if (pitch[at] == 'b')
        --semitone, ++at;
    std::string_view octaveText = pitch.substr(at);
    bool negative = false;
    if (!octaveText.empty() && octaveText[0] == '-') negative = true, octaveText.remove_prefix(1);
    // Exactly one digit must remain, so octaves run from -9 to 9 and "C#" without an octave is
    // refused.
    if (octaveText.size() != 1 || !std::isdigit(static_cast<unsigned char>(octaveText[0]))) return std::nullopt;
    const int octave = (octaveText[0] - '0') * (negative ? -1 : 1);
    // Bb5 is (5 + 1) * 12 + 10 = 82. Cb4 has semitone -1 and gives 59, the same as B3.
    return (octave + 1) * 12 + semitone;
}

double MidiFrequency(double midiNote) { return 440.0 * std::exp2((midiNote - 69.0) / 12.0); }

std::optional<double> FrequencyOf(std::string_view pitchOrHertz) {
    if (const auto midi = MidiNoteOf(pitchOrHertz)) return MidiFrequency(*midi);
    return ParseDecimal(pitchOrHertz);
}

NoteLine ParseNoteLine(std::string_view text) {
    NoteLine line;
    // beats lives outside the loop so that a token without a length, rests included, takes over
    // the previous one's.
    double beat = 0.0, beats = 1.0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '|') ++end;
        const std::string_view token = text.substr(i, end - i);
        i = end;

        std::string_view pitches = token;
        float velocity = 1.0f;
        if (const auto at = pitches.find('@'); at != std::string_view::npos) {
            const auto v = ParseDecimal(pitches.substr(at + 1));
            if (!v || *v > 1.0) {
                line.error = fmt::format("\"{}\": the velocity after @ must be a number from 0 to 1", token);
                return line;
            }
            velocity = static_cast<float>(*v);
            pitches = pitches.substr(0, at);
        }
        if (const auto colon = pitches.find(':'); colon != std::string_view::npos) {
            const auto b = ParseDecimal(pitches.substr(colon + 1));
            if (!b || *b <= 0.0) {
                line.error = fmt::format("\"{}\": the length after : must be a positive number of beats", token);
                return line;
            }
            beats = *b;
            pitches = pitches.substr(0, colon);
        }
        if (pitches != "r") {
            int chordIndex = 0;
            for (const std::string_view pitch : Split(pitches, '+')) {
                const auto midi = MidiNoteOf(pitch);
                if (!midi) {
                    line.error = fmt::format("\"{}\": \"{}\" is not a pitch such as C4, F#3 or Bb5, nor r for a rest",
                                             token, pitch);
                    return line;
                }
                line.notes.push_back({beat, beats, *midi, velocity, chordIndex++});
            }
        }
        // The pitches of a chord share one start, and the beat moves on once per token. "A4:1 B4
        // C5:2" starts notes at 0, 1 and 2 and ends at 4.
        beat += beats;
    }
    line.lengthBeats = beat;
    return line;
}

}  // namespace engine
