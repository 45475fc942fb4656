// The machine zone's standard offset, as the C library resolves TZ or the system's zone.
#include "cities.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace kirandel {

int MachineZoneOffset(const char* zoneFile) {
    constexpr int kJapanStandardTime = 540;
    const char* tz = std::getenv("TZ");
    const bool tzGiven = tz != nullptr && *tz != '\0';
    std::error_code error;
    if (!tzGiven && !std::filesystem::exists(zoneFile, error)) {
        return kJapanStandardTime; // no zone at all on this machine
    }
    tzset();
    // `timezone` is the standard (not daylight) offset in seconds west of UTC; the quotient truncates
    // toward zero.
    return static_cast<int>(timezone / -60);
}

} // namespace kirandel
