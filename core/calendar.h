// Time values and the proleptic Gregorian calendar, with no zone applied.
#pragma once

#include <cstdint>

namespace kirandel {

// Seconds since 1970-01-01 00:00:00. Signed 64-bit, so the clock runs on past 2038.
using TimeValue = std::int64_t;

inline constexpr TimeValue kSecondsPerDay = 86400;

// A date and time split into fields; Year counts from 1900, Month from 0 (January), Weekday from 0
// (Sunday), YearDay from 0 (1 January). Daylight is always 0: whether daylight saving is in force is
// asked separately.
struct BrokenDownTime {
    std::int16_t Second = 0;
    std::int16_t Minute = 0;
    std::int16_t Hour = 0;
    std::int16_t Day = 1;
    std::int16_t Month = 0;
    std::int16_t Year = 70;
    std::int16_t Weekday = 4;
    std::int16_t YearDay = 0;
    std::int16_t Daylight = 0;

    bool operator==(const BrokenDownTime&) const = default;
};

// Days from 1970-01-01 to the given date; month 1-12, day 1-31 (Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);                           // [0, 399]
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1; // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                         // [0, 146096]
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 3, 1) == 11017);
static_assert(DaysFromCivil(1969, 12, 31) == -1);

// A calendar date; month [1, 12], day [1, 31].
struct CivilDate {
    std::int64_t year;
    unsigned month; // [1, 12]
    unsigned day;   // [1, 31]
};

// The date `days` after 1970-01-01 (Hinnant's civil_from_days).
constexpr CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);                // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                                    // [0, 11]
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;                          // [1, 31]
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;                           // [1, 12]
    const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

static_assert(CivilFromDays(0).year == 1970 && CivilFromDays(0).month == 1 && CivilFromDays(0).day == 1);
static_assert(CivilFromDays(-1).year == 1969 && CivilFromDays(-1).day == 31);
static_assert(CivilFromDays(11016).month == 2 && CivilFromDays(11016).day == 29); // 2000-02-29

// 0 = Sunday; 1970-01-01 was a Thursday.
constexpr unsigned WeekdayFromDays(std::int64_t days) {
    return static_cast<unsigned>(days >= -4 ? (days + 4) % 7 : (days + 5) % 7 + 6); // [0, 6]
}

static_assert(WeekdayFromDays(0) == 4);
static_assert(WeekdayFromDays(-4) == 0);
static_assert(WeekdayFromDays(-5) == 6);

// Division rounding toward negative infinity.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

static_assert(FloorDiv(-1, 12) == -1 && FloorDiv(12, 12) == 1 && FloorDiv(0, 12) == 0);

constexpr bool IsLeapYear(std::int64_t year) {
    // year % 100 == 0 is year % 25 == 0 once year is a multiple of 4; likewise 400 and 16.
    return (year & 3) == 0 && (year % 25 != 0 || (year & 15) == 0);
}

static_assert(IsLeapYear(2000) && !IsLeapYear(1900) && IsLeapYear(1996) && !IsLeapYear(1994));
static_assert(IsLeapYear(-400) && !IsLeapYear(-100) && IsLeapYear(-4) && !IsLeapYear(-1));

// Days in `month` [1, 12] of `year`.
constexpr int DaysInMonth(std::int64_t year, unsigned month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

static_assert(DaysInMonth(2000, 2) == 29 && DaysInMonth(1900, 2) == 28 && DaysInMonth(1994, 4) == 30);

// A month number outside 1-12 carried into the year: month 0 is December of the year before.
struct YearMonth {
    std::int64_t year;
    unsigned month; // [1, 12]
};

constexpr YearMonth CarryMonth(std::int64_t year, std::int64_t month) {
    if (month >= 1 && month <= 12) {
        return {year, static_cast<unsigned>(month)};
    }
    const std::int64_t index = month - 1;
    const std::int64_t years = FloorDiv(index, 12);
    return {year + years, static_cast<unsigned>(index - years * 12 + 1)};
}

static_assert(CarryMonth(1994, 0).year == 1993 && CarryMonth(1994, 0).month == 12);
static_assert(CarryMonth(1994, 13).year == 1995 && CarryMonth(1994, 13).month == 1);

// The range BreakDownClock can express: Year counted from 1900 must fit its 16-bit field.
inline constexpr TimeValue kEarliestClockValue = DaysFromCivil(1900 - 32768, 1, 1) * kSecondsPerDay;
inline constexpr TimeValue kLatestClockValue = DaysFromCivil(1900 + 32767 + 1, 1, 1) * kSecondsPerDay - 1;

// The clock value of a date and time. `year` is the full year (1994); `month` 1-12 is carried into the
// year when outside (0 is December of the year before); `day` counts from the 1st of that month, so 0
// is the last day of the month before and 31 April is 1 May; hour, minute and second are added on.
TimeValue ClockFromDate(int year, int month, int day, int hour, int minute, int second);

// Splits a clock value into date and time. Values outside [kEarliestClockValue, kLatestClockValue]
// are taken as the nearest end of that range.
BrokenDownTime BreakDownClock(TimeValue clock);

} // namespace kirandel
