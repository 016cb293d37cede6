/*
 * Pins down how note text is read: single pitch names to MIDI numbers and frequencies, then whole
 * lines to timed notes. A bad pitch gives an empty optional, while a bad line gives an error text
 * that names the token.
 */
#include "engine/audio/NoteSequence.h"

#include <gtest/gtest.h>

namespace engine {

TEST(NoteSequence, PitchNames) {
    struct Case {
        const char* name;
        std::optional<int> midi;
    };
    // Accidentals may cross the octave: Cb4 is one below C4, so 59, the same as B3. C-1 is 0, the
    // lowest note; C10 would be 132, above MIDI's limit of 127.
    for (const Case& c :
         {Case{"C4", 60}, Case{"A4", 69}, Case{"c4", 60}, Case{"C#4", 61}, Case{"Db4", 61}, Case{"B3", 59},
          Case{"Cb4", 59}, Case{"A0", 21}, Case{"C-1", 0}, Case{"H4", std::nullopt}, Case{"C", std::nullopt},
          Case{"C10", std::nullopt}, Case{"C#", std::nullopt}, Case{"4", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(MidiNoteOf(c.name), c.midi) << c.name;
    }
    EXPECT_DOUBLE_EQ(MidiFrequency(69), 440.0);
    EXPECT_NEAR(MidiFrequency(60), 261.626, 0.001);
    EXPECT_NEAR(*FrequencyOf("A5"), 880.0, 1e-9);
    EXPECT_NEAR(*FrequencyOf("523.25"), 523.25, 1e-9);
    EXPECT_FALSE(FrequencyOf("loud"));
}

TEST(NoteSequence, NotesFollowEachOtherAndLengthsCarryOn) {
    const NoteLine line = ParseNoteLine("A4:1 B4 C5:2 | r:0.5 E4+A4:1.5@0.6 |\n D5");
    ASSERT_TRUE(line.error.empty()) << line.error;
    ASSERT_EQ(line.notes.size(), 6u);
    // The half-beat rest moves the chord from 4 to 4.5. Both its notes start there and last 1.5,
    // so D5 starts at 6, inherits 1.5 and ends the line at 7.5.
    const double beats[] = {0, 1, 2, 4.5, 4.5, 6};
    const double lengths[] = {1, 1, 2, 1.5, 1.5, 1.5};
    const int midi[] = {69, 71, 72, 64, 69, 74};
    for (std::size_t i = 0; i < line.notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(line.notes[i].beat, beats[i]) << i;
        EXPECT_DOUBLE_EQ(line.notes[i].beats, lengths[i]) << i;
        EXPECT_EQ(line.notes[i].midi, midi[i]) << i;
    }
    EXPECT_FLOAT_EQ(line.notes[3].velocity, 0.6f);
    EXPECT_FLOAT_EQ(line.notes[5].velocity, 1.0f);  // velocity does not carry on
    EXPECT_EQ(line.notes[3].chordIndex, 0);
    EXPECT_EQ(line.notes[4].chordIndex, 1);
    EXPECT_DOUBLE_EQ(line.lengthBeats, 7.5);
}

TEST(NoteSequence, BadTokensAreNamed) {
    for (const char* text : {"A4 X4", "A4:0", "A4:-1", "A4:fast", "A4@2", "A4@", "C4+Q4", "A4:1:2"}) {
        const NoteLine line = ParseNoteLine(text);
        EXPECT_FALSE(line.error.empty()) << text;
    }
    // The error must point at the faulty token, not at the valid C4 before it.
    EXPECT_NE(ParseNoteLine("C4 X4:2").error.find("X4"), std::string::npos);
}

}  // namespace engine
