// The profile file: reading like the private-profile functions, and edits that touch only their lines.
#include "settings/profile.h"

#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kirandel {
namespace {

using namespace std::string_literals;
using testing::Sjis;

// Pins down how Profile reads values out of profile text and how WithWrites edits that text,
// wholly in memory. Reading texts is checked against one shared sample; integers and edits build a
// small Profile for each table row. WithWrites gives back the new bytes, which the last two tests
// turn into a Profile again to see that written values read back. The tables run in loops, so each
// check also prints the row's keys, value or name.
std::string Join(const std::vector<std::string>& lines, const std::string& lineBreak) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + lineBreak;
    }
    return text;
}

const std::string kZo = Sjis("ゾ"); // its second byte is ']'
const std::string kA = Sjis("ア");  // second byte 'A'
const std::string kYa = Sjis("ャ"); // second byte 'a'

// Built on the first call, when the constants above are ready, and shared by all rows. The s after
// the last of the joined literals makes the whole run a std::string, so the NUL in the nul line
// stays in the text instead of ending it.
const Profile& Sample() {
    static const Profile profile("stray=before any section\n"
                                 "; a comment\n"
                                 "[ENV]\n"
                                 "TopMost = YES  \n"
                                 "  Padded\t=\t value \t\n"
                                 "double=\"  two  \"\n"
                                 "single=' x '\n"
                                 "mismatched='abc\"\n"
                                 "lonequote='\n"
                                 "empty=\n"
                                 "blanks=   \n"
                                 "kanji=\x8C\x8E\x8C\x8E\n"
                                 "dup=first\n"
                                 "DUP=second\n"
                                 "nul=ab\0cd\n"
                                 "equals=a=b\n"
                                 "=no name\n"
                                 ";TopMost=NO\n"
                                 "no equals sign\n"
                                 "[env]\n"
                                 "Extra=from the repeated section\n"
                                 "[  Spaced  ] trailing text\n"
                                 "k=spaced\n"
                                 "[broken\n"
                                 "after=still in Spaced\n"
                                 "["s +
                                 kZo + "]\n" + "k=zo\n" + kA + "=a\n" + kYa + "=ya\n" +
                                 "[CRLF]\r\n"
                                 "k=crlf\r\n"
                                 "cr=x\r\r\n"
                                 "[Last]\n"
                                 "k=no final line break");
    return profile;
}

TEST(Profile, ReadsTextsAsTheProfileFunctionsDo) {
    struct {
        std::string section;
        std::string key;
        std::size_t maxBytes;
        std::string expected;
    } const cases[] = {
        {"ENV", "TopMost", 127, "YES"},
        {"env", "topmost", 127, "YES"}, // names match in any case
        {"ENV", "padded", 127, "value"},
        {"ENV", "double", 127, "  two  "}, // quotes keep the blanks inside
        {"ENV", "single", 127, " x "},
        {"ENV", "mismatched", 127, "'abc\""},
        {"ENV", "lonequote", 127, "'"},
        {"ENV", "empty", 127, ""}, // present and empty: not the default
        {"ENV", "blanks", 127, ""},
        {"ENV", "kanji", 3, "\x8C\x8E"}, // the second character does not fit whole
        {"ENV", "kanji", 4, "\x8C\x8E\x8C\x8E"},
        {"ENV", "single", 2, " x"}, // quotes go before the cut
        {"ENV", "dup", 127, "first"},
        {"ENV", "nul", 127, "ab"},
        {"ENV", "equals", 127, "a=b"},
        {"ENV", "Extra", 127, "<default>"}, // the repeated section is not read
        {"ENV", "stray", 127, "<default>"},
        {"ENV", "missing", 127, "<default>"},
        {"Spaced", "k", 127, "spaced"},
        {"Spaced", "after", 127, "still in Spaced"}, // a '[' line without ']' is no header
        {kZo, "k", 127, "zo"},
        {kZo, kA, 127, "a"},
        {kZo, kYa, 127, "ya"}, // not folded into each other: their second bytes are not letters
        {"CRLF", "k", 127, "crlf"},
        {"CRLF", "cr", 127, "x"},
        {"Last", "k", 127, "no final line break"},
        {"Missing", "k", 127, "<default>"},
        {"Missing", "k", 3, "<de"}, // the default is cut to the buffer too
    };
    // The default is a text that no value in the sample holds, so a key not found cannot pass for
    // one found empty.
    for (const auto& c : cases) {
        EXPECT_EQ(Sample().ReadText(c.section, c.key, "<default>", c.maxBytes), c.expected)
            << "[" << c.section << "] " << c.key;
    }
    // The line "=no name" has an equals sign but no key, and asking for the empty key does not
    // find it.
    EXPECT_FALSE(Sample().RawValue("ENV", "").has_value());
    // RawValue gives all that follows the equals sign, with the blanks that ReadText drops.
    EXPECT_EQ(Sample().RawValue("ENV", "padded"), "\t value \t");
}

// Digits count up to the first other character, after quotes are taken off and one leading minus
// is allowed. The result keeps 16 bits: 70000 - 65536 = 4464, and -32769 + 65536 = 32767. A value
// without digits gives 0; the default is for a missing key.
TEST(Profile, ReadsIntegersAsTheProfileFunctionsDo) {
    struct {
        const char* value;
        std::int16_t expected;
    } const cases[] = {
        {"12abc", 12},
        {"-3", -3},
        {"abc", 0},
        {"", 0},
        {"+5", 0}, // only a minus sign
        {"- 4", 0},
        {"'42'", 42},
        {"70000", 4464}, // the low 16 bits
        {"32768", -32768},
        {"-32769", 32767},
        {"99999999999999999999", -1}, // 10^20 - 1 is 0xFFFF in its low 16 bits
    };
    for (const auto& c : cases) {
        const Profile profile(std::string("[S]\nk=") + c.value + "\n");
        EXPECT_EQ(profile.ReadInt("S", "k", 77), c.expected) << c.value;
    }
    EXPECT_EQ(Profile("[S]\n").ReadInt("S", "k", 77), 77);
    EXPECT_EQ(Profile("").ReadInt("S", "k", -1), -1);
}

// Names match in any case and the file's spelling stays. The new value replaces everything from
// the first nonblank after the equals sign to the line break, so "x = 1 " becomes "x = 9". New
// keys go right after the section's last key, ahead of comments below it, and added lines take the
// file's kind of line break, or a line feed in a new file.
TEST(Profile, WritesTouchOnlyTheirLines) {
    struct {
        const char* name;
        std::string before;
        // Applied as one batch: the second ENV write lands beside the first although a LOCAL write
        // stands between them. Only the first section of a name is looked at, so q is added to [A]
        // although [a] has one.
        std::vector<ProfileWrite> writes;
        // Each CR, LF or NUL in a value becomes one blank, so a value cannot begin a line of its
        // own: the CR LF before [B] turns into two blanks.
        std::string after;
    } const cases[] = {
        {"nothing written", "[A]\r\nx=1\r\n; note\r\n", {}, "[A]\r\nx=1\r\n; note\r\n"},
        {"value replaced in place, line break and blanks kept",
         "; top\r\n[A]\r\nx = 1 \r\ny=2\r\n",
         {{"a", "X", "9"}},
         "; top\r\n[A]\r\nx = 9\r\ny=2\r\n"},
        {"key added after the last key of its section",
         "[A]\r\nx=1\r\n; about B\r\n\r\n[B]\r\ny=2\r\n",
         {{"A", "z", "3"}, {"A", "w", "4"}},
         "[A]\r\nx=1\r\nz=3\r\nw=4\r\n; about B\r\n\r\n[B]\r\ny=2\r\n"},
        {"key added to a section without keys", "[A]\n[B]\n", {{"A", "k", "v"}}, "[A]\nk=v\n[B]\n"},
        {"section created at the end", "[A]\nx=1\n", {{"B", "k", "v"}}, "[A]\nx=1\n[B]\nk=v\n"},
        {"no final line break", "[A]\nx=1", {{"A", "y", "2"}}, "[A]\nx=1\ny=2\n"},
        {"no final line break, new section", "[A]\r\nx=1", {{"B", "y", "2"}}, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"replacing the unterminated last line", "[A]\nx=1", {{"A", "x", "2"}}, "[A]\nx=2"},
        {"new file",
         "",
         {{"ENV", "TimeZone", "540"}, {"LOCAL", "CITY0", "x"}, {"ENV", "k", "v"}},
         "[ENV]\nTimeZone=540\nk=v\n[LOCAL]\nCITY0=x\n"},
        {"first of duplicates written",
         "[A]\nk=1\nk=2\n[a]\nk=3\nq=4\n",
         {{"A", "k", "9"}, {"A", "q", "8"}},
         "[A]\nk=9\nk=2\nq=8\n[a]\nk=3\nq=4\n"},
        {"key written twice keeps the last value",
         "[A]\nk=1\n",
         {{"A", "k", "2"},
          {"A", "k", "3"},
          {"A", "n", "4"},
          {"A", "n", "5"},
          {"B", "m", "6"},
          {"B", "m", "7"}},
         "[A]\nk=3\nn=5\n[B]\nm=7\n"},
        {"empty value", "[A]\nk=1\n", {{"A", "k", ""}}, "[A]\nk=\n"},
        {"blank value replaced from the equals sign", "[A]\nk=   \n", {{"A", "k", "v"}}, "[A]\nk=v\n"},
        {"line breaks and NUL in a value become blanks",
         "[A]\n",
         {{"A", "k", "a\r\n[B]\nk=\0x"s}},
         "[A]\nk=a  [B] k= x\n"},
        {"CP932 bytes and unknown text untouched",
         "[A]\n" + Sjis("名前=東京") + "\n\xFF\xFE garbage\n" + "[" + kZo + "]\nk=1\n",
         {{kZo, "k", "2"}},
         "[A]\n" + Sjis("名前=東京") + "\n\xFF\xFE garbage\n" + "[" + kZo + "]\nk=2\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Profile(c.before).WithWrites(c.writes), c.after) << c.name;
    }
}

TEST(Profile, WrittenValuesReadBack) {
    // One write replaces a key, one adds a key to a section without any, one creates a section.
    // The quotes round the blank are stored as given; without them it would read back empty.
    const std::vector<ProfileWrite> writes = {
        {"ENV", "TopMost", "NO"}, {"Form", "Separator1", "' '"}, {"New", "k", "v"}};
    const Profile edited(Profile(Join({"[ENV]", "TopMost=YES", "[Form]"}, "\r\n")).WithWrites(writes));
    EXPECT_EQ(edited.ReadText("ENV", "TopMost", "", 127), "NO");
    EXPECT_EQ(edited.ReadText("Form", "Separator1", "", 8), " ");
    EXPECT_EQ(edited.ReadText("NEW", "K", "", 127), "v");
}

// Outside input: whatever the file holds, reading gives the values of the rules, quickly.
TEST(Profile, SurvivesHostileFiles) {
    std::string bytes = "\xEF\xBB\xBF[bom]\n";
    bytes += std::string(1 << 20, 'x') + "=" + std::string(1 << 20, '\x81') + "\n"; // a 2 MB line
    for (int i = 0; i < 5000; ++i) {
        bytes += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    }
    // The s keeps the NULs. The text ends in a lone double-byte lead byte, and the next append
    // starts with a line feed: that must still end the line, or [ENV] would not begin one and
    // TopMost would not be found.
    bytes += "\0\0[\0]\n=\n[\n]\n\x81"s;
    bytes += "\n[ENV]\nTopMost=NO\n[S4999]\nk=again";
    const Profile profile(bytes);
    EXPECT_EQ(profile.ReadText("ENV", "TopMost", "", 127), "NO");
    // The second [S4999] at the end holds "again", which would read as 0; 4999 shows that the
    // first section answers.
    EXPECT_EQ(profile.ReadInt("S4999", "k", -1), 4999);
    EXPECT_EQ(profile.ReadInt("s17", "K", -1), 17);
    // An empty batch gives the input back byte for byte, the malformed lines included.
    EXPECT_EQ(profile.WithWrites({}), bytes);
    const Profile edited(profile.WithWrites(std::vector<ProfileWrite>{{"S17", "k", "x"}, {"ENV", "n", "1"}}));
    EXPECT_EQ(edited.ReadText("S17", "k", "", 127), "x");
    EXPECT_EQ(edited.ReadText("S18", "k", "", 127), "18");
    // Replacing 17 by x takes one byte off; the added line n=1 with its line feed puts four on.
    EXPECT_EQ(edited.Bytes().size(), bytes.size() - 1 + 4);
}

} // namespace
} // namespace kirandel
