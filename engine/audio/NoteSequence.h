#pragma once
// The music notation of the sound recipes: a line of notes written one after another.
//
//   "A4:1 B4 C5:2 | r:1 E4+A4:2@0.6"
//
// Each token is a pitch (letter, optional # or b, octave: A4 = 440 Hz), several pitches
// joined by + (a chord), or r (a rest); then optionally :BEATS (how long it lasts, and
// when the next token starts; when left out, the previous token's length, 1 at first)
// and @VELOCITY (0..1, default 1). | marks a bar line and is only there to be read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The MIDI number of a pitch name (C4 = 60, A4 = 69), nullopt when it is not one.
std::optional<int> MidiNoteOf(std::string_view pitch);
// Equal temperament, A4 = 440 Hz.
double MidiFrequency(double midiNote);
// A pitch name or a number of hertz written as text ("C4", "523.25"), nullopt otherwise.
std::optional<double> FrequencyOf(std::string_view pitchOrHertz);

struct SequencedNote {
    double beat = 0.0;   // when it starts, from the start of the line
    double beats = 1.0;  // how long it is held
    int midi = 60;
    float velocity = 1.0f;
    int chordIndex = 0;  // place within its chord, for strumming
};

struct NoteLine {
    std::vector<SequencedNote> notes;
    double lengthBeats = 0.0;  // where the line ends, rests included
    std::string error;         // empty when the whole line was read
};

NoteLine ParseNoteLine(std::string_view text);

}  // namespace engine
