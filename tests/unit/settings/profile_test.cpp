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

// Feeds a profile parser literal bytes and compares what it reads, and the whole text it returns
// after edits, with exact expectations. Reads go through one shared sample; edits start from a
// small text per case, and several results are parsed again to show that written values come back.
// Later tests cover very large and malformed input, and the choice between UTF-8 and CP932. Names
// and values cross the interface in CP932 whatever the file holds, so Japanese expectations go
// through Sjis while file texts may be plain UTF-8 literals. Join ends each line, the last one
// too, with the given break.
std::string Join(const std::vector<std::string>& lines, const std::string& lineBreak) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + lineBreak;
    }
    return text;
}

// The character is 0x83 0x5D, so a search for the closing bracket that looked at single bytes
// would end the section name in the middle of it.
const std::string kZo = Sjis("ゾ"); // its second byte is ']'
const std::string kA = Sjis("ア");  // second byte 'A'
const std::string kYa = Sjis("ャ"); // second byte 'a'

// Built on the first call and shared from then on; being const, no test can change what another
// one reads. The s suffix turns the whole run of adjacent literals into one std::string, so the
// NUL inside the nul line is kept as data instead of ending the text there.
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

// Each row asks the same sample for one key. Keys that occur twice, sections that occur twice and
// lines before the first header are all in that sample, so a wrong choice shows up as another
// line's text.
TEST(Profile, ReadsTextsAsTheProfileFunctionsDo) {
    struct {
        std::string section;
        std::string key;
        // Counts bytes of text, with no room taken for a terminator: at 3 the default comes back
        // as its first three bytes.
        std::size_t maxBytes;
        // The text passed as default below appears here only for keys that must not be found,
        // which keeps a missing key apart from one that is present with an empty value.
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
    for (const auto& c : cases) {
        EXPECT_EQ(Sample().ReadText(c.section, c.key, "<default>", c.maxBytes), c.expected)
            << "[" << c.section << "] " << c.key;
    }
    // The sample has a line that starts with its equals sign. An empty name must not find it.
    EXPECT_FALSE(Sample().RawValue("ENV", "").has_value());
    // The raw value runs from just after the equals sign to the line break with its tabs and
    // blanks, where ReadText gives only the word between them. Comparing the optional with a text
    // also fails if nothing was found.
    EXPECT_EQ(Sample().RawValue("ENV", "padded"), "\t value \t");
}

// Every row gets its own one-key profile. Quotes come off before the digits are read, as the
// quoted 42 shows, and reading stops at the first character that is no digit.
TEST(Profile, ReadsIntegersAsTheProfileFunctionsDo) {
    struct {
        const char* value;
        // Larger numbers wrap instead of being limited: 70000 - 65536 is 4464, 32768 - 65536 is
        // -32768, and -32769 + 65536 is 32767.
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
        // 77 is in no row's expectation: a key that is present but holds no number gives 0, and
        // the default is left for keys that are missing.
        EXPECT_EQ(profile.ReadInt("S", "k", 77), c.expected) << c.value;
    }
    // The section is there but the key is not; the next check has no section either, and a
    // negative default passes through unchanged.
    EXPECT_EQ(Profile("[S]\n").ReadInt("S", "k", 77), 77);
    EXPECT_EQ(Profile("").ReadInt("S", "k", -1), -1);
}

// WithWrites returns the complete new text, so one comparison covers both the edited lines and
// everything that had to stay.
TEST(Profile, WritesTouchOnlyTheirLines) {
    struct {
        const char* name;
        // The line break of added lines follows the file: CRLF text gets CRLF, and an empty file
        // gets a plain newline. An unterminated last line is closed before something is added
        // after it, but stays unterminated when only its value is replaced.
        std::string before;
        // Applied in order, each to the result of those before it. In the new-file case the third
        // write finds the ENV section the first one made, so its key lands there and not in a
        // second section at the end.
        std::vector<ProfileWrite> writes;
        // A replaced value starts at its first non-blank, so the blank after the equals sign stays
        // while blanks behind the old value go: "x = 1 " becomes "x = 9". Line breaks inside a
        // value turn into blanks one for one; otherwise the value could open a section of its own.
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
    // One write for each path: a value replaced, a key added to a section that has none, and a
    // section created.
    const std::vector<ProfileWrite> writes = {
        {"ENV", "TopMost", "NO"}, {"Form", "Separator1", "' '"}, {"New", "k", "v"}};
    // The edited text goes through the constructor again, so the checks below read what a later
    // start would read from disk.
    const Profile edited(Profile(Join({"[ENV]", "TopMost=YES", "[Form]"}, "\r\n")).WithWrites(writes));
    EXPECT_EQ(edited.ReadText("ENV", "TopMost", "", 127), "NO");
    // The quotes are what carries a value that is only a blank; without them the reading would
    // trim it to nothing.
    EXPECT_EQ(edited.ReadText("Form", "Separator1", "", 8), " ");
    EXPECT_EQ(edited.ReadText("NEW", "K", "", 127), "v");
}

// Outside input: whatever the file holds, reading gives the values of the rules, quickly.
TEST(Profile, SurvivesHostileFiles) {
    // The mark alone does not make this UTF-8: the long run of 0x81 bytes that follows is not
    // well-formed, so the text is read as CP932.
    std::string bytes = "\xEF\xBB\xBF[bom]\n";
    bytes += std::string(1 << 20, 'x') + "=" + std::string(1 << 20, '\x81') + "\n"; // a 2 MB line
    for (int i = 0; i < 5000; ++i) {
        bytes += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    }
    // The suffix keeps the NULs in the string. The last byte is a CP932 lead byte directly before
    // the line break added next; if it took that break as its second byte, the ENV header would be
    // lost.
    bytes += "\0\0[\0]\n=\n[\n]\n\x81"s;
    // S4999 appears a second time with another value, and the file ends without a line break. The
    // first section has to win, so 4999 is expected below.
    bytes += "\n[ENV]\nTopMost=NO\n[S4999]\nk=again";
    const Profile profile(bytes);
    EXPECT_EQ(profile.ReadText("ENV", "TopMost", "", 127), "NO");
    EXPECT_EQ(profile.ReadInt("S4999", "k", -1), 4999);
    EXPECT_EQ(profile.ReadInt("s17", "K", -1), 17);
    // With nothing to write the text must come back byte for byte, NULs and broken characters
    // included.
    EXPECT_EQ(profile.WithWrites({}), bytes);
    const Profile edited(profile.WithWrites(std::vector<ProfileWrite>{{"S17", "k", "x"}, {"ENV", "n", "1"}}));
    EXPECT_EQ(edited.ReadText("S17", "k", "", 127), "x");
    EXPECT_EQ(edited.ReadText("S18", "k", "", 127), "18");
    // Replacing "17" by "x" takes one byte away, and the new line "n=1" with its break adds four;
    // any other difference would mean that foreign bytes were touched.
    EXPECT_EQ(edited.Bytes().size(), bytes.size() - 1 + 4);
}

// Which files are UTF-8: a byte-order mark, or well-formed UTF-8 with non-ASCII text; all else CP932.
TEST(ProfileEncoding, Detection) {
    // Joined to the text at run time. In a single literal the hex escape would run on into the "c"
    // of the lines that start with it.
    const std::string mark = "\xEF\xBB\xBF";
    struct {
        const char* name;
        std::string bytes;
        // Being well-formed is not enough: the half-width kana row holds C3 BD and C5 B2, which
        // are valid UTF-8 for two Latin letters, yet must be taken as CP932. A mark does not
        // settle it either when the bytes behind it are Shift-JIS.
        bool utf8;
    } const cases[] = {
        {"empty", "", false},
        {"ascii", "[ENV]\nTopMost=YES\n", false},
        {"mark and ascii", mark + "[ENV]\nTopMost=YES\n", true},
        {"mark alone", mark, true},
        {"utf-8 japanese", "[LOCAL]\nCITY1=東京,540\n", true},
        {"utf-8 with a character CP932 lacks", "; 🗼\n", true},
        {"shift-jis japanese", "[LOCAL]\nCITY1=" + Sjis("東京") + ",540\n", false},
        {"shift-jis half-width kana", "c=" + Sjis("ｱｲｳ") + "\n", false},
        {"shift-jis kana that pair up as UTF-8", "c=" + Sjis("ﾃｽ ﾅｲ") + "\n", false}, // "ý Ų"
        {"utf-8 cyrillic, which CP932 holds", "c=Москва\n", true},
        {"utf-8 latin that CP932 lacks", "c=Zürich\n", false}, // kept byte for byte as CP932
        {"utf-8 latin and japanese", "c=Zürich 東京\n", true},
        {"mark and shift-jis", mark + "c=" + Sjis("東京") + "\n", false},
        {"overlong slash", "c=\xC0\xAF\n", false},
        {"surrogate", "c=\xED\xA0\x80\n", false},
        {"beyond U+10FFFF", "c=\xF4\x90\x80\x80\n", false},
        {"cut short at the end", "c=\xE6\x9D", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Profile(c.bytes).IsUtf8(), c.utf8) << c.name;
    }
}

TEST(ProfileEncoding, AByteOrderMarkHidesNoSection) {
    // The first body is read as UTF-8 and the second, with its Shift-JIS value, as CP932. In both
    // the mark must not become part of the first header.
    for (const std::string& body : {"[ENV]\nTopMost=NO\n"s, "[ENV]\nTopMost=NO\nk=" + Sjis("東京") + "\n"}) {
        const Profile profile("\xEF\xBB\xBF" + body);
        EXPECT_EQ(profile.ReadText("ENV", "TopMost", "YES", 127), "NO") << profile.IsUtf8();
        // The mark stays in front; new lines go after it.
        EXPECT_EQ(profile.WithWrites(std::vector<ProfileWrite>{{"ENV", "TopMost", "YES"}}).substr(0, 21),
                  "\xEF\xBB\xBF[ENV]\nTopMost=YES\n");
    }
    EXPECT_EQ(Profile("\xEF\xBB\xBF").WithWrites(std::vector<ProfileWrite>{{"ENV", "k", "v"}}),
              "\xEF\xBB\xBF[ENV]\nk=v\n");
}

TEST(ProfileEncoding, Utf8ValuesComeAndGoAsCp932) {
    // "ぁ" ends in 0x81, a CP932 lead byte: read as CP932, the ']' after it would be lost.
    const Profile profile("[ぁ]\nX=1\n[ENV]\nName= \"東京タワー\" \nFont=ＭＳ ゴシック\n");
    // The checks below mean nothing if the file was taken for CP932, so the test stops here in
    // that case.
    ASSERT_TRUE(profile.IsUtf8());
    EXPECT_EQ(profile.ReadText("ENV", "Name", "", 127), Sjis("東京タワー"));
    // Two characters take four bytes in CP932 and the third would need six. Counted in UTF-8, five
    // bytes would hold only one character.
    EXPECT_EQ(profile.ReadText("ENV", "Name", "", 5), Sjis("東京")); // cut in CP932 bytes
    EXPECT_EQ(profile.ReadText("ENV", "Font", "", 127), Sjis("ＭＳ ゴシック"));
    // X belongs to the section before ENV, so asking for it in ENV gives the default.
    EXPECT_EQ(profile.ReadText("ENV", "X", "none", 127), "none");

    const std::vector<ProfileWrite> writes = {
        {"ENV", "Name", Sjis("大阪")}, {"ENV", "New", Sjis("名古屋")}, {Sjis("追加"), "k", Sjis("札幌")}};
    // Values given in CP932 are stored in the encoding of the file. Quotes and trailing blank of
    // the old name go with its value, while the blank after the equals sign stays.
    EXPECT_EQ(profile.WithWrites(writes),
              "[ぁ]\nX=1\n[ENV]\nName= 大阪\nFont=ＭＳ ゴシック\nNew=名古屋\n[追加]\nk=札幌\n");
    EXPECT_EQ(Profile(profile.WithWrites(writes)).ReadText(Sjis("追加"), "K", "", 127), Sjis("札幌"));
}

// A write that replaces the last Japanese of a UTF-8 file leaves ASCII, which reads the same in either
// encoding; a byte-order mark keeps the file UTF-8 all the same.
TEST(ProfileEncoding, AUtf8FileWhoseLastJapaneseIsRewrittenReadsTheSame) {
    const std::vector<ProfileWrite> tea = {{"TIMER", "TimerMessage", "tea"}};
    for (const std::string& mark : {""s, "\xEF\xBB\xBF"s}) {
        const Profile profile(mark + "[TIMER]\nTimerMessage=時間です\n[ENV]\nTopMost=NO\n");
        ASSERT_TRUE(profile.IsUtf8());
        // Parsed afresh from the written bytes, so the encoding is decided again and not carried
        // over from the old profile.
        const Profile written(profile.WithWrites(tea));
        EXPECT_EQ(written.Bytes(), mark + "[TIMER]\nTimerMessage=tea\n[ENV]\nTopMost=NO\n");
        EXPECT_EQ(written.IsUtf8(), !mark.empty());
        EXPECT_EQ(written.ReadText("ENV", "TopMost", "YES", 127), "NO");
        EXPECT_EQ(written.ReadText("TIMER", "TimerMessage", "", 127), "tea");
    }
}

TEST(ProfileEncoding, ACharacterCp932LacksSurvivesAnUnchangedWrite) {
    const std::string file = "[LOCAL]\nCITY1=東京🗼,540\nCITY2=Zürich,60\n";
    const Profile profile(file);
    const std::string city1 = profile.ReadText("LOCAL", "CITY1", "", 127);
    // The character without a CP932 form reads as a question mark, so this text alone could not
    // restore the line.
    EXPECT_EQ(city1, Sjis("東京") + "?,540");
    const std::string city2 = profile.ReadText("LOCAL", "CITY2", "", 127);
    // Both values go back exactly as they were read. A write equal to what the line already reads
    // as must leave the line alone, or the tower would be stored as a question mark.
    EXPECT_EQ(
        profile.WithWrites(std::vector<ProfileWrite>{{"LOCAL", "CITY1", city1}, {"LOCAL", "CITY2", city2}}),
        file);
    // This text differs from what was read, so CITY2 is rewritten, and CITY1 still keeps its
    // character because no write names it.
    EXPECT_EQ(profile.WithWrites(std::vector<ProfileWrite>{{"LOCAL", "CITY2", "Zurich,60"}}),
              "[LOCAL]\nCITY1=東京🗼,540\nCITY2=Zurich,60\n");
}

} // namespace
} // namespace kirandel
