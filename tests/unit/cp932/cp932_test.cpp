// CP932 conversions and character-boundary cuts.
#include "cp932/cp932.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace kirandel {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD"; // U+FFFD

std::string Utf8Of(char32_t c) {
    std::string out;
    const auto put = [&out](unsigned value) { out += static_cast<char>(value); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Hex(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(byte));
        out += two;
    }
    return out;
}

TEST(Cp932, ConvertsReadableLiteralsToTheirBytes) {
    EXPECT_EQ(Cp932FromUtf8("月"), "\x8C\x8E");
    EXPECT_EQ(Cp932FromUtf8("(月)"), "(\x8C\x8E)");
    EXPECT_EQ(Cp932FromUtf8("平成"), "\x95\xBD\x90\xAC");
    EXPECT_EQ(Cp932FromUtf8("時間です."), "\x8E\x9E\x8A\xD4\x82\xC5\x82\xB7.");
    EXPECT_EQ(Cp932FromUtf8("～①"), "\x81\x60\x87\x40"); // CP932's own mappings, not plain Shift-JIS
    EXPECT_EQ(Cp932FromUtf8("ｱ"), "\xB1");               // half-width kana take one byte
    EXPECT_EQ(Utf8FromCp932("\x95\xBD\x90\xAC"
                            "06"),
              "平成06");
}

TEST(Cp932, RefusesWhatItCannotHold) {
    EXPECT_FALSE(TryCp932FromUtf8("clock \xF0\x9F\x95\x90").has_value()); // an emoji
    EXPECT_FALSE(TryCp932FromUtf8("\xC3").has_value());                   // broken UTF-8
    EXPECT_EQ(TryCp932FromUtf8("時計"), std::optional<std::string>("\x8E\x9E\x8C\x76"));
    EXPECT_EQ(Cp932FromUtf8("a\xF0\x9F\x95\x90"
                            "b"),
              "a?b");
}

TEST(Cp932, InvalidBytesStillConvertForDisplay) {
    EXPECT_EQ(Utf8FromCp932("a\x80"
                            "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf8FromCp932("ab\x8C"), "ab\xEF\xBF\xBD"); // a lead byte at the end
}

// Every byte that is a character on its own: ASCII as itself (control bytes too), the half-width
// kana, and five bytes that are no character at all.
TEST(Cp932, EverySingleByteBothWays) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (IsCp932LeadByte(static_cast<unsigned char>(byte))) {
            continue;
        }
        const std::string bytes(1, static_cast<char>(byte));
        const std::string utf8 = Utf8FromCp932(bytes);
        SCOPED_TRACE(Hex(bytes));
        if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD) {
            EXPECT_EQ(utf8, kReplacement);
            EXPECT_EQ(Cp932FromUtf8(utf8), "?");
            continue;
        }
        const char32_t expected = byte < 0x80 ? byte : 0xFF61 + (byte - 0xA1); // U+FF61 ... U+FF9F
        EXPECT_EQ(utf8, Utf8Of(expected));
        EXPECT_EQ(TryCp932FromUtf8(utf8), bytes);
    }
}

// Every lead byte with every byte after it: a character reads as one character and writes back as
// bytes that read the same (the NEC and IBM duplicates write back as one of their forms); anything
// else reads as one U+FFFD for both bytes, as the cuts count it.
TEST(Cp932, EveryDoubleByteCodeBothWays) {
    int characters = 0;
    int duplicates = 0;
    int userDefined = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) {
            continue;
        }
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = Utf8FromCp932(bytes);
            SCOPED_TRACE(Hex(bytes));
            if (utf8 == kReplacement) {
                EXPECT_EQ(Cp932FromUtf8(utf8), "?");
                continue;
            }
            ++characters;
            EXPECT_TRUE((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
            EXPECT_GE(utf8.size(), 2u); // one character, never ASCII
            EXPECT_LE(utf8.size(), 3u);
            const std::optional<std::string> back = TryCp932FromUtf8(utf8);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(Utf8FromCp932(*back), utf8);
            duplicates += *back != bytes ? 1 : 0;
            // The user-defined area 0xF040-0xF9FC: the private-use characters from U+E000 on.
            if (lead >= 0xF0 && lead <= 0xF9) {
                const unsigned index = (lead - 0xF0) * 188 + trail - (trail < 0x80 ? 0x40 : 0x41);
                EXPECT_EQ(utf8, Utf8Of(0xE000 + index));
                ++userDefined;
            }
        }
    }
    EXPECT_EQ(characters, 9604);
    EXPECT_EQ(duplicates, 398);
    EXPECT_EQ(userDefined, 1880);
}

// Every code point: CP932 holds it and gives it back, or holds a look-alike that input methods on this
// desktop type (the JIS forms of the dash, the wave dash, the minus ...), or refuses it ("?" once).
TEST(Cp932, EveryCodePointBothWays) {
    const std::map<char32_t, std::pair<std::string, char32_t>> lookAlikes = {
        {0x00A2, {"\x81\x91", 0xFFE0}}, {0x00A3, {"\x81\x92", 0xFFE1}}, {0x00A5, {"\x5C", 0x005C}},
        {0x00AC, {"\x81\xCA", 0xFFE2}}, {0x2014, {"\x81\x5C", 0x2015}}, {0x2016, {"\x81\x61", 0x2225}},
        {0x203E, {"\x7E", 0x007E}},     {0x2212, {"\x81\x7C", 0xFF0D}}, {0x301C, {"\x81\x60", 0xFF5E}},
    };
    int held = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::string utf8 = Utf8Of(c);
        const std::optional<std::string> bytes = TryCp932FromUtf8(utf8);
        if (const auto alike = lookAlikes.find(c); alike != lookAlikes.end()) {
            EXPECT_EQ(bytes, alike->second.first) << std::hex << unsigned(c);
            EXPECT_EQ(Utf8FromCp932(alike->second.first), Utf8Of(alike->second.second));
            continue;
        }
        if (!bytes) {
            EXPECT_EQ(Cp932FromUtf8("a" + utf8 + "b"), "a?b") << std::hex << unsigned(c);
            continue;
        }
        ++held;
        EXPECT_FALSE(bytes->empty()) << std::hex << unsigned(c);
        EXPECT_EQ(Utf8FromCp932(*bytes), utf8) << std::hex << unsigned(c);
        EXPECT_EQ(Cp932FromUtf8(utf8), *bytes);
    }
    EXPECT_EQ(held, 191 + 9604 - 398); // the single bytes and the double-byte characters, once each
}

TEST(Cp932, BrokenTextGivesOneMarkPerCharacter) {
    struct {
        const char* cp932;
        const char* utf8;
    } const reads[] = {
        {"a\x81\x7F"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                            // a lead byte takes the byte after it along
        {"\x82\x40\x82\xA0", "\xEF\xBF\xBD\xE3\x81\x82"}, // an unassigned code, then "あ"
        {"\x80\xA0\xFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& r : reads) {
        EXPECT_EQ(Utf8FromCp932(r.cp932), r.utf8) << Hex(r.cp932);
    }
    EXPECT_EQ(Cp932FromUtf8("a\xE3\x81"
                            "b"),
              "a?b");                                    // a UTF-8 sequence cut short
    EXPECT_EQ(Cp932FromUtf8("\xF3\xA0\x80\x81x"), "?x"); // a tag character is no character
    EXPECT_FALSE(TryCp932FromUtf8("\xF3\xA0\x80\x81").has_value());
}

TEST(Cp932, CutsNeverSplitACharacter) {
    struct {
        const char* text;
        std::size_t maxBytes;
        std::size_t fit;
    } const cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"\x8C\x8E\x8C\x8E", 3, 2}, // the second kanji does not fit whole
        {"\x8C\x8E\x8C\x8E", 4, 4},
        {"a\x8C\x8E", 2, 1},
        {"\xB1\xB2", 1, 1}, // half-width kana are single bytes
        {"\x8C\x8E", 0, 0},
        {"ab\x8C", 3, 3},       // a broken lead byte at the end counts as one byte
        {"\x8C\x41\x41", 2, 2}, // the byte after a lead byte belongs to it, whatever it is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932FitLength(c.text, c.maxBytes), c.fit) << c.text << " in " << c.maxBytes;
    }
    std::string text = "\x95\xBD\x90\xAC";
    CutCp932(text, 3);
    EXPECT_EQ(text, "\x95\xBD");
}

} // namespace
} // namespace kirandel
