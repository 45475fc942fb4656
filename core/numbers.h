// Numbers as the clock reads them from text and writes them: decimal numbers, and minutes as «+hh:mm».
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kirandel {

// The decimal number at the start of `text` after blanks and tabs, with an optional sign; 0 without
// digits. Accumulated in 32 bits, of which the low 16 are the result, so larger numbers wrap.
std::int16_t ParseDecimalNumber(std::string_view text);

// Minutes from «[+-]hours[:minutes]»: a leading "-" negates, the text is split at colons (empty
// fields skipped, fields after the second ignored), each field is a decimal number; the result is
// hours * 60 + minutes in 16 bits. An empty text gives 0.
std::int16_t ParseHourMinute(std::string_view text);

// «+hh:mm» or «-hh:mm» of `minutes`: hours of at least two digits, minutes of two. Six characters
// from -1440 to 1440.
std::string FormatHourMinute(std::int16_t minutes);

} // namespace kirandel
