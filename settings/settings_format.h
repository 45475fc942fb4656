// The record in kirandel.ini's terms: which key holds which field, in what text form, with what default.
#pragma once

#include "settings/clock_settings.h"
#include "settings/profile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kirandel {

// What one writer stores: SavePosition's two keys, or one section's keys.
enum class SettingsGroup { Position, Env, Form, Local, Alarm, Chime, Timer };

// The writes of one group, in the order they are stored. A city or alarm line that the reading of a
// value would change (blanks at its ends, or a first and last byte that are the same quote) is stored
// inside one more pair of quotes, so that its key reads back as the line itself.
std::vector<ProfileWrite> GroupWrites(SettingsGroup group, const ClockSettings& settings);

// What the first start stores: ENV TimeZone, the machine zone's standard offset, and the local city
// as LOCAL CITY0 with that offset and the zone's summer-time rule, if it has one (`machineZone`'s
// name and abbreviation are not used).
std::vector<ProfileWrite> FirstStartWrites(const CityRecord& machineZone);

// The decimal number at the start of `text` after blanks and tabs, with an optional sign, in 16 bits.
std::int16_t ParseSettingsNumber(std::string_view text);

// Every field from a parsed file, missing keys taking their defaults; no first start. CurrentCity is 0.
void ReadSettings(const Profile& profile, ClockSettings& settings);

// What a writer makes of the file's content: `current` with `writes` applied, every other byte kept.
// Each writer, the first start's included, replaces the file with this under the file's lock.
std::string WithSettingsWrites(std::string_view current, std::span<const ProfileWrite> writes);

// The reading at start-up of the file's content: every field into `settings`. On a first start (ENV
// TimeZone missing or 9999) the record holds what the first start stores, with the local city
// `machineZone` gives (asked only then: its offset and rule), and those writes are returned for the
// file; otherwise none.
std::vector<ProfileWrite> ReadStartSettings(std::string bytes, const std::function<CityRecord()>& machineZone,
                                            ClockSettings& settings);

// "name,offset,daylight,start month/day/week/weekday,end month/day/week/weekday,abbreviation". Pieces
// are separated by runs of commas; missing pieces give 0 or empty text; texts longer than their field
// keep the longest prefix that fits.
CityRecord ParseCityLine(std::string_view line);
// A free entry (empty name) is the empty text. A comma in a text would shift every later field, so it
// is stored as the full-width comma. ParseCityLine reads the line back as the record, texts as they
// are stored; the quotes that keep the line's ends in the file are the writers' (GroupWrites).
std::string FormatCityLine(const CityRecord& city);

// "enabled,minutes,comment", read and written like the city line, quotes again left to the writers.
AlarmEntry ParseAlarmLine(std::string_view line);
std::string FormatAlarmLine(const AlarmEntry& alarm);

// What a text field of a city or alarm line keeps of a typed `text`: the full-width comma for a comma,
// at most `maxBytes`, and nothing at its ends that the reading of a value removes (blanks, an
// enclosing pair of quotes), taken off as often as the reading would take it, so the same text
// comes back whenever it is read and stored again. Empty when nothing else is left.
std::string LineFieldText(std::string_view text, std::size_t maxBytes);

} // namespace kirandel
