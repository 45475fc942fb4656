// The clock text: date, time and city tag composed from a moment and the display format.
#pragma once

#include "core/calendar.h"
#include "core/cities.h"
#include "core/text_buffer.h"
#include "core/time_source.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kirandel {

inline constexpr std::size_t kSeparatorMaxBytes = 8;
inline constexpr std::size_t kClockTextCapacity = 256;
inline constexpr std::size_t kDatePartCapacity = 64;
inline constexpr std::size_t kElementCapacity = 16; // year, month, day, weekday, time part, city tag
inline constexpr std::size_t kSampleTextCapacity = 128;

// The Form settings. Indexes past the last form (the dialogs' "なし") make their element empty.
// Defaults are those of an empty settings file.
struct DisplayFormat {
    std::int16_t YearForm = 0;  // 0-5
    std::int16_t MonthForm = 0; // 0-3
    std::int16_t DayForm = 0;   // 0-1
    std::int16_t WeekForm = 0;  // 0-4
    std::int16_t DateOrder = 0; // 0-5
    std::string Separator1 = "/";
    std::string Separator2 = "/";
    std::string Separator3;
    bool Time12 = true;
    bool TimeZero = false;
    std::int16_t Prefix = 0; // 0-2
    bool PrefixTop = false;
    bool ShowSecond = false;
    bool BlinkColon = true; // read by the painter, which decides the colon flag
    bool ShowCity = false;
    bool TimeFirst = false; // stored only: the date always comes first

    bool operator==(const DisplayFormat&) const = default;
};

using ClockTextBuffer = TextBuffer<kClockTextCapacity>;
using ClipboardTextBuffer = TextBuffer<kClockTextCapacity>;

// Date elements.
std::string FormatYear(const DisplayFormat& format, const BrokenDownTime& time);
std::string FormatMonth(const DisplayFormat& format, const BrokenDownTime& time);
std::string FormatDay(const DisplayFormat& format, const BrokenDownTime& time);
std::string FormatWeekday(const DisplayFormat& format, const BrokenDownTime& time);

// The four elements in the chosen order, each followed by the separator of its position when not empty.
std::string ComposeDateText(const DisplayFormat& format, const BrokenDownTime& time);

// Hour, minute, optional seconds and the AM/PM text; `colon` false puts a blank between hour and minute.
std::string ComposeTimeText(const DisplayFormat& format, const BrokenDownTime& time, bool colon);

// "[abbreviation]" when the city is shown and has one.
std::string ComposeCityTag(const DisplayFormat& format, std::string_view abbreviation);

// The whole line for a given moment: date part, time part and city tag joined by single blanks.
std::string ComposeClockLine(const DisplayFormat& format, const BrokenDownTime& time,
                             std::string_view abbreviation, bool colon);

// The clock text of the shown city now, left in `out`; returns its length.
std::size_t ComposeClockText(const DisplayFormat& format, const CityRecord& city, bool colon,
                             const TimeSource& clock, ClockTextBuffer& out);

// The clock text with its colon, for the clipboard.
const std::string& ComposeClipboardText(const DisplayFormat& format, const CityRecord& city,
                                        const TimeSource& clock, ClipboardTextBuffer& out);

// "TIMER [mm:ss]" of the time left until `Deadline`, 00:00 once it has passed; returns its length.
std::size_t ComposeTimerCaption(TimeValue Deadline, const TimeSource& clock, ClockTextBuffer& out);

// The moment the format dialog's samples show: Sunday, 7 March 1994, 9:15:40.
BrokenDownTime SampleTime();

// The format dialog's preview: the line for the sample moment with the city tag "[JST]".
std::string ComposeSampleText(const DisplayFormat& format);

} // namespace kirandel
