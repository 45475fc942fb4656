// Calendar arithmetic in the manner of Hinnant's date algorithms.
#include "core/calendar.h"

#include <algorithm>

namespace kirandel {

TimeValue ClockFromDate(int year, int month, int day, int hour, int minute, int second) {
    // Carry the month into the year first; the day is then an offset from the carried month's 1st.
    const YearMonth carried = CarryMonth(year, month);
    const std::int64_t days =
        DaysFromCivil(carried.year, carried.month, 1) + (static_cast<std::int64_t>(day) - 1);
    return days * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600 +
           static_cast<std::int64_t>(minute) * 60 + second;
}

BrokenDownTime BreakDownClock(TimeValue clock) {
    clock = std::clamp(clock, kEarliestClockValue, kLatestClockValue);
    const std::int64_t days = FloorDiv(clock, kSecondsPerDay);
    const auto secondOfDay = static_cast<int>(clock - days * kSecondsPerDay); // [0, 86399]
    const CivilDate date = CivilFromDays(days);

    BrokenDownTime t;
    t.Second = static_cast<std::int16_t>(secondOfDay % 60);
    t.Minute = static_cast<std::int16_t>(secondOfDay / 60 % 60);
    t.Hour = static_cast<std::int16_t>(secondOfDay / 3600);
    t.Day = static_cast<std::int16_t>(date.day);
    t.Month = static_cast<std::int16_t>(date.month - 1);
    t.Year = static_cast<std::int16_t>(date.year - 1900);
    t.Weekday = static_cast<std::int16_t>(WeekdayFromDays(days));
    t.YearDay = static_cast<std::int16_t>(days - DaysFromCivil(date.year, 1, 1));
    t.Daylight = 0;
    return t;
}

} // namespace kirandel
