// The melody language and the play operations' calls on the sound device.
#include "events/melody.h"
#include "events/sound_player.h"

#include "tests/support/recording_sound.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kirandel {

// Found by the test framework through the note's namespace.
void PrintTo(const MelodyNote& note, std::ostream* os) {
    *os << note.Value << "/" << note.Length;
}

namespace {

using kirandel::testing::CallLog;
using kirandel::testing::RecordingSoundDevice;
using kirandel::testing::Sjis;

// The parsed notes are copied into a vector so that they compare directly with a case's expected
// notes.
std::vector<MelodyNote> Notes(const std::string& text) {
    const MelodyNoteList list = ParseMelody(text);
    return {list.begin(), list.end()};
}

std::vector<MelodyNote> Repeat(MelodyNote note, std::size_t count) {
    return std::vector<MelodyNote>(count, note);
}

struct MelodyCase {
    const char* name;
    // A std::string rather than a C string, since a case may hold a zero byte, as "C\0D" does with
    // its explicit length 3.
    std::string text;
    std::vector<MelodyNote> notes;
};

// Case names hold spaces, which the framework does not accept in test names, so the tests are
// numbered and this printer shows the name.
void PrintTo(const MelodyCase& c, std::ostream* os) {
    *os << c.name;
}

class MelodyTest : public ::testing::TestWithParam<MelodyCase> {};

TEST_P(MelodyTest, Notes) {
    EXPECT_EQ(Notes(GetParam().text), GetParam().notes);
}

// A value is 12 * octave + semitone + 1, with 12 added for a '>' and taken off for a '<'. Octave 4
// and length 16 are the defaults, so C is 4 * 12 + 0 + 1 = 49. The octave is the byte after the
// 'o' minus '0': 'X' is 88 - 48 = 40, which gives 40 * 12 + 1 = 481. Lengths wrap as signed 16-bit
// numbers: 40000 - 65536 = -25536. The trail bytes of the two Shift-JIS characters are the letters
// 'A' and 'c', hence two notes.
const MelodyCase kMelodyCases[] = {
    {"empty", "", {}},
    {"default", "o5t24CCCCC", Repeat({61, 24}, 5)},
    {"scale", "cdefgab", {{49, 16}, {51, 16}, {53, 16}, {54, 16}, {56, 16}, {58, 16}, {60, 16}}},
    {"upper and lower case alike",
     "CDEFGAB",
     {{49, 16}, {51, 16}, {53, 16}, {54, 16}, {56, 16}, {58, 16}, {60, 16}}},
    {"sharp", "C+", {{50, 16}}},
    {"flat", "C-", {{48, 16}}},
    {"two sharps", "D++", {{53, 16}}},
    {"sharp stamps the length set after the note", "CT8+", {{50, 8}}},
    {"sign before the first note does nothing", "+-C", {{49, 16}}},
    {"t without digits is length 0", "tC", {{49, 0}}},
    {"t run wraps in 16 bits", "t65537Ct40000D", {{49, 1}, {51, -25536}}},
    {"stray digit ignored", "C8", {{49, 16}}},
    {"octave takes one byte only", "o10C", {{13, 16}}},
    {"octave takes any byte", "oXC", {{481, 16}}},
    {"octave takes a note letter", "OCC", {{229, 16}}},
    {"octave takes a high byte",
     "o\xFF"
     "C",
     {{2485, 16}}},
    {"octave letter at the end reads nothing more", "CO", {{49, 16}}},
    {"octave keeps the transposition", ">o1C", {{25, 16}}},
    {"transposition up", ">>C", {{73, 16}}},
    {"transposition adds up", "<>>C", {{61, 16}}},
    {"transposition below zero", "<<<<<C", {{-11, 16}}},
    {"blanks, rests and punctuation ignored", " C, R P. #D", {{49, 16}, {51, 16}}},
    {"ends at a zero byte", std::string("C\0D", 3), {{49, 16}}},
    {"lead bytes ignored, trail bytes read", Sjis("アツ"), {{58, 16}, {49, 16}}},
    {"octave consumes a lead byte", Sjis("oア"), {{1006, 16}}},
    {"lead byte at the end", "C\x83", {{49, 16}}},
    {"at most 64 notes", std::string(70, 'C'), Repeat({49, 16}, 64)},
    {"no sign after the 64th note", std::string(64, 'C') + "+", Repeat({49, 16}, 64)},
};

INSTANTIATE_TEST_SUITE_P(Language, MelodyTest, ::testing::ValuesIn(kMelodyCases));

TEST(PlayBeepMelody, DrivesTheVoiceEvenWithoutNotes) {
    CallLog log;
    RecordingSoundDevice device(log);
    PlayBeepMelody(device, "");
    EXPECT_EQ(log, (CallLog{"open", "start", "wait", "stop", "close"}));
}

// The '+' turns the second C from 5 * 12 + 1 = 61 into 62 after the note was read, so the device
// must get the finished list.
TEST(PlayBeepMelody, QueuesEveryNoteBeforeStarting) {
    CallLog log;
    RecordingSoundDevice device(log);
    PlayBeepMelody(device, "o5t24CC+");
    EXPECT_EQ(log, (CallLog{"open", "note 61/24", "note 62/24", "start", "wait", "stop", "close"}));
}

TEST(PlayEventSound, SoundTypeChoosesMelodyOrWave) {
    struct Case {
        std::int16_t soundType;
        CallLog expected;
    };
    // Both the melody and the wave name are filled in, so the log shows which one the type picked:
    // 0 takes the melody, 1 and -1 the file.
    const Case cases[] = {
        {0, {"open", "note 49/8", "start", "wait", "stop", "close"}},
        {1, {"wave chime.wav"}},
        {-1, {"wave chime.wav"}},
    };
    for (const Case& c : cases) {
        CallLog log;
        RecordingSoundDevice device(log);
        PlayEventSound(device, SoundSpec{c.soundType, "t8C", "chime.wav"});
        EXPECT_EQ(log, c.expected) << "SoundType " << c.soundType;
    }
}

TEST(PlayWaveFile, PathEndsAtItsZeroByte) {
    CallLog log;
    RecordingSoundDevice device(log);
    // Without the length 11 the string would end at the zero byte and the test would prove
    // nothing.
    PlayWaveFile(device, std::string("a.wav\0b.wav", 11));
    EXPECT_EQ(log, (CallLog{"wave a.wav"}));
}

} // namespace
} // namespace kirandel
