// The machine zone: its standard offset as the C library resolves TZ or the system's zone, and its
// summer-time rule from the POSIX TZ string, given in TZ or at the end of the zone's TZif file.
#include "core/machine_zone.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace kirandel {

namespace {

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

// Zone files are a few kilobytes; anything this large is no zone file.
constexpr std::uintmax_t kZoneFileMaxBytes = 1024 * 1024;

// The TZif file's counts, in the order of its header.
struct TzifCounts {
    std::uint64_t isUt, isStd, leap, time, type, chars;
};

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

constexpr std::size_t kTzifHeaderBytes = 44; // "TZif", version, 15 unused, six counts

std::optional<TzifCounts> TzifHeader(std::string_view bytes, std::size_t at) {
    if (bytes.size() < at + kTzifHeaderBytes || bytes.substr(at, 4) != "TZif") {
        return std::nullopt;
    }
    const auto count = [&](std::size_t i) { return std::uint64_t{BigEndian32(bytes, at + 20 + 4 * i)}; };
    return TzifCounts{count(0), count(1), count(2), count(3), count(4), count(5)};
}

// The bytes of a data block after its header; `timeBytes` 4 for version 1, 8 from version 2 on.
std::uint64_t TzifDataBytes(const TzifCounts& c, std::uint64_t timeBytes) {
    return c.time * timeBytes + c.time + c.type * 6 + c.chars + c.leap * (timeBytes + 4) + c.isStd + c.isUt;
}

// The text of a file no larger than zone files are; nothing when it cannot be read.
std::optional<std::string> ReadZoneFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kZoneFileMaxBytes || error) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The rule of a zone file; nothing when the file is missing or no TZif file.
std::optional<std::string> ZoneFileRule(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadZoneFile(file);
    return bytes ? TzifFooter(*bytes) : std::nullopt;
}

// Where zone names are looked up, as the C library does.
std::filesystem::path ZoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo";
}

// Reads the pieces of a POSIX TZ string from left to right.
class PosixReader {
public:
    explicit PosixReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    bool Take(char c) {
        if (!AtEnd() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Next(char c) const { return !AtEnd() && text_[at_] == c; }
    bool NextIsDigit() const { return !AtEnd() && IsDigit(text_[at_]); }
    bool NextStartsOffset() const { return NextIsDigit() || Next('+') || Next('-'); }

    // A zone name: three or more letters, or "<...>" of letters, digits, '+' and '-'.
    bool Name() {
        if (Take('<')) {
            const std::size_t start = at_;
            while (!AtEnd() &&
                   (IsAlpha(text_[at_]) || IsDigit(text_[at_]) || text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            return at_ - start >= 3 && Take('>');
        }
        const std::size_t start = at_;
        while (!AtEnd() && IsAlpha(text_[at_])) {
            ++at_;
        }
        return at_ - start >= 3;
    }

    // [+-]hh[:mm[:ss]] in seconds; hours up to `maxHours`.
    std::optional<long> Duration(long maxHours) {
        long sign = 1;
        if (Take('-')) {
            sign = -1;
        } else {
            Take('+');
        }
        const std::optional<long> hours = Number(3);
        if (!hours || *hours > maxHours) {
            return std::nullopt;
        }
        long seconds = *hours * 3600;
        for (const long unit : {60L, 1L}) {
            if (!Take(':')) {
                break;
            }
            const std::optional<long> part = Number(2);
            if (!part || *part > 59) {
                return std::nullopt;
            }
            seconds += *part * unit;
        }
        return sign * seconds;
    }

    // A decimal number of 1 to `maxDigits` digits.
    std::optional<long> Number(std::size_t maxDigits) {
        long value = 0;
        std::size_t digits = 0;
        while (NextIsDigit() && digits < maxDigits) {
            value = value * 10 + (text_[at_++] - '0');
            ++digits;
        }
        return digits > 0 ? std::optional<long>(value) : std::nullopt;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    std::string_view text_;
    std::size_t at_ = 0;
};

// One change of a rule. Only the week form (Mm.w.d) has a place in the city record; its hour is
// read and dropped, since the record always changes at 02:00 of standard time.
struct RuleDate {
    bool weekForm = false;
    int month = 0;   // [1, 12]
    int week = 0;    // [1, 5], 5 the last
    int weekday = 0; // [0, 6], 0 Sunday
};

std::optional<RuleDate> ReadRuleDate(PosixReader& reader) {
    RuleDate date;
    if (reader.Take('M')) {
        const std::optional<long> month = reader.Number(2);
        if (!month || *month < 1 || *month > 12 || !reader.Take('.')) {
            return std::nullopt;
        }
        const std::optional<long> week = reader.Number(1);
        if (!week || *week < 1 || *week > 5 || !reader.Take('.')) {
            return std::nullopt;
        }
        const std::optional<long> weekday = reader.Number(1);
        if (!weekday || *weekday > 6) {
            return std::nullopt;
        }
        date = {true, static_cast<int>(*month), static_cast<int>(*week), static_cast<int>(*weekday)};
    } else {
        // Jn, 1-365 without the leap day, or n, 0-365 with it.
        const bool julian = reader.Take('J');
        const std::optional<long> day = reader.Number(3);
        if (!day || *day > 365 || (julian && *day < 1)) {
            return std::nullopt;
        }
    }
    constexpr long kMaxRuleHours = 167; // RFC 8536 allows a change up to a week from its day
    if (reader.Take('/') && !reader.Duration(kMaxRuleHours)) {
        return std::nullopt;
    }
    return date;
}

// The record's fields for one change.
void SetRuleFields(const RuleDate& date, std::int16_t& month, std::int16_t& day, std::int16_t& week,
                   std::int16_t& weekday) {
    month = static_cast<std::int16_t>(date.month);
    day = 0;                                         // the week rule
    week = static_cast<std::int16_t>(date.week - 1); // 0-3 the first to fourth, 4 the last
    weekday = static_cast<std::int16_t>(date.weekday);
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
    if (tzGiven || (tz == nullptr && std::string_view(zoneFile) == kSystemZoneFile)) {
        ::tzset();
    } else {
        systemZone.emplace(std::string(":") + zoneFile);
    }
    // Minutes east of UTC; the quotient truncates toward zero.
    return static_cast<int>(SmallestOffsetOfTheYear() / 60);
}

std::optional<std::string> TzifFooter(std::string_view bytes) {
    const std::optional<TzifCounts> first = TzifHeader(bytes, 0);
    if (!first) {
        return std::nullopt;
    }
    const std::uint64_t secondHeader = kTzifHeaderBytes + TzifDataBytes(*first, 4);
    if (bytes[4] == '\0') {
        // Version 1 has no footer; its data must still be whole.
        return secondHeader <= bytes.size() ? std::optional<std::string>("") : std::nullopt;
    }
    if (secondHeader > bytes.size()) {
        return std::nullopt;
    }
    const std::optional<TzifCounts> second = TzifHeader(bytes, static_cast<std::size_t>(secondHeader));
    if (!second) {
        return std::nullopt;
    }
    const std::uint64_t footer = secondHeader + kTzifHeaderBytes + TzifDataBytes(*second, 8);
    // The footer is the string between two line feeds.
    if (footer >= bytes.size() || bytes[static_cast<std::size_t>(footer)] != '\n') {
        return std::nullopt;
    }
    const std::string_view rest = bytes.substr(static_cast<std::size_t>(footer) + 1);
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(rest.substr(0, end));
}

std::string MachineZoneRuleText(const char* zoneFile) {
    const char* tz = std::getenv("TZ");
    if (tz == nullptr || *tz == '\0') {
        return ZoneFileRule(zoneFile).value_or("");
    }
    std::string_view name(tz);
    if (name.front() == ':') {
        name.remove_prefix(1);
    }
    if (name.empty()) {
        return {}; // the C library takes this as UTC
    }
    const std::filesystem::path file =
        name.front() == '/' ? std::filesystem::path(name) : ZoneFolder() / std::filesystem::path(name);
    // Like the C library: a zone file when there is one, else the text is the rule itself.
    if (std::optional<std::string> rule = ZoneFileRule(file)) {
        return *rule;
    }
    return std::string(name);
}

std::optional<CityRecord> CityOfPosixZone(std::string_view tz) {
    PosixReader reader(tz);
    constexpr long kMaxOffsetHours = 24;
    if (!reader.Name()) {
        return std::nullopt;
    }
    const std::optional<long> standardWest = reader.Duration(kMaxOffsetHours);
    if (!standardWest) {
        return std::nullopt;
    }
    CityRecord city;
    city.GmtOffset = static_cast<std::int16_t>(-*standardWest / 60);
    if (reader.AtEnd()) {
        return city; // no summer time
    }
    if (!reader.Name()) {
        return std::nullopt;
    }
    long summerWest = *standardWest - 3600; // an hour ahead unless it says otherwise
    if (reader.NextStartsOffset()) {
        const std::optional<long> given = reader.Duration(kMaxOffsetHours);
        if (!given) {
            return std::nullopt;
        }
        summerWest = *given;
    }
    RuleDate start{true, 3, 2, 0}; // the C library's rule where none is given: the US one
    RuleDate end{true, 11, 1, 0};
    if (!reader.AtEnd()) {
        if (!reader.Take(',')) {
            return std::nullopt;
        }
        const std::optional<RuleDate> given = ReadRuleDate(reader);
        if (!given || !reader.Take(',')) {
            return std::nullopt;
        }
        start = *given;
        const std::optional<RuleDate> givenEnd = ReadRuleDate(reader);
        if (!givenEnd || !reader.AtEnd()) {
            return std::nullopt;
        }
        end = *givenEnd;
    }
    city.GmtOffset = static_cast<std::int16_t>(-std::max(*standardWest, summerWest) / 60);
    const long summerAhead = *standardWest - summerWest;
    if (summerAhead == -3600) {
        // "Summer" an hour behind (Irish winter time): the record's summer is the zone's standard
        // time, from the zone's end of summer to its start.
        std::swap(start, end);
    } else if (summerAhead != 3600) {
        return city; // a summer offset the record cannot hold
    }
    if (!start.weekForm || !end.weekForm) {
        return city; // a day of the year, or summer time all year, which is written with one
    }
    city.DaylightSaving = 1;
    SetRuleFields(start, city.StartMonth, city.StartDay, city.StartWeek, city.StartWeekday);
    SetRuleFields(end, city.EndMonth, city.EndDay, city.EndWeek, city.EndWeekday);
    return city;
}

CityRecord MachineZoneCity(const char* zoneFile) {
    CityRecord city;
    city.GmtOffset = static_cast<std::int16_t>(MachineZoneOffset(zoneFile));
    const std::optional<CityRecord> zone = CityOfPosixZone(MachineZoneRuleText(zoneFile));
    // A rule for another standard offset than the C library's year shows is no rule of this zone.
    if (zone && zone->DaylightSaving != 0 && zone->GmtOffset == city.GmtOffset) {
        city = *zone;
    }
    return city;
}

} // namespace kirandel
