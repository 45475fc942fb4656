// CP932 conversions and character-boundary cuts.
#include "core/cp932.h"

#include <gtest/gtest.h>

namespace kirandel {
namespace {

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
