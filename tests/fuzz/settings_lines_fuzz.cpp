// Fuzzes ParseSettingsNumber, the profile integer and the city and alarm lines with arbitrary text.
//
// Checked on every input: both number readings agree with a digit-by-digit reference; a parsed line
// written out and read again gives the same record; texts stay within their fields.
#include "cp932/cp932.h"
#include "settings/profile.h"
#include "settings/settings_format.h"
#include "settings/settings_store.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace kirandel;

using fuzz::Check;

// The number rule, worked out modulo 2^16 one digit at a time.
std::int16_t ReferenceNumber(std::string_view text, bool blanksAndPlus) {
    std::size_t i = 0;
    while (blanksAndPlus && i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    int sign = 1;
    if (i < text.size() && (text[i] == '-' || (blanksAndPlus && text[i] == '+'))) {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = (value * 10 + (text[i] - '0')) % 65536;
        ++i;
    }
    value = (sign * value + 65536) % 65536;
    return static_cast<std::int16_t>(value >= 32768 ? value - 65536 : value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Check(ParseSettingsNumber(text) == ReferenceNumber(text, true), "ParseSettingsNumber");
    const std::string value = ProfileValueText(text, text.size());
    Check(ProfileValueInt(text) == ReferenceNumber(value, false), "ProfileValueInt");

    const CityRecord city = ParseCityLine(text);
    Check(city.CityName.size() <= kCityNameMaxBytes && city.Abbreviation.size() <= kAbbreviationMaxBytes,
          "city texts fit");
    const std::string cityLine = FormatCityLine(city);
    if (city.CityName.empty()) {
        Check(city == CityRecord{}, "no name, no city");
        Check(cityLine.empty(), "a free entry is written empty");
    } else {
        Check(ParseCityLine(cityLine) == city, "city line round trip");
    }

    const AlarmEntry alarm = ParseAlarmLine(text);
    Check(alarm.Comment.size() <= kCommentMaxBytes, "comment fits");
    Check(Cp932FitLength(alarm.Comment, kCommentMaxBytes) == alarm.Comment.size(), "comment cut whole");
    Check(ParseAlarmLine(FormatAlarmLine(alarm)) == alarm, "alarm line round trip");
    return 0;
}
