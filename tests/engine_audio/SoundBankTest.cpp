// The sound-bank format: what it accepts, and that every mistake names the file and the entry.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundBank.h"

namespace {

using engine::NoteFrequency;
using engine::ParseSoundBank;

TEST(SoundBankTest, NoteNamesGiveEqualTemperedPitches) {
    EXPECT_NEAR(*NoteFrequency("A4"), 440.0f, 1e-3f);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(*NoteFrequency("C4"), 261.626f, 1e-2f);
    EXPECT_NEAR(*NoteFrequency("Bb3"), *NoteFrequency("A#3"), 1e-4f);
    // The octave may be negative. A-1 is five octaves below A4: 440 / 32 = 13.75.
    EXPECT_NEAR(*NoteFrequency("A-1"), 13.75f, 1e-3f);
    // Refused are unknown letters, lower case, a missing octave, an octave of two digits, stray
    // characters and the empty string.
    for (const char* bad : {"H4", "A", "A10", "a4", "C#", "Cx4", ""}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(SoundBankTest, StepGridsBecomeNotesWithTiesChordsAndAccents) {
    // The grid has four steps of 0.5 beat, which is 2 beats and exactly fills one bar of two. A
    // looping track of another length would be refused.
    const auto parsed = ParseSoundBank(R"({
      "instruments": {"i": {"voices": [{"wave": "sine"}]}},
      "events": {"e": {"loop": true, "tempo": 120, "bars": 1, "beatsPerBar": 2,
        "tracks": [{"instrument": "i", "step": 0.5, "notes": "A4 - C4+E4^ x_"}]}}})",
                                       "test.json");
    ASSERT_TRUE(parsed.bank) << parsed.error;
    // The event lists its tracks directly, without layers, and the parser puts them into a single
    // first layer.
    const auto& notes = parsed.bank->events[0].layers[0].tracks[0].notes;
    // Four steps give four notes: the tie adds none, since it lengthens A4, and the chord adds
    // two.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_FLOAT_EQ(notes[0].lengthBeats, 1.0f); // A4 held for a second step
    EXPECT_FLOAT_EQ(notes[1].beat, 1.0f);
    EXPECT_FLOAT_EQ(notes[2].beat, 1.0f); // the chord's two notes start together
    // The ^ raises the chord to full velocity, while the _ on the last step keeps that hit below
    // half.
    EXPECT_FLOAT_EQ(notes[2].velocity, 1.0f);
    EXPECT_FLOAT_EQ(notes[3].pitchHz, 0.0f); // "x" is unpitched
    EXPECT_LT(notes[3].velocity, 0.5f);
}

// Kept at namespace scope because the TooDeep case stores only its c_str() pointer, which must
// stay valid until that case runs.
const std::string DeepBank = "{\"events\": " + std::string(100, '[') + std::string(100, ']') + "}";

struct BrokenBank {
    // Becomes the last part of the test's name, so it must be unique and use only letters, digits
    // or underscores.
    const char* name;
    const char* json;
    const char* mentions; // besides the file name
};

class BrokenBankTest : public ::testing::TestWithParam<BrokenBank> {};

TEST_P(BrokenBankTest, TheErrorNamesTheFileAndTheEntry) {
    // The text is the first argument; the second is just the name the error has to carry.
    const auto parsed = ParseSoundBank(GetParam().json, "Sounds/bank.json");
    // Has to stop the test: if a broken bank parses, there is no error worth searching.
    ASSERT_FALSE(parsed.bank);
    EXPECT_NE(parsed.error.find("Sounds/bank.json"), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find(GetParam().mentions), std::string::npos) << parsed.error;
}

// Voices and tracks are counted from 1 in the messages. In TrackDoesNotFillTheLoop, two bars at
// the default of four beats make 8 beats, while "C4 . ." at step 1 covers 3. The two number cases
// fail at different stages: 1e400 is beyond a double, so reading the JSON already fails, while
// 1e39 fits a double but not a float (about 3.4e38 at most) and is refused at its field.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBankTest,
    ::testing::Values(
        BrokenBank{"NotJson", R"({"events": )", "not valid JSON"},
        BrokenBank{"NoEvents", R"({"events": {}})", "\"events\""},
        BrokenBank{"UnknownWave", R"({"events": {"Fight/Hit": {"voices": [{"wave": "sinus"}]}}})", "event \"Fight/Hit\": voice 1: unknown wave \"sinus\""},
        BrokenBank{"MisspeltKey", R"({"events": {"Tap": {"voices": [{"wave": "sine", "decya": 1}]}}})", "event \"Tap\": voice 1: unknown key \"decya\""},
        BrokenBank{"OutOfRange", R"({"events": {"Tap": {"voices": [{"wave": "sine", "sustain": 2}]}}})", "\"sustain\" is 2"},
        BrokenBank{"BadNote", R"({"instruments": {"i": {"voices": [{"wave": "sine"}]}},
                   "events": {"Tune": {"tracks": [{"instrument": "i", "notes": "C4 H4"}]}}})", "event \"Tune\": track 1: \"H4\" is not a note"},
        BrokenBank{"UnknownInstrument", R"({"events": {"Tune": {"tracks": [{"instrument": "lute", "notes": "C4"}]}}})", "unknown instrument \"lute\""},
        BrokenBank{"UnknownPattern", R"({"instruments": {"i": {"voices": [{"wave": "sine"}]}},
                   "events": {"Tune": {"tracks": [{"instrument": "i", "patterns": {"a": "C4"}, "sequence": "a b"}]}}})", "unknown pattern \"b\""},
        BrokenBank{"TrackDoesNotFillTheLoop", R"({"instruments": {"i": {"voices": [{"wave": "sine"}]}},
                   "events": {"Loop": {"loop": true, "bars": 2, "layers": [{"name": "bass", "tracks": [{"instrument": "i", "step": 1, "notes": "C4 . ."}]}]}}})", "layer \"bass\", track 1: 3 beats do not fill the loop of 8 beats"},
        BrokenBank{"LayerUnderUnknownParameter", R"({"events": {"Loop": {"loop": true, "seconds": 2, "parameters": ["Music"],
                   "layers": [{"name": "rain", "parameter": "Rain", "curve": [[0, 0], [1, 1]], "voices": [{"wave": "noise"}]}]}}})", "layer \"rain\": parameter \"Rain\""},
        BrokenBank{"BrokenInstrument", R"({"instruments": {"koto": {"voices": [{"wave": "pluck", "brightness": "high"}]}}, "events": {"x": {"voices": [{"wave": "sine"}]}}})", "instrument \"koto\": voice 1: \"brightness\" must be a number"},
        BrokenBank{"NumberBeyondDouble", R"({"events": {"Tap": {"voices": [{"wave": "sine", "gain": 1e400}]}}})", "number overflow"},
        BrokenBank{"NumberBeyondFloat", R"({"events": {"Tap": {"voices": [{"wave": "sine", "freq": 1e39}]}}})", "\"freq\" must be a number"},
        BrokenBank{"TooDeep", DeepBank.c_str(), "nested deeper than"},
        BrokenBank{"LoopWithoutLength", R"({"events": {"Loop": {"loop": true, "voices": [{"wave": "sine"}]}}})", "event \"Loop\": a loop needs"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
