// City time: UTC plus the city's offset, plus an hour while its daylight-saving rule holds.
#include "core/cities.h"

#include <algorithm>

namespace kirandel {

std::size_t CitiesInUse(const CityTable& table) {
    const auto freeEntry =
        std::find_if(table.begin(), table.end(), [](const CityRecord& c) { return c.CityName.empty(); });
    return static_cast<std::size_t>(freeEntry - table.begin());
}

const CityRecord& ShownCity(const CityTable& table, std::int16_t CurrentCity) {
    // A free entry keeps the offset of the city deleted from it, which would be shown under no name.
    if (CurrentCity < 0 || static_cast<std::size_t>(CurrentCity) >= CitiesInUse(table)) {
        return table[0];
    }
    return table[static_cast<std::size_t>(CurrentCity)];
}

std::size_t DeleteCity(CityTable& table, std::size_t index) {
    if (index >= table.size()) {
        return index;
    }
    table[index].CityName.clear();
    bool copiedFree = false;
    for (std::size_t j = index + 1; j < table.size() && !copiedFree; ++j) {
        table[j - 1] = table[j];
        copiedFree = table[j - 1].CityName.empty();
    }
    if (!copiedFree) {
        table.back().CityName.clear(); // the table was full: its last entry is now the free one
    }
    return index > 0 && table[index].CityName.empty() ? index - 1 : index;
}

TimeValue RuleMoment(int month, int day, int week, int weekday, int year) {
    constexpr TimeValue kTwoOClock = 2 * 3600;
    if (day != 0) {
        return ClockFromDate(year, month, day, 2, 0, 0);
    }
    // Worked in days: this runs for every city on every tick.
    const YearMonth carried = CarryMonth(year, month);
    const std::int64_t first = DaysFromCivil(carried.year, carried.month, 1);
    const int firstWeekday = static_cast<int>(WeekdayFromDays(first));
    const int offset = ((weekday - firstWeekday) % 7 + 7) % 7; // [0, 6]
    std::int64_t d = 1 + offset + 7 * static_cast<std::int64_t>(week);
    // Once only: a fifth occurrence that the month lacks is the fourth; anything further is carried on.
    if (d > DaysInMonth(carried.year, carried.month)) {
        d -= 7;
    }
    return (first + d - 1) * kSecondsPerDay + kTwoOClock;
}

namespace {

// The rule test for a standard clock value whose year is already known.
bool InForce(const CityRecord& city, TimeValue standard, int year) {
    if (city.DaylightSaving == 0) {
        return false;
    }
    const TimeValue start =
        RuleMoment(city.StartMonth, city.StartDay, city.StartWeek, city.StartWeekday, year);
    const TimeValue end = RuleMoment(city.EndMonth, city.EndDay, city.EndWeek, city.EndWeekday, year);
    if (start < end) {
        return start < standard && standard < end;
    }
    // The period runs over the new year (south of the equator).
    return !(end < standard && standard < start);
}

} // namespace

bool DaylightSavingInForce(const CityRecord& city, TimeValue standard) {
    return InForce(city, standard, static_cast<int>(CivilFromDays(FloorDiv(standard, kSecondsPerDay)).year));
}

CityTime CityTimeAt(const CityRecord& city, TimeValue now) {
    // Keep the sums well inside 64 bits whatever the source says.
    now = std::clamp(now, kEarliestClockValue, kLatestClockValue);
    const TimeValue standard = now + 60 * static_cast<TimeValue>(city.GmtOffset);
    CityTime result{BreakDownClock(standard), false};
    result.DaylightSaving = InForce(city, standard, result.Time.Year + 1900);
    if (result.DaylightSaving) {
        // The extra hour changes only the hour unless it crosses midnight.
        if (result.Time.Hour < 23 && standard + 3600 <= kLatestClockValue) {
            ++result.Time.Hour;
        } else {
            result.Time = BreakDownClock(standard + 3600);
        }
    }
    return result;
}

CityTime CityTimeNow(const CityRecord& city, const TimeSource& clock) {
    return CityTimeAt(city, clock.Now());
}

bool CityDaylightSavingNow(const CityRecord& city, const TimeSource& clock) {
    const TimeValue now = std::clamp(clock.Now(), kEarliestClockValue, kLatestClockValue);
    return DaylightSavingInForce(city, now + 60 * static_cast<TimeValue>(city.GmtOffset));
}

} // namespace kirandel
