// «+hh:mm» and minutes, both ways, in 16-bit arithmetic.
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace kirandel {
namespace {

// Tables check the parser and the formatter separately, then a loop feeds the formatter's text
// back to the parser for whole days either way. The parser cases pin down lenient reading: text
// without digits gives 0, and stray characters end or separate numbers without an error.
TEST(HourMinute, ParsesSignHoursAndMinutes) {
    struct {
        const char* text;
        std::int16_t minutes;
    } const cases[] = {
        {"+09:00", 540},
        {"-05:30", -330},
        {"9", 540},
        {"5:90", 390},
        {":30", 1800},
        {"1:2:3", 62},
        {"", 0},
        {"abc", 0},
        {"+24:00", 1440},
        {"-24:00", -1440},
        {"+25:00", 1500},
        {"-00:30", -30},
        {"1::30", 90},
        {"12:", 720},
        {"::", 0},
        {"-", 0},
        {"+", 0},
        {" 9:30", 570},
        {"9時30分", 540},
        {"09:3x", 543},
        {"--5", 300},
        {"+-5", -300},
        {"5:-30", 270},
        {"-5:-30", -270},
        {"1000:00", -5536},
        {"-546:08", -32768},
        {"+546:07", 32767},
        {"1092:16", 0}, // 65536 wraps to 0
    };
    // The leading sign covers the whole sum: "-5:-30" is -(300 - 30) = -270. Overflow wraps: 1000
    // * 60 = 60000, less 65536, is -5536.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseHourMinute(c.text), c.minutes) << "«" << c.text << "»";
    }
}

// Zero takes a plus, and hours may need three digits: 32767 = 546 * 60 + 7.
TEST(HourMinute, FormatsSignAndTwoDigitFields) {
    struct {
        std::int16_t minutes;
        const char* text;
    } const cases[] = {
        {540, "+09:00"},  {-330, "-05:30"},   {0, "+00:00"},       {5, "+00:05"},
        {1440, "+24:00"}, {-1440, "-24:00"},  {-1, "-00:01"},      {59, "+00:59"},
        {600, "+10:00"},  {32767, "+546:07"}, {-32768, "-546:08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatHourMinute(c.minutes), c.text) << c.minutes;
    }
}

TEST(HourMinute, EveryOffsetTheDialogOffersReadsBackAsItself) {
    for (int m = -1440; m <= 1440; ++m) {
        const std::string text = FormatHourMinute(static_cast<std::int16_t>(m));
        // One sign, two digits, a colon and two digits make six characters.
        ASSERT_EQ(text.size(), 6u) << m;
        ASSERT_EQ(ParseHourMinute(text), m) << text;
    }
}

} // namespace
} // namespace kirandel
