// Calendar conversions: known dates, carrying, and a round trip against the C library.
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <random>

namespace kirandel {
namespace {

// One date written with the full year and months from 1, beside the clock value in seconds from
// the start of 1970. `weekday` counts from Sunday as 0, so 1 January 1970, a Thursday, has 4.
// `yearDay` counts from 0, so 7 March 1994 has 31 + 28 + 6 = 65.
struct KnownDate {
    int year, month, day, hour, minute, second;
    TimeValue clock;
    int weekday;
    int yearDay;
};

// The -1 row needs division that rounds down: cutting towards zero would leave it on 1 January
// 1970. The rows around 2147483647 and at -2147483648 hold the edges of a signed 32-bit clock, and
// 31 December 2000 reaches day 365 of a leap year.
constexpr KnownDate kKnownDates[] = {
    {1970, 1, 1, 0, 0, 0, 0, 4, 0},
    {1969, 12, 31, 23, 59, 59, -1, 3, 364},
    {1994, 3, 7, 9, 15, 40, 763031740, 1, 65},
    {2000, 2, 29, 12, 0, 0, 951825600, 2, 59},
    {2000, 12, 31, 0, 0, 0, 978220800, 0, 365},
    {2038, 1, 19, 3, 14, 7, 2147483647, 2, 18},
    {2038, 1, 19, 3, 14, 8, 2147483648LL, 2, 18},
    {1901, 12, 13, 20, 45, 52, -2147483648LL, 5, 346},
    {2100, 3, 1, 0, 0, 0, 4107542400LL, 1, 59}, // 2100 is not a leap year
    {1900, 1, 1, 0, 0, 0, -2208988800LL, 1, 0},
};

TEST(Calendar, KnownDatesBothWays) {
    for (const KnownDate& d : kKnownDates) {
        SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day);
        EXPECT_EQ(ClockFromDate(d.year, d.month, d.day, d.hour, d.minute, d.second), d.clock);
        const BrokenDownTime t = BreakDownClock(d.clock);
        // `BrokenDownTime` counts years from 1900 and months from 0, while `ClockFromDate` takes
        // them as written: March 1994 goes in as 1994 and 3 and comes back as 94 and 2.
        EXPECT_EQ(t.Year, d.year - 1900);
        EXPECT_EQ(t.Month, d.month - 1);
        EXPECT_EQ(t.Day, d.day);
        EXPECT_EQ(t.Hour, d.hour);
        EXPECT_EQ(t.Minute, d.minute);
        EXPECT_EQ(t.Second, d.second);
        EXPECT_EQ(t.Weekday, d.weekday);
        EXPECT_EQ(t.YearDay, d.yearDay);
        EXPECT_EQ(t.Daylight, 0);
    }
}

// A date with fields out of range, then the ordinary date it must equal.
struct Carry {
    int year, month, day, hour, minute, second;
    int toYear, toMonth, toDay, toHour, toMinute, toSecond;
};

constexpr Carry kCarries[] = {
    {1994, 0, 15, 0, 0, 0, 1993, 12, 15, 0, 0, 0}, // month 0 is December of the year before
    {1994, 13, 15, 0, 0, 0, 1995, 1, 15, 0, 0, 0}, // month 13 is January of the year after
    {1994, -11, 1, 0, 0, 0, 1993, 1, 1, 0, 0, 0},  // negative months carry down
    {1994, 25, 1, 0, 0, 0, 1996, 1, 1, 0, 0, 0},   // two years up
    {1994, 3, 0, 0, 0, 0, 1994, 2, 28, 0, 0, 0},   // day 0 is the last of the month before
    {1996, 3, 0, 0, 0, 0, 1996, 2, 29, 0, 0, 0},   // ... in a leap year too
    {1994, 4, 31, 2, 0, 0, 1994, 5, 1, 2, 0, 0},   // 31 April is 1 May
    {1994, 2, 60, 0, 0, 0, 1994, 4, 1, 0, 0, 0},   // days run on through months
    {1994, 1, -1, 0, 0, 0, 1993, 12, 30, 0, 0, 0}, // and backwards
    {1994, 12, 31, 24, 0, 0, 1995, 1, 1, 0, 0, 0}, // hours are added on
    {1994, 3, 7, 0, -1, 0, 1994, 3, 6, 23, 59, 0}, // so are negative minutes
    {1994, 3, 7, 0, 0, 3661, 1994, 3, 7, 1, 1, 1}, // and seconds
};

TEST(Calendar, CarriesOutOfRangeFields) {
    for (const Carry& c : kCarries) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << "/" << c.day << " " << c.hour << ":"
                                        << c.minute << ":" << c.second);
        // Equal clock values cover the time of day as well, which the field checks below leave
        // out. Those checks are still needed, because a fault shifting both calls alike would pass
        // here.
        EXPECT_EQ(ClockFromDate(c.year, c.month, c.day, c.hour, c.minute, c.second),
                  ClockFromDate(c.toYear, c.toMonth, c.toDay, c.toHour, c.toMinute, c.toSecond));
        const BrokenDownTime t =
            BreakDownClock(ClockFromDate(c.year, c.month, c.day, c.hour, c.minute, c.second));
        EXPECT_EQ(t.Year + 1900, c.toYear);
        EXPECT_EQ(t.Month + 1, c.toMonth);
        EXPECT_EQ(t.Day, c.toDay);
    }
}

// Century years are leap years only when 400 divides them, hence 29 days in February of 2000 and
// 2400 but 28 in 1900 and 2100.
TEST(Calendar, DaysInMonth) {
    struct {
        int year;
        unsigned month;
        int days;
    } const cases[] = {{1994, 1, 31}, {1994, 2, 28}, {1996, 2, 29},  {1900, 2, 28}, {2000, 2, 29},
                       {2100, 2, 28}, {1994, 4, 30}, {1994, 12, 31}, {2400, 2, 29}};
    for (const auto& c : cases) {
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
}

TEST(Calendar, ValuesBeyondTheFieldsClampToTheRange) {
    // `Year` is a 16-bit count from 1900, so the last year that fits is 32767 + 1900 = 34667 and
    // the first is -32768 + 1900 = -30868.
    EXPECT_EQ(BreakDownClock(std::numeric_limits<TimeValue>::max()), BreakDownClock(kLatestClockValue));
    EXPECT_EQ(BreakDownClock(std::numeric_limits<TimeValue>::min()), BreakDownClock(kEarliestClockValue));
    const BrokenDownTime last = BreakDownClock(kLatestClockValue);
    EXPECT_EQ(last.Year, std::numeric_limits<std::int16_t>::max());
    EXPECT_EQ(last.Month, 11);
    EXPECT_EQ(last.Day, 31);
    EXPECT_EQ(last.Hour, 23);
    EXPECT_EQ(BreakDownClock(kEarliestClockValue).Year, std::numeric_limits<std::int16_t>::min());
}

// Checks one instant in both directions against `gmtime_r` and `timegm`. A failed ASSERT leaves
// only this helper, so the calling loop carries on with its next instant.
void ExpectSameAsLibrary(TimeValue clock) {
    const std::time_t tt = static_cast<std::time_t>(clock);
    std::tm tm{};
    ASSERT_NE(gmtime_r(&tt, &tm), nullptr);
    const BrokenDownTime t = BreakDownClock(clock);
    ASSERT_EQ(t.Second, tm.tm_sec) << clock;
    ASSERT_EQ(t.Minute, tm.tm_min) << clock;
    ASSERT_EQ(t.Hour, tm.tm_hour) << clock;
    ASSERT_EQ(t.Day, tm.tm_mday) << clock;
    ASSERT_EQ(t.Month, tm.tm_mon) << clock;
    ASSERT_EQ(t.Year, tm.tm_year) << clock;
    ASSERT_EQ(t.Weekday, tm.tm_wday) << clock;
    ASSERT_EQ(t.YearDay, tm.tm_yday) << clock;
    ASSERT_EQ(ClockFromDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec),
              clock);
    // `timegm` may rewrite the fields it is given, so it comes after everything that reads them.
    ASSERT_EQ(static_cast<TimeValue>(timegm(&tm)), clock);
}

TEST(Calendar, EveryDayFrom1901To2200MatchesTheCLibrary) {
    static_assert(sizeof(std::time_t) >= 8, "the round trip needs a 64-bit time_t");
    std::mt19937_64 random(1994);
    // Both ends are included, so the upper bound stops one second short of the next midnight.
    std::uniform_int_distribution<TimeValue> secondOfDay(0, kSecondsPerDay - 1);
    const TimeValue first = ClockFromDate(1901, 1, 1, 0, 0, 0);
    const TimeValue last = ClockFromDate(2200, 12, 31, 0, 0, 0);
    int days = 0;
    for (TimeValue day = first; day <= last; day += kSecondsPerDay, ++days) {
        ExpectSameAsLibrary(day);
        ExpectSameAsLibrary(day + secondOfDay(random));
        // And from the date side: the library's fields give our clock value.
        std::tm tm{};
        const std::time_t tt = static_cast<std::time_t>(day);
        gmtime_r(&tt, &tm);
        ASSERT_EQ(ClockFromDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0), day);
    }
    // The loop's bounds come from `ClockFromDate` itself, so the count shows that no days were
    // lost: 300 × 365 = 109500, plus 73 leap days, as 2100 and 2200 have none.
    EXPECT_EQ(days, 109573);
}

TEST(Calendar, RandomInstantsMatchTheCLibrary) {
    std::mt19937_64 random(20261220);
    // Ten thousand years either side of 1970: well inside both ranges.
    std::uniform_int_distribution<TimeValue> instant(-315537897600LL, 315537897600LL);
    // The fixed seed makes a failure repeatable with the same standard library.
    for (int i = 0; i < 5000; ++i) {
        ExpectSameAsLibrary(instant(random));
    }
}

} // namespace
} // namespace kirandel
