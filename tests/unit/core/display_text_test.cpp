// The composing rules of the clock text, the countdown caption and the format preview.
#include "core/display_text.h"

#include "cp932/cp932.h"
#include "tests/support/fake_time_source.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <functional>

namespace kirandel {
namespace {

using kirandel::testing::FakeTimeSource;
using kirandel::testing::Sjis;
using kirandel::testing::Utf8;

// The tests compose clock, countdown and preview texts from a DisplayFormat and compare them with
// literal strings. Several tables work alike: a lambda changes a freshly made format, the text is
// composed, and Utf8 converts the CP932 result for comparison with the expected column. At
// supplies fixed broken-down times, 9:15:40 unless told otherwise, so these cases read no clock.
// The live text, clipboard text and timer caption take their moment from a FakeTimeSource instead,
// and the first two also shift it by the city's offset.
BrokenDownTime At(int year, int month, int day, int hour = 9, int minute = 15, int second = 40) {
    return BreakDownClock(ClockFromDate(year, month, day, hour, minute, second));
}

// The abbreviation and the colon state are arguments of ComposeClockLine, not settings of the
// format, so they stand beside change instead of being set by it.
struct LineCase {
    const char* what;
    std::function<void(DisplayFormat&)> change;
    int hour, minute;
    bool colon;
    const char* abbreviation;
    const char* expected; // UTF-8
};

// All cases use Monday 7 March 1994 and second 40. A separator belongs to a position, not to an
// element: order 3 gives weekday, Separator1, year, Separator2, month, Separator3, day, and as the
// default Separator3 adds nothing, the date ends in 0307.
TEST(DisplayText, ClockLines) {
    auto none = [](DisplayFormat&) {};
    const LineCase cases[] = {
        {"defaults", none, 9, 15, true, "", "1994/03/07(月) 9:15 am"},
        {"colon off", none, 9, 15, false, "", "1994/03/07(月) 9 15 am"},
        {"order 1", [](DisplayFormat& f) { f.DateOrder = 1; }, 9, 15, true, "", "03/07/1994(月) 9:15 am"},
        {"order 2", [](DisplayFormat& f) { f.DateOrder = 2; }, 9, 15, true, "", "07/03/1994(月) 9:15 am"},
        {"order 3: separators follow positions", [](DisplayFormat& f) { f.DateOrder = 3; }, 9, 15, true, "",
         "(月)/1994/0307 9:15 am"},
        {"order 4", [](DisplayFormat& f) { f.DateOrder = 4; }, 9, 15, true, "", "(月)/03/071994 9:15 am"},
        {"order 5", [](DisplayFormat& f) { f.DateOrder = 5; }, 9, 15, true, "", "(月)/07/031994 9:15 am"},
        {"order 6 is order 0", [](DisplayFormat& f) { f.DateOrder = 6; }, 9, 15, true, "",
         "1994/03/07(月) 9:15 am"},
        {"order -1 is order 0", [](DisplayFormat& f) { f.DateOrder = -1; }, 9, 15, true, "",
         "1994/03/07(月) 9:15 am"},
        {"empty first element takes its separator with it", [](DisplayFormat& f) { f.YearForm = 6; }, 9, 15,
         true, "", "03/07(月) 9:15 am"},
        {"separator stays without a following element",
         [](DisplayFormat& f) {
             // Form 5 empties the weekday. A separator goes with the element in front of it, so
             // the "-" after the day stays although nothing follows, whereas an empty year takes
             // the first slash away.
             f.WeekForm = 5;
             f.Separator3 = "-";
         },
         9, 15, true, "", "1994/03/07- 9:15 am"},
        {"era with kanji separators",
         [](DisplayFormat& f) {
             // The format holds CP932 text, so kanji separators must pass through Sjis; raw UTF-8
             // bytes here would be misread when Utf8 converts the composed line.
             f.YearForm = 4;
             f.Separator1 = Sjis("年");
             f.Separator2 = Sjis("月");
             f.Separator3 = Sjis("日");
         },
         9, 15, true, "", "平成06年03月07日(月) 9:15 am"},
        {"no date at all: no leading blank",
         [](DisplayFormat& f) {
             // These values empty all four date elements. The blank between date and time depends
             // on there being a date, so the line starts directly with the hour.
             f.YearForm = 6;
             f.MonthForm = 4;
             f.DayForm = 2;
             f.WeekForm = 5;
         },
         9, 15, true, "", "9:15 am"},
        {"24-hour with zero and seconds",
         [](DisplayFormat& f) {
             // TimeZero pads 9 to 09, and the seconds are the 40 that At fills in by default.
             f.Time12 = false;
             f.TimeZero = true;
             f.ShowSecond = true;
         },
         9, 15, true, "", "1994/03/07(月) 09:15:40"},
        {"24-hour ignores the prefix settings",
         [](DisplayFormat& f) {
             // Both prefix settings are made on purpose: with a 12-hour clock they would put PM in
             // front, and the 24-hour clock must drop it.
             f.Time12 = false;
             f.Prefix = 1;
             f.PrefixTop = true;
         },
         21, 15, true, "", "1994/03/07(月) 21:15"},
        {"seconds keep their colon when the colon blinks off", [](DisplayFormat& f) { f.ShowSecond = true; },
         9, 15, false, "", "1994/03/07(月) 9 15:40 am"},
        {"midnight is 0", none, 0, 5, true, "", "1994/03/07(月) 0:05 am"},
        {"noon is 12 pm, prefix before",
         [](DisplayFormat& f) {
             // PrefixTop moves the prefix before the time and the blank with it. Noon stays 12 in
             // the 12-hour clock while midnight shows 0, so hours run from 0 to 12 and the
             // subtraction of 12 starts at 13.
             f.Prefix = 2;
             f.PrefixTop = true;
         },
         12, 5, true, "", "1994/03/07(月) 午後 12:05"},
        {"13 is 1 PM",
         [](DisplayFormat& f) {
             // Padding comes after the change to 12 hours: 13 - 12 = 1, then 01.
             f.TimeZero = true;
             f.Prefix = 1;
         },
         13, 5, true, "", "1994/03/07(月) 01:05 PM"},
        {"last minute of the day", none, 23, 59, true, "", "1994/03/07(月) 11:59 pm"},
        {"prefix none: no trailing blank", [](DisplayFormat& f) { f.Prefix = 3; }, 9, 15, true, "",
         "1994/03/07(月) 9:15"},
        {"city tag", [](DisplayFormat& f) { f.ShowCity = true; }, 9, 15, true, "JST",
         "1994/03/07(月) 9:15 am [JST]"},
        {"city tag with an empty abbreviation", [](DisplayFormat& f) { f.ShowCity = true; }, 9, 15, true, "",
         "1994/03/07(月) 9:15 am"},
        {"city tag off", none, 9, 15, true, "JST", "1994/03/07(月) 9:15 am"},
        {"only time and tag",
         [](DisplayFormat& f) {
             // Without a date the tag still follows the time after one blank, so leaving out the
             // date must not disturb the joining of the later parts.
             f.YearForm = 6;
             f.MonthForm = 4;
             f.DayForm = 2;
             f.WeekForm = 5;
             f.ShowCity = true;
         },
         9, 15, true, "EST", "9:15 am [EST]"},
        {"TimeFirst changes nothing", [](DisplayFormat& f) { f.TimeFirst = true; }, 9, 15, true, "",
         "1994/03/07(月) 9:15 am"},
        {"blank separators survive",
         [](DisplayFormat& f) {
             // Order 3 joins Monday, ", ", 1994, " ", March, " " and 7. Blanks inside separators
             // are neither trimmed nor merged.
             f.MonthForm = 3;
             f.DayForm = 1;
             f.WeekForm = 4;
             f.DateOrder = 3;
             f.Separator1 = ", ";
             f.Separator2 = " ";
             f.Separator3 = " ";
         },
         9, 15, true, "", "Monday, 1994 March 7 9:15 am"},
    };
    for (const LineCase& c : cases) {
        // A new format for each case keeps one case's changes out of the next; the expected texts
        // count on the defaults for whatever change leaves alone.
        DisplayFormat format;
        c.change(format);
        const BrokenDownTime time = At(1994, 3, 7, c.hour, c.minute);
        EXPECT_EQ(Utf8(ComposeClockLine(format, time, c.abbreviation, c.colon)), c.expected) << c.what;
    }
}

// Era years count from 1 in the era's first year: 1994 - 1989 + 1 = 6 and 2026 - 2019 + 1 = 8. The
// era turns on a day, not at New Year, hence the pairs of neighbouring dates such as 7 January
// 1989 (S64) and 8 January 1989 (H01). Forms outside 0 to 5 give an empty element.
TEST(DisplayText, YearForms) {
    struct {
        int year, month, day;
        int form;
        const char* expected;
    } const cases[] = {
        {1994, 3, 7, 0, "1994"},    {1994, 3, 7, 1, "94"},       {1994, 3, 7, 2, "H06"},
        {1994, 3, 7, 3, "H6"},      {1994, 3, 7, 4, "平成06"},   {1994, 3, 7, 5, "平成6"},
        {1994, 3, 7, 6, ""},        {1994, 3, 7, -1, ""},        {1994, 3, 7, 100, ""},
        {2026, 12, 20, 0, "2026"},  {2026, 12, 20, 1, "26"},     {2026, 12, 20, 2, "R08"},
        {2026, 12, 20, 3, "R8"},    {2026, 12, 20, 4, "令和08"}, {2026, 12, 20, 5, "令和8"},
        {2000, 1, 1, 1, "00"},      {2005, 6, 1, 1, "05"},       {1999, 12, 31, 1, "99"},
        {2019, 4, 30, 2, "H31"},    {2019, 5, 1, 2, "R01"},      {2019, 5, 1, 4, "令和01"},
        {1989, 1, 7, 2, "S64"},     {1989, 1, 8, 2, "H01"},      {1989, 1, 7, 5, "昭和64"},
        {1926, 12, 24, 3, "T15"},   {1926, 12, 25, 3, "S1"},     {1912, 7, 29, 3, "M45"},
        {1912, 7, 30, 4, "大正01"}, {2100, 1, 1, 3, "R82"},
    };
    for (const auto& c : cases) {
        DisplayFormat format;
        format.YearForm = static_cast<std::int16_t>(c.form);
        EXPECT_EQ(Utf8(FormatYear(format, At(c.year, c.month, c.day))), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " form " << c.form;
    }
}

TEST(DisplayText, MonthDayAndWeekdayForms) {
    const BrokenDownTime march7 = At(1994, 3, 7);
    const BrokenDownTime february = At(1994, 2, 20); // a Sunday
    struct {
        const char* what;
        // Each lambda both sets a form and calls the matching formatter, which lets month, day and
        // weekday cases share one table.
        std::function<std::string(DisplayFormat&)> element;
        const char* expected;
    } const cases[] = {
        {"month 0",
         [&](DisplayFormat& f) {
             f.MonthForm = 0;
             return FormatMonth(f, march7);
         },
         "03"},
        {"month 1",
         [&](DisplayFormat& f) {
             f.MonthForm = 1;
             return FormatMonth(f, march7);
         },
         "3"},
        {"month 2",
         [&](DisplayFormat& f) {
             f.MonthForm = 2;
             return FormatMonth(f, march7);
         },
         "Mar"},
        {"month 3",
         [&](DisplayFormat& f) {
             f.MonthForm = 3;
             return FormatMonth(f, march7);
         },
         "March"},
        {"month 3 is spelt right",
         [&](DisplayFormat& f) {
             f.MonthForm = 3;
             return FormatMonth(f, february);
         },
         "February"},
        {"month 4",
         [&](DisplayFormat& f) {
             f.MonthForm = 4;
             return FormatMonth(f, march7);
         },
         ""},
        {"day 0",
         [&](DisplayFormat& f) {
             f.DayForm = 0;
             return FormatDay(f, march7);
         },
         "07"},
        {"day 1",
         [&](DisplayFormat& f) {
             f.DayForm = 1;
             return FormatDay(f, march7);
         },
         "7"},
        {"day 2",
         [&](DisplayFormat& f) {
             f.DayForm = 2;
             return FormatDay(f, march7);
         },
         ""},
        {"week 0",
         [&](DisplayFormat& f) {
             f.WeekForm = 0;
             return FormatWeekday(f, february);
         },
         "(日)"},
        {"week 1",
         [&](DisplayFormat& f) {
             f.WeekForm = 1;
             return FormatWeekday(f, march7);
         },
         "月曜日"},
        {"week 2",
         [&](DisplayFormat& f) {
             f.WeekForm = 2;
             return FormatWeekday(f, march7);
         },
         "(Mon)"},
        {"week 3",
         [&](DisplayFormat& f) {
             f.WeekForm = 3;
             return FormatWeekday(f, march7);
         },
         "Mon"},
        {"week 4",
         [&](DisplayFormat& f) {
             f.WeekForm = 4;
             return FormatWeekday(f, march7);
         },
         "Monday"},
        {"week 5",
         [&](DisplayFormat& f) {
             f.WeekForm = 5;
             return FormatWeekday(f, march7);
         },
         ""},
        {"week -3",
         [&](DisplayFormat& f) {
             // A negative form empties the weekday, unlike an out-of-range DateOrder, which falls
             // back to order 0.
             f.WeekForm = -3;
             return FormatWeekday(f, march7);
         },
         ""},
    };
    for (const auto& c : cases) {
        DisplayFormat format;
        EXPECT_EQ(Utf8(c.element(format)), c.expected) << c.what;
    }
}

TEST(DisplayText, PartsKeepTheirLimitsWithoutSplittingCharacters) {
    DisplayFormat format;
    format.ShowCity = true;
    std::string kanji;
    for (int i = 0; i < 20; ++i) {
        // A kanji takes two bytes in CP932, so each separator becomes 40 bytes and the three
        // together 120.
        kanji += Sjis("年");
    }
    format.Separator1 = format.Separator2 = format.Separator3 = kanji; // longer than any file gives
    const BrokenDownTime time = At(1994, 3, 7);
    const std::string date = ComposeDateText(format, time);
    EXPECT_LE(date.size(), kDatePartCapacity - 1);
    // Cp932FitLength gives the length that fits without half a character. Were the date cut
    // between the two bytes of a kanji, the result would be smaller than the size.
    EXPECT_EQ(Cp932FitLength(date, date.size()), date.size());
    EXPECT_LE(ComposeCityTag(format, "ABCDEFGHIJKLMNOPQRST").size(), kElementCapacity - 1);

    ClockTextBuffer buffer;
    EXPECT_EQ(buffer.Assign(std::string(300, 'x')), ClockTextBuffer::kMaxBytes);
    // The input has 1 + 7 * 40 = 281 bytes. The leading "a" makes characters end on odd counts, so
    // the 127th kanji ends exactly at 1 + 254 = 255.
    EXPECT_EQ(buffer.Assign("a" + kanji + kanji + kanji + kanji + kanji + kanji + kanji),
              255u); // 1 + 127 kanji
}

TEST(DisplayText, LiveTextOfTheShownCity) {
    // The fake clock holds UTC: 0:15:40 plus the city's 540 minutes gives the 9:15 expected below.
    FakeTimeSource clock(ClockFromDate(1994, 3, 7, 0, 15, 40));
    CityRecord tokyo;
    tokyo.CityName = Sjis("東京");
    tokyo.GmtOffset = 540;
    tokyo.Abbreviation = "JST";
    DisplayFormat format;
    format.ShowCity = true;
    ClockTextBuffer text;
    const std::size_t length = ComposeClockText(format, tokyo, true, clock, text);
    EXPECT_EQ(Utf8(text.Text()), "1994/03/07(月) 9:15 am [JST]");
    EXPECT_EQ(length, text.Length());

    // The clipboard always gets the colon, whatever the window shows this second.
    ComposeClockText(format, tokyo, false, clock, text);
    EXPECT_EQ(Utf8(text.Text()), "1994/03/07(月) 9 15 am [JST]");
    ClipboardTextBuffer clipboard;
    EXPECT_EQ(Utf8(ComposeClipboardText(format, tokyo, clock, clipboard)), "1994/03/07(月) 9:15 am [JST]");

    // 0:15:40 plus 15 hours is 15:15:40 UTC, still 7 March; nine more hours make it 0:15:40 on
    // Tuesday 8 March in Tokyo.
    clock.Advance(15 * 3600); // the date follows the city, not UTC
    ComposeClockText(format, tokyo, true, clock, text);
    EXPECT_EQ(Utf8(text.Text()), "1994/03/08(火) 0:15 am [JST]");
}

// The caption shows minutes and seconds without hours: 754 = 12 * 60 + 34 gives 12:34, and 6000
// seconds widen the minutes to 100. A time already past shows as 00:00, never as a negative value.
TEST(DisplayText, TimerCaption) {
    const TimeValue now = ClockFromDate(1994, 3, 7, 0, 0, 0);
    FakeTimeSource clock(now);
    struct {
        TimeValue left;
        const char* expected;
    } const cases[] = {{754, "TIMER [12:34]"},  {59, "TIMER [00:59]"},     {0, "TIMER [00:00]"},
                       {-1, "TIMER [00:00]"},   {-86400, "TIMER [00:00]"}, {5940, "TIMER [99:00]"},
                       {6000, "TIMER [100:00]"}};
    for (const auto& c : cases) {
        ClockTextBuffer text;
        // The function takes the moment the countdown ends, not the seconds left, so the case adds
        // left to the clock's own time.
        const std::size_t length = ComposeTimerCaption(now + c.left, clock, text);
        EXPECT_EQ(text.Text(), c.expected) << c.left;
        EXPECT_EQ(length, text.Length());
    }
}

// ComposeSampleText gets neither clock nor city: date, time and the JST tag are fixed and the
// format alone varies the text. The sample's weekday is Sunday, while ClockLines gets Monday for
// the same date, so expected strings cannot be copied between the two tables.
TEST(DisplayText, SampleText) {
    struct {
        const char* what;
        std::function<void(DisplayFormat&)> change;
        const char* expected;
    } const cases[] = {
        {"defaults", [](DisplayFormat&) {}, "1994/03/07(日) 9:15 am"},
        {"zero, seconds, city",
         [](DisplayFormat& f) {
             f.TimeZero = true;
             f.ShowSecond = true;
             f.ShowCity = true;
         },
         "1994/03/07(日) 09:15:40 am [JST]"},
        {"24-hour: no am", [](DisplayFormat& f) { f.Time12 = false; }, "1994/03/07(日) 9:15"},
        {"kanji prefix before",
         [](DisplayFormat& f) {
             f.Prefix = 2;
             f.PrefixTop = true;
         },
         "1994/03/07(日) 午前 9:15"},
        {"era letters keep the sample year", [](DisplayFormat& f) { f.YearForm = 2; },
         "H06/03/07(日) 9:15 am"},
        {"order and long names",
         [](DisplayFormat& f) {
             // Order 4 puts the year last: Sunday, Separator1, March, Separator2, 07, Separator3,
             // 1994. The day keeps its zero because DayForm is left at its default.
             f.DateOrder = 4;
             f.WeekForm = 4;
             f.MonthForm = 3;
             f.Separator1 = " ";
             f.Separator2 = " ";
             f.Separator3 = ", ";
         },
         "Sunday March 07, 1994 9:15 am"},
        {"colon never blinks in the sample", [](DisplayFormat& f) { f.BlinkColon = true; },
         "1994/03/07(日) 9:15 am"},
    };
    for (const auto& c : cases) {
        DisplayFormat format;
        c.change(format);
        EXPECT_EQ(Utf8(ComposeSampleText(format)), c.expected) << c.what;
    }
}

} // namespace
} // namespace kirandel
