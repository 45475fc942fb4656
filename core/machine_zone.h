// The machine's zone as the first start takes it: its standard offset and its summer-time rule.
#pragma once

#include "core/cities.h"

#include <optional>
#include <string>
#include <string_view>

namespace kirandel {

// Where the C library reads the system's zone when TZ is unset.
inline constexpr const char* kSystemZoneFile = "/etc/localtime";

// The machine zone's standard offset in minutes east of UTC: TZ when set, else the system's zone,
// and JST (540) when the machine has neither. `zoneFile` is where the system's zone is configured.
int MachineZoneOffset(const char* zoneFile = kSystemZoneFile);

// The rule of a TZif file (RFC 8536): the POSIX TZ string of its footer, which holds for the instants
// after its last transition. Empty for a file of version 1 or an empty footer (no rule given);
// nothing when `bytes` are no whole TZif file.
std::optional<std::string> TzifFooter(std::string_view bytes);

// The POSIX TZ string of the machine zone: from TZ when set and not empty (a zone name such as
// "Europe/Berlin" is the file of that name in the zone folder, $TZDIR or /usr/share/zoneinfo; an
// absolute name is that file; a leading ':' is dropped; anything that names no zone file is itself
// the TZ string), else from `zoneFile`. Empty for UTC (TZ ":"), for a zone file without a rule and
// where there is no zone file at all.
std::string MachineZoneRuleText(const char* zoneFile = kSystemZoneFile);

// A zone's offsets and summer-time rule in a city record's fields (no name, no abbreviation).
// Standard time is the smaller of the zone's two offsets. The rule is kept only where the record can
// hold it: summer time exactly one hour ahead, both changes given as a weekday of a week of a month
// ("Mm.w.d", w 5 the last); the record changes at 02:00 of standard time whatever hour the string
// gives. A zone with no summer time, or one the record cannot hold (another summer offset, a day of
// the year, summer time all year), gives DaylightSaving 0 and the rule fields 0. Nothing when `tz`
// is no POSIX TZ string. A daylight name without a rule takes the US rule, as the C library does.
std::optional<CityRecord> CityOfPosixZone(std::string_view tz);

// The local city of the first start: MachineZoneOffset, and the rule of MachineZoneRuleText where
// the record can hold it and its standard offset is that offset.
CityRecord MachineZoneCity(const char* zoneFile = kSystemZoneFile);

} // namespace kirandel
