// The city table, daylight-saving rules and the time of a city.
#pragma once

#include "core/calendar.h"
#include "core/time_source.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kirandel {

inline constexpr std::size_t kCityCount = 20;
inline constexpr std::size_t kCityNameMaxBytes = 63;
inline constexpr std::size_t kAbbreviationMaxBytes = 9;

// Week values of a rule; 0-3 are the first to fourth occurrence of the weekday in the month.
inline constexpr int kLastWeek = 4;

// One city. Texts are CP932 bytes; an empty CityName marks a free entry.
struct CityRecord {
    std::string CityName;
    std::int16_t GmtOffset = 0; // minutes east of GMT
    std::string Abbreviation;
    std::int16_t DaylightSaving = 0; // non-zero: the rule below applies
    std::int16_t StartMonth = 0;
    std::int16_t StartDay = 0; // 0: week rule
    std::int16_t StartWeek = 0;
    std::int16_t StartWeekday = 0;
    std::int16_t EndMonth = 0;
    std::int16_t EndDay = 0; // 0: week rule
    std::int16_t EndWeek = 0;
    std::int16_t EndWeekday = 0;

    bool operator==(const CityRecord&) const = default;
};

// Entry 0 is the local city; the entries in use run from 0 up to the first free one.
using CityTable = std::array<CityRecord, kCityCount>;

// Number of entries in use: those before the first free one.
std::size_t CitiesInUse(const CityTable& table);

// The entry the clock shows for `CurrentCity`: that city while it is in use; the local city for an
// index outside the table or on an entry not in use (a deletion can leave CurrentCity there).
const CityRecord& ShownCity(const CityTable& table, std::int16_t CurrentCity);

// Deletes the city at `index`: the later entries move down by one as whole records, so the cities
// stay contiguous and there is one fewer. Returns the index to select next: the same one, which now
// holds the city that followed, or the one before when the last city was deleted.
std::size_t DeleteCity(CityTable& table, std::size_t index);

struct CityTime {
    BrokenDownTime Time;
    bool DaylightSaving = false;
};

// The city's date and time at the UTC instant `now`: its offset applied, plus an hour while its
// daylight saving is in force.
CityTime CityTimeAt(const CityRecord& city, TimeValue now);

// CityTimeAt for the present instant.
CityTime CityTimeNow(const CityRecord& city, const TimeSource& clock);

// Whether the city's rule puts daylight saving in force at the standard clock value `standard`.
// Decided afresh from the rule and the instant at every call: nothing is cached, so an edited rule
// or a clock set across a change is right at once.
bool DaylightSavingInForce(const CityRecord& city, TimeValue standard);

// DaylightSavingInForce for the present instant.
bool CityDaylightSavingNow(const CityRecord& city, const TimeSource& clock);

// The moment, 02:00:00 standard time, at which one rule takes effect in `year` (the full year).
// `month` 1-12; `day` non-zero is a fixed day, 0 selects the `week`-th `weekday` (0 = Sunday).
TimeValue RuleMoment(int month, int day, int week, int weekday, int year);

} // namespace kirandel
