// Composing rules of the clock text, the clipboard text, the countdown caption and the format preview.
#include "core/display_text.h"

#include "cp932/cp932.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

namespace kirandel {

namespace {

// Japanese eras by their first Gregorian day; the year of an era counts from 1 in its first year.
struct Era {
    int firstDay; // yyyymmdd
    // The year counted as 1, kept apart from `firstDay` because the oldest entry has no real first
    // day: its INT_MIN is a sentinel.
    int firstYear;
    const char* letter;
    const char* name; // UTF-8; converted once
};

// Newest first, which EraOn relies on: it takes the first entry that does not start after the
// date. The INT_MIN entry must stay last, since it matches whatever is left and so ends the search
// inside the table.
constexpr std::array<Era, 5> kEras{{
    {20190501, 2019, "R", "令和"},
    {19890108, 1989, "H", "平成"},
    {19261225, 1926, "S", "昭和"},
    {19120730, 1912, "T", "大正"},
    {INT_MIN, 1868, "M", "明治"},
}};

constexpr std::array<const char*, 12> kShortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kLongMonths{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
// Weekday tables start at Sunday, because `BrokenDownTime::Weekday` indexes them directly with 0
// for Sunday.
constexpr std::array<const char*, 7> kParenWeekdaysEn{"(Sun)", "(Mon)", "(Tue)", "(Wed)",
                                                      "(Thu)", "(Fri)", "(Sat)"};
constexpr std::array<const char*, 7> kShortWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kLongWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

// The Japanese texts as CP932, converted from the readable source once.
struct JapaneseTexts {
    std::array<std::string, 7> parenWeekdays;
    std::array<std::string, 7> longWeekdays;
    std::array<std::string, kEras.size()> eraNames;
    std::string morning;
    std::string afternoon;
};

// The texts are built on the first call and shared by later ones; the language makes the
// initialisation of a local static happen once even when threads race for it. The iconv work is
// therefore not repeated at each compose.
const JapaneseTexts& Japanese() {
    static const JapaneseTexts texts = [] {
        constexpr std::array<const char*, 7> kKanji{"日", "月", "火", "水", "木", "金", "土"};
        JapaneseTexts t;
        for (std::size_t i = 0; i < kKanji.size(); ++i) {
            t.parenWeekdays[i] = Cp932FromUtf8(std::string("(") + kKanji[i] + ")");
            t.longWeekdays[i] = Cp932FromUtf8(std::string(kKanji[i]) + "曜日");
        }
        for (std::size_t i = 0; i < kEras.size(); ++i) {
            t.eraNames[i] = Cp932FromUtf8(kEras[i].name);
        }
        t.morning = Cp932FromUtf8("午前");
        t.afternoon = Cp932FromUtf8("午後");
        return t;
    }();
    return texts;
}

// Decimal digits of `value`, at least `width` of them with leading zeros ("%0*d"); printf is the
// slowest part of a compose, and this runs every second.
std::string Number(long long value, int width = 1) {
    // Room for the 19 digits of the largest 64-bit magnitude; to_chars writes no terminator, so
    // `end` alone marks the length.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
    (void)error;
    std::string text;
    if (value < 0) {
        text += '-';
    }
    // The width counts digits only, and the sign is already in place: 7 at width 2 gives "07", -5
    // gives "-05". A number longer than the width is kept whole.
    const auto length = static_cast<int>(end - digits);
    if (length < width) {
        text.append(static_cast<std::size_t>(width - length), '0');
    }
    text.append(digits, end);
    return text;
}

// Limits one element to 15 bytes, one less than its capacity. The cut falls between CP932
// characters, so a two-byte character is dropped whole rather than left as a stray lead byte.
std::string Element(std::string text) {
    CutCp932(text, kElementCapacity - 1);
    return text;
}

// Index of the era in force on the given date.
std::size_t EraOn(int year, int month, int day) {
    // Year, month and day as one decimal number order the same way as the dates. 7 January 1989
    // gives 19890107, below 19890108, so the search moves on to index 2; the next day is equal,
    // not less, and stops at index 1.
    const long long key = static_cast<long long>(year) * 10000 + month * 100 + day;
    std::size_t i = 0;
    while (key < kEras[i].firstDay) {
        ++i;
    }
    return i;
}

// `table` entry `index`, or empty for an index outside it.
template <std::size_t N>
std::string Entry(const std::array<const char*, N>& table, int index) {
    // The index comes straight from the broken-down time, so it is checked here rather than by
    // each caller. The sign is tested before the cast to an unsigned type.
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : "";
}

template <std::size_t N>
std::string Entry(const std::array<std::string, N>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : "";
}

} // namespace

std::string FormatYear(const DisplayFormat& format, const BrokenDownTime& time) {
    // `Year` counts from 1900, as in the C library's tm: 94 is 1994.
    const int year = time.Year + 1900;
    if (format.YearForm == 0) {
        return Element(Number(year));
    }
    if (format.YearForm == 1) {
        // Two digits from 2000 on as before it ("26", "05"), not the three of the year less 1900.
        return Element(year >= 2000 ? Number(year % 100, 2) : Number(time.Year));
    }
    // Leaves only 2 to 5 for the era code below, whose comparison and parity test would otherwise
    // accept other numbers too.
    if (format.YearForm < 2 || format.YearForm > 5) {
        return {};
    }
    // `Month` counts from 0, while the era keys use calendar months from 1.
    const std::size_t era = EraOn(year, time.Month + 1, time.Day);
    // The first year is year 1, hence the added one: 30 April 2019 is still in the era of 1989 and
    // gives 2019 - 1989 + 1 = 31, and the next day gives 1.
    const int eraYear = year - kEras[era].firstYear + 1;
    // Forms 2 and 3 use the letter, 4 and 5 the kanji name; the even ones pad the year. 1 May 2019
    // is "R01" in form 2 and "R1" in form 3.
    const bool kanji = format.YearForm >= 4;
    const bool twoDigits = format.YearForm % 2 == 0;
    // One branch is a stored string and the other a temporary, so the conditional yields a new
    // string, and binding it to the reference keeps it alive to the end of the function.
    const std::string& name = kanji ? Japanese().eraNames[era] : std::string(kEras[era].letter);
    return Element(name + Number(eraYear, twoDigits ? 2 : 1));
}

std::string FormatMonth(const DisplayFormat& format, const BrokenDownTime& time) {
    switch (format.MonthForm) {
    case 0:
        return Element(Number(time.Month + 1, 2));
    case 1:
        return Element(Number(time.Month + 1));
    case 2:
        // The names skip the cut of Element: the longest, "September", has 9 bytes and fits.
        return Entry(kShortMonths, time.Month);
    case 3:
        return Entry(kLongMonths, time.Month);
    default:
        return {};
    }
}

std::string FormatDay(const DisplayFormat& format, const BrokenDownTime& time) {
    switch (format.DayForm) {
    case 0:
        return Element(Number(time.Day, 2));
    case 1:
        return Element(Number(time.Day));
    default:
        return {};
    }
}

std::string FormatWeekday(const DisplayFormat& format, const BrokenDownTime& time) {
    switch (format.WeekForm) {
    case 0:
        return Entry(Japanese().parenWeekdays, time.Weekday);
    case 1:
        return Entry(Japanese().longWeekdays, time.Weekday);
    case 2:
        return Entry(kParenWeekdaysEn, time.Weekday);
    case 3:
        return Entry(kShortWeekdays, time.Weekday);
    case 4:
        return Entry(kLongWeekdays, time.Weekday);
    default:
        return {};
    }
}

std::string ComposeDateText(const DisplayFormat& format, const BrokenDownTime& time) {
    // These values index `elements` below, so both must keep the same order.
    enum { Y, M, D, W };
    constexpr int kOrders[6][4] = {{Y, M, D, W}, {M, D, Y, W}, {D, M, Y, W},
                                   {W, Y, M, D}, {W, M, D, Y}, {W, D, M, Y}};
    // An order outside the six the dialog offers (a hand-edited file) is the first one.
    const int order = format.DateOrder >= 0 && format.DateOrder < 6 ? format.DateOrder : 0;
    const std::string elements[4] = {FormatYear(format, time), FormatMonth(format, time),
                                     FormatDay(format, time), FormatWeekday(format, time)};
    const std::string* separators[3] = {&format.Separator1, &format.Separator2, &format.Separator3};

    // Separators belong to positions: the n-th follows whatever element stands n-th, when it is not empty.
    std::string date;
    // With the default format, 7 March 1994 gives "1994/", "03/", "07" and the weekday. With no
    // year form the first separator goes too, leaving "03/07" before the weekday. Only the element
    // before a separator decides whether it appears.
    for (int position = 0; position < 4; ++position) {
        const std::string& element = elements[kOrders[order][position]];
        date += element;
        if (position < 3 && !element.empty()) {
            date += *separators[position];
        }
    }
    // The separators are joined at whatever length they have, so the sum needs its own limit of 63
    // bytes.
    CutCp932(date, kDatePartCapacity - 1);
    return date;
}

std::string ComposeTimeText(const DisplayFormat& format, const BrokenDownTime& time, bool colon) {
    const int hour = time.Hour;
    // Midnight shows as 0, noon as 12.
    const int shownHour = format.Time12 && hour > 12 ? hour - 12 : hour;
    std::string text = Number(shownHour, format.TimeZero ? 2 : 1);
    // The blank takes one byte like the colon, so the text keeps its length when the flag changes.
    // The colon before the seconds does not follow the flag.
    text += colon ? ':' : ' ';
    text += Number(time.Minute, 2);
    if (format.ShowSecond) {
        text += ':';
        text += Number(time.Second, 2);
    }
    if (!format.Time12) {
        return Element(text);
    }
    // Hours 0 to 11 divide to 0 and 12 to 23 to 1, so noon counts as afternoon. The original hour
    // is used, since `shownHour` no longer tells 1 from 13.
    const bool afternoon = hour / 12 != 0;
    // A view: the markers are literals or the converted texts, which live as long as the program.
    std::string_view marker;
    switch (format.Prefix) {
    case 0:
        marker = afternoon ? "pm" : "am";
        break;
    case 1:
        marker = afternoon ? "PM" : "AM";
        break;
    case 2:
        // Both branches are stored strings of the same type, so no temporary is made. A temporary
        // here would leave the view dangling after this statement.
        marker = afternoon ? Japanese().afternoon : Japanese().morning;
        break;
    default:
        break;
    }
    // An unlisted prefix adds no marker and no stray blank.
    if (marker.empty()) {
        return Element(text);
    }
    std::string shown;
    if (format.PrefixTop) {
        shown.append(marker).append(" ").append(text);
    } else {
        shown.append(text).append(" ").append(marker);
    }
    return Element(std::move(shown));
}

// Brackets included, the tag is held to 15 bytes, so an abbreviation of up to 13 bytes is shown
// whole.
std::string ComposeCityTag(const DisplayFormat& format, std::string_view abbreviation) {
    if (!format.ShowCity || abbreviation.empty()) {
        return {};
    }
    std::string tag = "[";
    tag += abbreviation;
    tag += ']';
    return Element(tag);
}

std::string ComposeClockLine(const DisplayFormat& format, const BrokenDownTime& time,
                             std::string_view abbreviation, bool colon) {
    const std::string date = ComposeDateText(format, time);
    std::string line;
    // The longest line is 63 bytes of date, 15 of time and 15 of tag with two blanks, 95 in all,
    // under the 128 reserved.
    line.reserve(kClockTextCapacity / 2); // one allocation for the longest lines the limits allow
    line += date;
    // The date is empty when all four elements are, as separators come only with an element. The
    // time then starts the line without a leading blank.
    if (!line.empty()) {
        line += ' ';
    }
    line += ComposeTimeText(format, time, colon);
    const std::string tag = ComposeCityTag(format, abbreviation);
    if (!tag.empty()) {
        line += ' ';
        line += tag;
    }
    return line;
}

std::size_t ComposeClockText(const DisplayFormat& format, const CityRecord& city, bool colon,
                             const TimeSource& clock, ClockTextBuffer& out) {
    // The clock is read once per compose, so date and time describe the same moment even around
    // midnight.
    const BrokenDownTime time = CityTimeNow(city, clock).Time;
    return out.Assign(ComposeClockLine(format, time, city.Abbreviation, colon));
}

const std::string& ComposeClipboardText(const DisplayFormat& format, const CityRecord& city,
                                        const TimeSource& clock, ClipboardTextBuffer& out) {
    // The colon is always on here, whatever the blink state. Both buffer names stand for the same
    // TextBuffer type, which lets the clipboard's buffer be passed as the clock's.
    ComposeClockText(format, city, true, clock, out);
    return out.Text();
}

std::size_t ComposeTimerCaption(TimeValue Deadline, const TimeSource& clock, ClockTextBuffer& out) {
    TimeValue left = Deadline - clock.Now();
    // Without this floor a deadline 5 seconds past would show as "00:-05", since the remainder
    // keeps the sign.
    if (left < 0) {
        left = 0;
    }
    // Minutes are not split into hours: 3725 seconds left give "62:05".
    return out.Assign("TIMER [" + Number(left / 60, 2) + ":" + Number(left % 60, 2) + "]");
}

BrokenDownTime SampleTime() {
    BrokenDownTime t;
    t.Second = 40;
    t.Minute = 15;
    t.Hour = 9;
    t.Day = 7;
    // Counted from 0, so March.
    t.Month = 2;
    t.Year = 94;
    t.Weekday = 0; // the samples show Sunday's texts
    t.YearDay = 65;
    return t;
}

std::string ComposeSampleText(const DisplayFormat& format) {
    // The tag still depends on `ShowCity`; the default format shows the date, then "9:15 am" and
    // no tag.
    std::string text = ComposeClockLine(format, SampleTime(), "JST", true);
    CutCp932(text, kSampleTextCapacity - 1);
    return text;
}

} // namespace kirandel
