// CP932 at the toolkit's edge: the same conversion as the pure layers, for every byte and code.
#include "platform/text_codec.h"

#include "cp932/cp932.h"

#include <QString>

#include <gtest/gtest.h>

namespace kirandel {
namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// What the dialogs show and what the settings and the clock read agree on every byte sequence: the
// single bytes and a lead byte with each byte after it.
TEST(TextCodec, ReadsEveryCodeAsThePureLayersDo) {
    for (unsigned first = 0; first < 256; ++first) {
        const bool lead = IsCp932LeadByte(static_cast<unsigned char>(first));
        for (unsigned second = 0; second < (lead ? 256u : 1u); ++second) {
            std::string bytes(1, static_cast<char>(first));
            if (lead) {
                bytes += static_cast<char>(second);
            }
            const QString text = platform::FromCp932(bytes);
            ASSERT_EQ(text, QString::fromStdString(Utf8FromCp932(bytes))) << first << " " << second;
            ASSERT_EQ(platform::ToCp932(text), TryCp932FromUtf8(text.toStdString()))
                << first << " " << second;
        }
    }
}

TEST(TextCodec, WritesAsThePureLayersDo) {
    EXPECT_EQ(platform::FromCp932("\x1A\x1C\x7F"), Q("\x1A\x1C\x7F")); // control bytes as they are
    EXPECT_EQ(platform::FromCp932("\x80\xA0"), Q("\uFFFD\uFFFD"));
    EXPECT_EQ(platform::ToCp932(Q("〜")), std::optional<std::string>("\x81\x60")); // the input method's
    EXPECT_EQ(platform::FromCp932("\x81\x60"), Q("～"));
    EXPECT_FALSE(platform::ToCp932(QString(QChar(0xF86F))).has_value());
    // A character beyond the 16-bit plane is one character: one "?", one byte.
    EXPECT_FALSE(platform::ToCp932(Q("時\U0001F550")).has_value());
    EXPECT_EQ(platform::Cp932Lossy(Q("a\U0001F550b")), "a?b");
    EXPECT_EQ(platform::Cp932Bytes(Q("時\U0001F550")), 3u);
    EXPECT_EQ(platform::Cp932Lossy(QString(QChar(0xD800))), "?"); // a lone surrogate
    EXPECT_EQ(platform::CutCp932Bytes("a\x8C\x8E", 2), "a");
}

// A text made from the one before it is the text converted whole; where more than ASCII characters
// changed, nothing is made.
TEST(TextCodec, ChangedTextIsTheTextConvertedWhole) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        bool made;
    };
    const std::string date = "3/7(\x8C\x8E) "; // 月
    const Case cases[] = {
        {"a second", date + "10:58:59", date + "10:59:00", true},
        {"the colon", date + "10:58", date + "10 58", true},
        {"the same", date + "10:58", date + "10:58", true},
        {"a weekday", "3/7(\x8C\x8E)", "3/7(\x89\xCE)", false}, // 月 to 火
        {"a trail byte",
         "\x95\x5C"
         "1",
         "\x95\x5D"
         "1",
         false}, // 表: 0x5C is its second byte
        {"a lead byte to ASCII",
         "\x8C\x8E"
         "1",
         "AB1", false},
        {"a lead byte at the end", "1\x8C", "2\x8C", true},
        {"katakana",
         "\xB1"
         "1",
         "\xB2"
         "1",
         false},
        {"another length", "10:58", "10:5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> made =
            platform::FromCp932Changed(c.before, platform::FromCp932(c.before), c.after);
        ASSERT_EQ(made.has_value(), c.made);
        if (made) {
            EXPECT_EQ(*made, platform::FromCp932(c.after));
        }
    }
    // Every ASCII byte in place of a digit, between double-byte characters.
    const std::string before = "\x8C\x8E"
                               "5\x93\xFA";
    for (int ascii = 0; ascii < 0x80; ++ascii) {
        std::string after = before;
        after[2] = static_cast<char>(ascii);
        const std::optional<QString> made =
            platform::FromCp932Changed(before, platform::FromCp932(before), after);
        ASSERT_TRUE(made.has_value()) << ascii;
        ASSERT_EQ(*made, platform::FromCp932(after)) << ascii;
    }
}

} // namespace
} // namespace kirandel
