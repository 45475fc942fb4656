// Decimal numbers and «+hh:mm» in 16-bit arithmetic, as the settings file and the dialogs hold them.
#include "core/numbers.h"

#include <cstdio>
#include <cstdlib>

namespace kirandel {

namespace {

std::int16_t Low16(std::uint32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

} // namespace

std::int16_t ParseDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0; // a 32-bit accumulator that wraps; its low 16 bits are the result
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return Low16(value);
}

std::int16_t ParseHourMinute(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const bool negative = text.front() == '-';
    std::string rest(text);
    if (rest.front() == '-' || rest.front() == '+') {
        rest.front() = ' '; // so that the hours read without it: «--5» is 5 hours, «+-5» is -5
    }
    // The first two non-empty colon-separated fields; a run of colons separates nothing.
    std::string_view fields[2];
    std::size_t found = 0;
    std::string_view remaining(rest);
    while (found < 2 && !remaining.empty()) {
        const std::size_t colon = remaining.find(':');
        const std::string_view field = remaining.substr(0, colon);
        if (!field.empty()) {
            fields[found++] = field;
        }
        remaining = colon == std::string_view::npos ? std::string_view() : remaining.substr(colon + 1);
    }
    const auto hours = static_cast<std::uint32_t>(ParseDecimalNumber(fields[0]));
    const auto minutes = static_cast<std::uint32_t>(ParseDecimalNumber(fields[1]));
    const std::uint32_t total = hours * 60u + minutes;
    return Low16(negative ? 0u - total : total);
}

std::string FormatHourMinute(std::int16_t minutes) {
    const int a = std::abs(static_cast<int>(minutes));
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d:%02d", minutes < 0 ? "-" : "+", a / 60, a % 60);
    return text;
}

} // namespace kirandel
