// The machine zone's standard offset, as the C library resolves TZ or the system's zone.
#include "cities.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kirandel {

namespace {

// Where the C library reads the system's zone when TZ is unset.
constexpr std::string_view kCLibraryZoneFile = "/etc/localtime";

// Sets TZ for as long as it lives, then puts back what was there (unset, or its old text).
class ZoneOverride {
public:
    explicit ZoneOverride(const std::string& tz) {
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
        }
        ::setenv("TZ", tz.c_str(), 1);
        ::tzset();
    }
    ZoneOverride(const ZoneOverride&) = delete;
    ZoneOverride& operator=(const ZoneOverride&) = delete;
    ~ZoneOverride() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

// The smallest UTC offset, in seconds, of the zone now in force over the coming year. Daylight saving
// always adds to the standard offset, whatever the zone database calls standard (Irish summer time is
// its standard time, winter time a negative daylight saving), so the smaller offset is the standard one.
long SmallestOffsetOfTheYear() {
    constexpr std::time_t kWeek = 7 * 86400;
    const std::time_t now = std::time(nullptr);
    std::optional<long> smallest;
    for (int week = 0; week <= 53; ++week) {
        const std::time_t at = now + week * kWeek;
        std::tm local{};
        if (::localtime_r(&at, &local) != nullptr) {
            smallest = std::min(smallest.value_or(local.tm_gmtoff), local.tm_gmtoff);
        }
    }
    return smallest.value_or(-timezone);
}

} // namespace

int MachineZoneOffset(const char* zoneFile) {
    constexpr int kJapanStandardTime = 540;
    const char* tz = std::getenv("TZ");
    // An empty TZ means no choice of zone, as an unset one does (the C library would take it as UTC).
    const bool tzGiven = tz != nullptr && *tz != '\0';
    std::error_code error;
    if (!tzGiven && !std::filesystem::exists(zoneFile, error)) {
        return kJapanStandardTime; // no zone at all on this machine
    }
    // The environment is changed only where it must be: another thread may read it meanwhile.
    std::optional<ZoneOverride> systemZone;
    if (tzGiven || (tz == nullptr && std::string_view(zoneFile) == kCLibraryZoneFile)) {
        ::tzset();
    } else {
        systemZone.emplace(std::string(":") + zoneFile);
    }
    // Minutes east of UTC; the quotient truncates toward zero.
    return static_cast<int>(SmallestOffsetOfTheYear() / 60);
}

} // namespace kirandel
