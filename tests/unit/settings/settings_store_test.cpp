// kirandel.ini on disk: the first start, byte-for-byte preservation, links, permissions, odd paths.
#include "settings/settings_store.h"

#include "settings/profile.h"

#include "tests/support/sjis.h"
#include "tests/unit/settings/settings_test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kirandel {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Sjis;
using testing::TestFolder;
using testing::WriteBytes;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value means that the variable is to be absent during the test. The name is kept as a
    // pointer and used again in the destructor, so it has to outlive the object; literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because the text getenv points to may change or go away once the variable is
            // set again.
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that did not exist before is removed and not left behind as an empty one, which a
    // program could tell apart.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty when the variable was not set at all, which is different from holding an empty text.
    std::optional<std::string> old_;
};

// Leaves the fields for summer time at their defaults, so the city has none.
CityRecord City(std::string name, std::int16_t offset) {
    CityRecord city;
    city.CityName = std::move(name);
    city.GmtOffset = offset;
    return city;
}

// Loading also writes when the file has no usable zone. Each row therefore checks three things:
// the result, the bytes on disk and the record in memory. TimeZone decides whether it is a first
// start, a missing CITY0 does not.
TEST(SettingsStore, FirstStartWritesTheZoneAndTheLocalCity) {
    const std::string local = Sjis("標準時刻");
    struct {
        const char* name;
        // POSIX zone texts count westwards, so "JST-9" lies nine hours east and gives 540 minutes,
        // while "EST5" gives -300.
        const char* tz;
        std::optional<std::string> before; // no file at all when missing
        // Rows without work to do repeat the text of before, CRLF and mark included. Where LOCAL
        // exists but ENV does not, CITY0 is added to LOCAL and the new ENV section comes after it
        // at the end. A stored 9999 also counts as a first start.
        std::string after;
        std::int16_t timeZone;
        std::vector<CityRecord> cities;
    } const cases[] = {
        {"no file",
         "JST-9",
         std::nullopt,
         "[ENV]\nTimeZone=540\n[LOCAL]\nCITY0=" + local + ",540\n",
         540,
         {City(local, 540)}},
        {"the machine zone decides",
         "EST5",
         std::nullopt,
         "[ENV]\nTimeZone=-300\n[LOCAL]\nCITY0=" + local + ",-300\n",
         -300,
         {City(local, -300)}},
        {"TimeZone present, CITY0 missing: no first start",
         "JST-9",
         "[ENV]\r\nTimeZone=-300\r\n",
         "[ENV]\r\nTimeZone=-300\r\n",
         -300,
         {}},
        {"a zone with summer time leaves a file after its first start as it is",
         "Europe/Berlin",
         "[ENV]\nTimeZone=60\n[LOCAL]\nCITY0=" + local + ",60\n",
         "[ENV]\nTimeZone=60\n[LOCAL]\nCITY0=" + local + ",60\n",
         60,
         {City(local, 60)}},
        {"TimeZone 9999 replaces CITY0",
         "JST-9",
         "[ENV]\r\nTimeZone= 9999\r\n[LOCAL]\r\nCITY0=Paris,60\r\n",
         "[ENV]\r\nTimeZone= 540\r\n[LOCAL]\r\nCITY0=" + local + ",540\r\n",
         540,
         {City(local, 540)}},
        {"a byte-order mark hides no section",
         "JST-9",
         "\xEF\xBB\xBF[ENV]\r\nTimeZone=-300\r\n",
         "\xEF\xBB\xBF[ENV]\r\nTimeZone=-300\r\n",
         -300,
         {}},
        {"a UTF-8 file is read and written as UTF-8",
         "JST-9",
         "[LOCAL]\nCITY1=東京,540\n",
         "[LOCAL]\nCITY1=東京,540\nCITY0=標準時刻,540\n[ENV]\nTimeZone=540\n",
         540,
         {City(local, 540), City(Sjis("東京"), 540)}},
        {"CITY0 replaced, the other cities kept",
         "JST-9",
         "[LOCAL]\nCITY0=Paris,60\nCITY1=Rome,60\n",
         "[LOCAL]\nCITY0=" + local + ",540\nCITY1=Rome,60\n[ENV]\nTimeZone=540\n",
         540,
         {City(local, 540), City("Rome", 60)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that every row starts from the zone the process had, and
        // before the load, which takes the local offset from it.
        const ScopedEnv tz("TZ", c.tz);
        const TestFolder folder;
        // Two levels below the test folder. They are made only for rows that have a file, so the
        // row without one also shows that loading creates the folders.
        const fs::path file = folder.Path() / "config" / "kirandel" / "kirandel.ini";
        if (c.before) {
            fs::create_directories(file.parent_path());
            WriteBytes(file, *c.before);
        }
        ClockSettings settings;
        // Something other than a fresh record, so the full comparison below tells whether loading
        // leaves old content behind.
        settings.CurrentCity = 3;
        EXPECT_EQ(LoadSettings(file, settings), SettingsFileState::Usable);
        // Read straight from disk, since the first start must be stored at once and not only held
        // in memory.
        EXPECT_EQ(ReadBytes(file), c.after);

        ClockSettings expected;
        expected.TimeZone = c.timeZone;
        // The listed cities fill the table from the front and the rest stay free, so a leftover of
        // a replaced city would be noticed.
        for (std::size_t i = 0; i < c.cities.size(); ++i) {
            expected.CityTable[i] = c.cities[i];
        }
        EXPECT_EQ(settings, expected);
    }
}

// A line of the hand-written file before and after the writers: no `before` for a line they add.
struct Line {
    std::optional<std::string> before;
    std::string after;
};
Line Keep(const std::string& line) {
    return {line, line};
}
Line Change(const std::string& before, const std::string& after) {
    return {before, after};
}
// A line that exists only in the text after the writers. Where it stands in the list states where
// a writer has to insert it.
Line Add(const std::string& line) {
    return {std::nullopt, line};
}

// Mostly values other than the defaults, so a field that a writer or the reader forgets does not
// pass by luck. What stays at its default, such as the chime's sound, still appears among the
// expected lines, because writers store all keys of their group.
ClockSettings Edited() {
    ClockSettings s;
    // No writer stores the zone. It equals the line already in the file, which is why the record
    // read at the end can match this one completely.
    s.TimeZone = 540;
    s.xStart = -5;
    s.yStart = 10;
    s.TopMost = false;
    s.AntiCascade = false;
    s.ScreenSaverName = "Saver";
    s.FontName = Sjis("ＭＳ ゴシック");
    s.ForeColor = 15;
    s.BackColor = 0;
    s.Form.YearForm = 2;
    s.Form.MonthForm = 1;
    s.Form.DayForm = 1;
    s.Form.WeekForm = 3;
    s.Form.DateOrder = 4;
    s.Form.Separator1 = Sjis("年");
    // A blank and an empty text, the two separators that survive only because separators are
    // written in quotes.
    s.Form.Separator2 = " ";
    s.Form.Separator3 = "";
    s.Form.Time12 = false;
    s.Form.TimeZero = true;
    s.Form.Prefix = 1;
    s.Form.PrefixTop = true;
    s.Form.ShowSecond = true;
    s.Form.BlinkColon = false;
    s.Form.ShowCity = true;
    s.CityTable[0] = City(Sjis("標準時刻"), 540);
    s.CityTable[1] = City("New York", -300);
    s.CityTable[1].Abbreviation = "EST";
    s.CityTable[1].DaylightSaving = 1;
    s.CityTable[1].StartMonth = 3;
    s.CityTable[1].StartWeek = 1;
    s.CityTable[1].EndMonth = 11;
    s.Alarms[0] = {true, 450, Sjis("起床")};
    s.Alarms[3] = {false, 1200, "lunch"};
    s.AlarmSound = {1, "o4CDE", "alarm.wav"};
    s.ChimeEnable = false;
    s.ChimeInterval = 2;
    s.ChimeHourly = true;
    s.ChimeTime = 30;
    s.TimerTime = 10;
    s.TimerMessage = Sjis("お茶が入りました");
    s.TimerSound = {0, "o5C", "tea.wav"};
    return s;
}

// The encodings a kirandel.ini may come in: Shift-JIS as the clock writes it, or UTF-8 as today's
// editors save it, with or without the byte-order mark.
enum class FileEncoding { ShiftJis, Utf8, Utf8WithMark };

// The names become part of the test names, where the framework allows only letters, digits and
// underscores and wants each one to be unique.
const char* EncodingName(FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::ShiftJis:
        return "ShiftJis";
    case FileEncoding::Utf8:
        return "Utf8";
    case FileEncoding::Utf8WithMark:
        return "Utf8WithMark";
    }
    // Reached only by a value outside the enumerators; the switch itself covers all three.
    return "";
}

// The test framework finds this by the argument's namespace and prints the name in failures
// instead of the raw value.
void PrintTo(FileEncoding encoding, std::ostream* out) {
    *out << EncodingName(encoding);
}

class SettingsEncoding : public ::testing::TestWithParam<FileEncoding> {
protected:
    // A line written here in UTF-8, as the file of this encoding holds it.
    std::string E(const std::string& utf8) const {
        return GetParam() == FileEncoding::ShiftJis ? Sjis(utf8) : utf8;
    }
    // Empty for the two encodings without a mark, so it can be put in front of any expected text
    // without asking which encoding is running.
    std::string Mark() const { return GetParam() == FileEncoding::Utf8WithMark ? "\xEF\xBB\xBF" : ""; }
};

// Runs each parameterised test of the fixture once per encoding.
INSTANTIATE_TEST_SUITE_P(Encodings, SettingsEncoding,
                         ::testing::Values(FileEncoding::ShiftJis, FileEncoding::Utf8,
                                           FileEncoding::Utf8WithMark),
                         [](const ::testing::TestParamInfo<FileEncoding>& row) {
                             return std::string(EncodingName(row.param));
                         });

// Every writer, on a hand-written file in each encoding: the file keeps its encoding (and its mark),
// and every byte the writers do not own.

// The UTC instant of a date and time of UTC.
TimeValue Utc(int year, int month, int day, int hour, int minute = 0) {
    return ClockFromDate(year, month, day, hour, minute, 0);
}

// The UTC offset in seconds the C library gives the zone now in TZ at `at`, as `date` shows it.
long LibraryOffset(TimeValue at) {
    const auto t = static_cast<std::time_t>(at);
    std::tm local{};
    ::localtime_r(&t, &local);
    // Seconds east of UTC with summer time included, so two instants differ here exactly when the
    // clocks were moved between them. localtime_r need not look at TZ again by itself, so tzset
    // has to follow a change of the variable.
    return local.tm_gmtoff;
}

// The C library's changes of offset in `year`, to the second.
std::vector<TimeValue> LibraryChanges(int year) {
    std::vector<TimeValue> changes;
    // Looks at each hour of the UTC year. A change is noticed by comparing both ends of an hour,
    // which supposes that an hour holds no more than one.
    for (TimeValue hour = Utc(year, 1, 1, 0); hour < Utc(year + 1, 1, 1, 0); hour += 3600) {
        if (LibraryOffset(hour) == LibraryOffset(hour + 3600)) {
            continue;
        }
        TimeValue before = hour;
        TimeValue after = hour + 3600;
        // Halves the hour while before keeps the old offset and after the new one. From 3600
        // seconds about twelve steps bring them one second apart, and after is then the first
        // second with the new offset.
        while (after - before > 1) {
            const TimeValue middle = before + (after - before) / 2;
            (LibraryOffset(middle) == LibraryOffset(before) ? before : after) = middle;
        }
        // The scan runs forward, so the list is in order of time; the caller relies on that to
        // tell spring from autumn.
        changes.push_back(after);
    }
    return changes;
}

// Hours by which the local city's changes fall after the zone's own ones ("begin" and "end" of summer).
struct ChangeHours {
    // Negative when the city changes first. In New York the zone leaves summer at 02:00 daylight
    // time, 06:00 UTC, and the record at 02:00 standard time, 07:00 UTC, so its end is 1.
    int begin;
    int end;
};

// Compares the city that a first start derives from TZ with the C library's own view of the same
// zone, first at instants well inside the seasons, then around the two changes of one year.
TEST(SettingsStore, FirstStartLocalCityShowsTheZonesTime) {
    const std::string local = Sjis("標準時刻");
    struct {
        const char* tz;
        // The week counts from 0: the second Sunday of March is week 1 in New York and the first
        // of November week 0, while 4 stands for the last one, as in Berlin. Zones without summer
        // time get the short form, just name and offset.
        std::string city0;
        std::optional<ChangeHours> changes; // none: no summer time
    } const cases[] = {
        {"Europe/Berlin", local + ",60,1,3,0,4,0,10,0,4,0,", ChangeHours{0, 0}},
        {"Europe/London", local + ",0,1,3,0,4,0,10,0,4,0,", ChangeHours{1, 1}},       // 01:00 GMT both
        {"America/New_York", local + ",-300,1,3,0,1,0,11,0,0,0,", ChangeHours{0, 1}}, // ends 02:00 EDT
        // Midnight after the first Saturday: the record changes on the Saturday at 02:00.
        {"America/Santiago", local + ",-240,1,9,0,0,6,4,0,0,6,", ChangeHours{-22, -21}},
        {"Australia/Sydney", local + ",600,1,10,0,0,0,4,0,0,0,", ChangeHours{0, 0}},
        {"Pacific/Auckland", local + ",720,1,9,0,4,0,4,0,0,0,", ChangeHours{0, 0}},
        {"Asia/Tokyo", local + ",540", std::nullopt},
        {"UTC", local + ",0", std::nullopt},
        {"CET-1CEST,M3.5.0,M10.5.0/3", local + ",60,1,3,0,4,0,10,0,4,0,", ChangeHours{0, 0}},
    };
    // Mid-season instants, away from every change, in a year of the zone files' transitions and in
    // one after them.
    std::vector<TimeValue> instants;
    for (const int year : {2025, 2041}) {
        for (const int month : {1, 4, 7, 10}) {
            // Half past these hours UTC falls on different dates around the world: 00:30 is still
            // the day before in New York, and 17:30 is already the next day in Tokyo, so the day
            // of the year is tested along with the hour.
            for (const int hour : {0, 11, 17}) {
                // The middle of these months is away from the changes of all listed zones, where
                // record and zone may differ for some hours.
                instants.push_back(Utc(year, month, 15, hour, 30));
            }
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        // The tzset that follows makes the C library take the new zone; without it the comparisons
        // could run against the zone of the row before.
        const ScopedEnv tz("TZ", c.tz);
        ::tzset();
        const TestFolder folder;
        const fs::path file = folder.Path() / "kirandel.ini";
        ClockSettings settings;
        ASSERT_EQ(LoadSettings(file, settings), SettingsFileState::Usable);
        // The line break in the searched text matters: without it "540" would also be found at the
        // start of a longer line with summer time fields.
        EXPECT_NE(ReadBytes(file).find("CITY0=" + c.city0 + "\n"), std::string::npos) << ReadBytes(file);
        const CityRecord& city = settings.CityTable[0];

        for (const TimeValue at : instants) {
            const auto t = static_cast<std::time_t>(at);
            std::tm date{};
            ::localtime_r(&t, &date);
            const CityTime shown = CityTimeAt(city, at);
            // Compared without conversion, so the clock's year has to count from 1900 and its day
            // of the year from 0, as the C library's do.
            EXPECT_EQ(shown.Time.Year, date.tm_year) << at;
            EXPECT_EQ(shown.Time.YearDay, date.tm_yday) << at;
            EXPECT_EQ(shown.Time.Hour, date.tm_hour) << at;
            EXPECT_EQ(shown.Time.Minute, date.tm_min) << at;
            // The library uses a negative value for "not known", so only a positive one counts as
            // summer time.
            EXPECT_EQ(shown.DaylightSaving, date.tm_isdst > 0) << at;
        }

        // Where the record puts the changes of 2030: 02:00 of its standard time; just before and just
        // after each it shows the zone's time again.
        const std::vector<TimeValue> zone = LibraryChanges(2030);
        // For a zone without changes the record must not claim summer time either; there is
        // nothing more to compare.
        if (!c.changes) {
            EXPECT_TRUE(zone.empty());
            EXPECT_EQ(city.DaylightSaving, 0);
            continue;
        }
        // Both changes are picked by index below, so any other number ends the test here.
        ASSERT_EQ(zone.size(), 2u);
        // The record holds minutes and instants are in seconds: 60 becomes 3600.
        const TimeValue offset = 60 * static_cast<TimeValue>(city.GmtOffset);
        // The rule gives a local moment, and taking off the offset turns it into UTC: for Berlin
        // 02:00 on 31 March 2030 becomes 01:00 UTC.
        const TimeValue begin =
            RuleMoment(city.StartMonth, city.StartDay, city.StartWeek, city.StartWeekday, 2030) - offset;
        // The standard offset is used here too although summer time still runs, because the
        // record's changes are both at 02:00 of standard time.
        const TimeValue end =
            RuleMoment(city.EndMonth, city.EndDay, city.EndWeek, city.EndWeekday, 2030) - offset;
        // Within one calendar year a southern summer ends before it begins, in April and October
        // for Sydney. The zone's list is in time order, so the two indexes swap.
        const bool southern = begin > end;
        const TimeValue zoneBegin = zone[southern ? 1 : 0];
        const TimeValue zoneEnd = zone[southern ? 0 : 1];
        // Makes sure that the right one was picked: at the beginning of summer the offset grows.
        EXPECT_GT(LibraryOffset(zoneBegin), LibraryOffset(zoneBegin - 1));
        EXPECT_EQ(begin - zoneBegin, c.changes->begin * 3600);
        EXPECT_EQ(end - zoneEnd, c.changes->end * 3600);
        // One second to each side of a change the season must be the opposite one. The exact
        // second is left out.
        for (const TimeValue change : {begin, end}) {
            const bool summerAfter = change == begin;
            EXPECT_NE(CityTimeAt(city, change - 1).DaylightSaving, summerAfter) << change;
            EXPECT_EQ(CityTimeAt(city, change + 1).DaylightSaving, summerAfter) << change;
        }
    }
}

// One list of lines yields both the file before and the file expected after, so every line that no
// writer owns is checked in its place along with the changed ones.
TEST_P(SettingsEncoding, WritersKeepEveryLineTheyDoNotOwn) {
    // New keys go behind the last key of their section, which may be a foreign one: AntiCascade
    // follows MyOwnKey and stays above the comment. Key names are found in any case and keep their
    // spelling, as "attract" does.
    std::vector<Line> lines = {
        Keep(E("; 時計の設定 (hand-written)")),
        Keep("[ENV]"),
        Keep("TimeZone=540"),
        Change("xStart=100", "xStart=-5"),
        Change("yStart = 200", "yStart = 10"),
        Change("TopMost=YES", "TopMost=NO"),
        Change("attract=NO", "attract=YES"),
        Change("FontName=FixedSys", E("FontName=ＭＳ ゴシック")),
        Keep("MyOwnKey=keep me"),
        Add("AntiCascade=NO"),
        Add("ScreenSaverCheck=YES"),
        Add("ScreenSaverName=Saver"),
        Add("ForeColor=15"),
        Add("BackColor=0"),
        Keep("; colours are below"),
        Keep(""),
        Keep("[Unknown]"),
        // A broken character at the end; in UTF-8, a character that CP932 lacks.
        Keep(GetParam() == FileEncoding::ShiftJis ? E("Foo=日本語 ") + "\x81" : "Foo=日本語 🗼"),
        Keep("[Form]"),
        Change("YearForm=0", "YearForm=2"),
        Change("Separator1='/'", E("Separator1='年'")),
    };
    // All in the order in which the group writes its keys; the three keys that the file already
    // has are left out.
    for (const char* key : {"MonthForm=1", "DayForm=1", "WeekForm=3", "DateOrder=4", "Separator2=' '",
                            "Separator3=''", "Time12=NO", "TimeZero=YES", "Prefix=1", "PrefixTop=YES",
                            "ShowSecond=YES", "BlinkColon=NO", "ShowCity=YES", "TimeFirst=NO"}) {
        lines.push_back(Add(key));
    }
    lines.push_back(Keep("[LOCAL]"));
    // Rewritten although the city is the same, since the writer stores all twelve fields and the
    // first start only two.
    lines.push_back(Change(E("CITY0=標準時刻,540"), E("CITY0=標準時刻,540,0,0,0,0,0,0,0,0,0,")));
    lines.push_back(Change("CITY1=Paris,60", "CITY1=New York,-300,1,3,0,1,0,11,0,0,0,EST"));
    // The table has no sixth city, so the old entry is emptied. The key stays, with nothing behind
    // its equals sign.
    lines.push_back(Change("CITY5=Old,1", "CITY5="));
    lines.push_back(Keep("Note=not a city"));
    // The numbers missing here, 0, 1 and 5, are already in the file and are changed in place.
    for (int i : {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        lines.push_back(Add("CITY" + std::to_string(i) + "="));
    }
    lines.push_back(Keep("[ALARM]"));
    lines.push_back(Change("ALARM0=0,720,", E("ALARM0=1,450,起床")));
    lines.push_back(Change("SoundType=0", "SoundType=1"));
    // They follow SoundType because that is the last key of the section as the file has it, even
    // though alarms come first in the group.
    for (const std::string line : {"ALARM1=0,720,", "ALARM2=0,720,", "ALARM3=0,1200,lunch", "ALARM4=0,720,",
                                   "ALARM5=0,720,", "ALARM6=0,720,", "ALARM7=0,720,", "ALARM8=0,720,",
                                   "ALARM9=0,720,", "BeepForm=o4CDE", "WaveFile=alarm.wav"}) {
        lines.push_back(Add(line));
    }
    lines.push_back(Keep("[TIMER]"));
    lines.push_back(Change(E("TimerMessage=時間です."), E("TimerMessage=お茶が入りました")));
    for (const std::string line : {"TimerTime=10", "SoundType=0", "BeepForm=o5C", "WaveFile=tea.wav"}) {
        lines.push_back(Add(line));
    }
    lines.push_back(Keep("; the end"));
    // No CHIME section: it is created at the end.
    for (const std::string line :
         {"[CHIME]", "ChimeEnable=NO", "ChimeInterval=2", "ChimeHourly=YES", "ChimeTime=30", "SoundType=0",
          "BeepForm=o5t24CCCCC", "WaveFile=tada.wav"}) {
        lines.push_back(Add(line));
    }

    std::string before = Mark();
    std::string after = Mark();
    for (const Line& line : lines) {
        // Lines that a writer adds have no earlier form and are left out of the starting file.
        if (line.before) {
            before += *line.before + "\r\n";
        }
        after += line.after + "\r\n";
    }
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    WriteBytes(file, before);

    const ClockSettings edited = Edited();
    // After each writer the file is still in its encoding, mark included.
    const auto encodingKept = [&](bool written) {
        // The writer's call is the argument, so it has finished before the file is read here. Its
        // result, the encoding and the opening bytes must all be right; the last test is a search
        // fixed to position 0, that is, a comparison of the beginning.
        const std::string bytes = ReadBytes(file);
        return written && Profile(bytes).IsUtf8() == (GetParam() != FileEncoding::ShiftJis) &&
               bytes.rfind(Mark() + E("; 時計の設定"), 0) == 0;
    };
    for (int round = 0; round < 2; ++round) { // the second round changes nothing
        EXPECT_TRUE(encodingKept(SavePosition(file, edited)));
        EXPECT_TRUE(encodingKept(WriteEnvSection(file, edited)));
        EXPECT_TRUE(encodingKept(WriteFormSection(file, edited)));
        EXPECT_TRUE(encodingKept(WriteLocalSection(file, edited)));
        EXPECT_TRUE(encodingKept(WriteAlarmSection(file, edited)));
        EXPECT_TRUE(encodingKept(WriteChimeSection(file, edited)));
        EXPECT_TRUE(encodingKept(WriteTimerSection(file, edited)));
        // Checked in both rounds: writing the same settings again must give the same bytes, or
        // each save would make the file drift.
        EXPECT_EQ(ReadBytes(file), after);
    }
    ClockSettings loaded;
    LoadSettings(file, loaded);
    // The record also survives the trip through the file in UTF-8, although its texts are CP932 in
    // memory.
    EXPECT_EQ(loaded, edited);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.Path()), fs::directory_iterator()),
              std::vector<fs::path>{file}); // no temporary file left behind
}

// A writer works on the file as it finds it and replaces only its own keys, so what has been
// changed since loading is not overwritten with old content.
TEST(SettingsStore, WritersApplyTheirKeysToTheFileAsItIsNow) {
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    // TimeZone is there, so loading is no first start and leaves the file as it is.
    WriteBytes(file, "[ENV]\nTimeZone=540\n");
    ClockSettings settings;
    LoadSettings(file, settings);
    // Edited by hand, or by a second clock, after this one loaded.
    WriteBytes(file, "[ENV]\nTimeZone=540\nTopMost=YES\nMine=1\n[TIMER]\nTimerTime=7\n");
    settings.TopMost = false;
    // A change in memory that belongs to another group. Writing ENV must not store it, so the 7 in
    // the file has to remain.
    settings.TimerTime = 1;
    ASSERT_TRUE(WriteEnvSection(file, settings));
    EXPECT_EQ(ReadBytes(file), "[ENV]\nTimeZone=540\nTopMost=NO\nMine=1\nAttract=YES\nAntiCascade=YES\n"
                               "ScreenSaverCheck=YES\nScreenSaverName=ScreenSaver\nFontName=FixedSys\n"
                               "ForeColor=0\nBackColor=7\n[TIMER]\nTimerTime=7\n");
}

TEST(SettingsStore, ALinkStaysALinkAndPermissionsAreKept) {
    const TestFolder folder;
    const fs::path real = folder.Path() / "dotfiles" / "kirandel.ini";
    const fs::path link = folder.Path() / "config" / "kirandel" / "kirandel.ini";
    fs::create_directories(real.parent_path());
    fs::create_directories(link.parent_path());
    WriteBytes(real, "[ENV]\r\nTimeZone=540\r\n");
    // A mode that a newly made file would not get, so finding it afterwards means that it was
    // carried over.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative target counts from the folder of the link and not from the working folder, so a
    // writer has to resolve it from there.
    fs::create_symlink("../../dotfiles/kirandel.ini", link);

    ClockSettings settings;
    settings.TopMost = false;
    ASSERT_TRUE(WriteEnvSection(link, settings));
    EXPECT_TRUE(fs::is_symlink(link));
    // The link's text is compared as well: a new link with an absolute path would lead to the same
    // file but would not be the user's.
    EXPECT_EQ(fs::read_symlink(link), "../../dotfiles/kirandel.ini");
    // 33 bytes are the three lines with their CRLF: 7, 14 and 12. The keys added after them are
    // not looked at here.
    EXPECT_EQ(ReadBytes(real).substr(0, 33), "[ENV]\r\nTimeZone=540\r\nTopMost=NO\r\n");
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link to a file not yet there: the file appears at the target.
    const fs::path dangling = folder.Path() / "other.ini";
    fs::create_symlink(folder.Path() / "dotfiles" / "new.ini", dangling);
    ASSERT_TRUE(SavePosition(dangling, settings));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadBytes(folder.Path() / "dotfiles" / "new.ini"), "[ENV]\nxStart=0\nyStart=0\n");
}

TEST(SettingsStore, MissingFoldersAreCreatedPrivate) {
    const TestFolder folder;
    // Two folders are missing, and the mode of each is checked, since the parent could be made
    // with other rights than the last one.
    const fs::path file = folder.Path() / "a" / "b" / "kirandel.ini";
    ASSERT_TRUE(SavePosition(file, ClockSettings{}));
    EXPECT_EQ(ReadBytes(file), "[ENV]\nxStart=0\nyStart=0\n");
    EXPECT_EQ(fs::status(folder.Path() / "a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
}

TEST(SettingsStore, ANewFileIsPrivateAndAnExistingOneKeepsItsMode) {
    const TestFolder folder;
    // The folder is open for reading to everybody, so the privacy of the new file has to come from
    // its own mode.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    // With an empty mask nothing is taken off the requested mode. The old mask is put back before
    // the first assertion, because a failing one leaves the function and would keep the empty mask
    // for the tests after it.
    const mode_t umask = ::umask(0);
    const fs::path file = folder.Path() / "kirandel.ini";
    const bool saved = SavePosition(file, ClockSettings{});
    ::umask(umask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const fs::perms shared =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, shared);
    ClockSettings settings;
    // Another value, so the second save has something to change and does not pass by doing
    // nothing.
    settings.xStart = 5;
    ASSERT_TRUE(SavePosition(file, settings));
    EXPECT_EQ(fs::status(file).permissions(), shared);
}

// Leftovers are looked for only beside the settings file: a link's target may live among other
// programs' files, named like temporaries of its name.
TEST(SettingsStore, LeftoversAreRemovedOnlyBesideTheSettingsFile) {
    const TestFolder folder;
    const fs::path config = folder.Path() / "config";
    const fs::path dotfiles = folder.Path() / "dotfiles";
    fs::create_directories(config);
    fs::create_directories(dotfiles);
    WriteBytes(dotfiles / "clock.ini", "[ENV]\nTimeZone=540\n");
    // Has exactly the form of a leftover, the target's name with ".tmp-" and six characters, but
    // it lies in a folder that only the link leads to.
    WriteBytes(dotfiles / "clock.ini.tmp-Ab3xYz", "another program's");
    WriteBytes(config / "work.ini", "[ENV]\nTimeZone=540\n");
    WriteBytes(config / "work.ini.tmp-Ab3xYz", "[ENV]\nhalf");
    fs::create_symlink("../dotfiles/clock.ini", config / "kirandel.ini");
    // Here the target is in the same folder as the link, so its leftovers are beside the settings
    // file and may go.
    fs::create_symlink("work.ini", config / "work-link.ini");

    ASSERT_TRUE(SavePosition(config / "kirandel.ini", ClockSettings{}));
    ASSERT_TRUE(SavePosition(config / "work-link.ini", ClockSettings{}));
    EXPECT_EQ(ReadBytes(dotfiles / "clock.ini"), "[ENV]\nTimeZone=540\nxStart=0\nyStart=0\n");
    EXPECT_EQ(ReadBytes(dotfiles / "clock.ini.tmp-Ab3xYz"), "another program's");
    EXPECT_EQ(ReadBytes(config / "work.ini"), "[ENV]\nTimeZone=540\nxStart=0\nyStart=0\n");
    EXPECT_FALSE(fs::exists(config / "work.ini.tmp-Ab3xYz")) << "a leftover beside the settings file";
}

// Runs `check` without root's right to write anything, and tells whether it held.
template <typename Check>
bool AsOrdinaryUser(const fs::path& folder, Check check) {
    // Without root the permissions already apply, and the check can run in this process.
    if (::geteuid() != 0) {
        return check();
    }
    // The user switched to below owns nothing here, so the folder is opened for him; otherwise
    // each write would fail because of the folder and not for the reason under test.
    fs::permissions(folder, fs::perms::all);
    // Giving up root cannot be undone in the same process, so it happens in a child and the tests
    // that follow keep their rights.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since after setuid the process may no longer change it. Failures
        // of assertions in the child would not reach the parent's report, so the check has to tell
        // everything by its return value. _exit then leaves without running the clean-up of the
        // test program a second time.
        const bool held = ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that was ended by a signal counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SettingsStore, AReadOnlyFileIsLeftAlone) {
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    const std::string content = "[ENV]\nTimeZone=540\nTopMost=YES\n";
    WriteBytes(file, content);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Reading must still work while writing is refused, so the zone from the file is part of the
    // condition, and the bytes are compared after the refused write.
    EXPECT_TRUE(AsOrdinaryUser(folder.Path(), [&] {
        ClockSettings settings;
        LoadSettings(file, settings);
        settings.TopMost = false;
        return !WriteEnvSection(file, settings) && settings.TimeZone == 540 && ReadBytes(file) == content;
    }));
}

TEST(SettingsStore, PathsThatAreNoFileGiveDefaultsAndFailedWrites) {
    const ScopedEnv tz("TZ", "JST-9");
    const TestFolder folder;
    const fs::path directory = folder.Path() / "kirandel.ini";
    fs::create_directory(directory);
    const fs::path pipe = folder.Path() / "pipe.ini";
    // Opening a pipe for reading normally waits for a writer, and here none ever comes.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Looks like a settings file in a folder, but the folder part is the pipe, so the system
    // reports that it is no directory.
    const fs::path underFile = folder.Path() / "pipe.ini" / "kirandel.ini";

    const struct {
        fs::path file;
        int error;
    } cases[] = {{directory, EISDIR}, {pipe, EINVAL}, {underFile, ENOTDIR}};
    for (const auto& [file, error] : cases) {
        SCOPED_TRACE(file.string());
        ClockSettings settings;
        // Starts at 0 for each path, so a reason left from the row before cannot pass for this
        // one.
        int firstStartError = 0;
        // Must neither hang on the pipe nor throw; the first start's write fails with the reason.
        EXPECT_EQ(LoadSettings(file, settings, &firstStartError), SettingsFileState::FirstStartUnsaved);
        EXPECT_EQ(firstStartError, error);
        ClockSettings expected;
        expected.TimeZone = 540;
        expected.CityTable[0] = City(Sjis("標準時刻"), 540); // the clock still knows where it is
        EXPECT_EQ(settings, expected);
        EXPECT_FALSE(WriteEnvSection(file, settings));
    }
    // The objects in the way must still be what they were; replacing one by a new file would have
    // made the write succeed.
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(SettingsStore, AFailedWriteGivesTheSystemsReason) {
    const TestFolder folder;
    const fs::path blocker = folder.Path() / "blocker";
    WriteBytes(blocker, "");
    const fs::path directory = folder.Path() / "kirandel.ini";
    fs::create_directory(directory);
    const fs::path pipe = folder.Path() / "pipe.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::permissions(pipe, fs::perms::all); // so that the ordinary user below reaches it
    const fs::path readOnly = folder.Path() / "read-only.ini";
    WriteBytes(readOnly, "[ENV]\nTimeZone=540\n");
    // No write permission for anybody, the owner included; the folder itself stays writable, so a
    // refusal has to come from the mode of the file.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const struct {
        const char* name;
        fs::path file;
        int error;
    } cases[] = {
        {"folder is a file", blocker / "kirandel.ini", ENOTDIR},
        {"file is a folder", directory, EISDIR},
        {"file is a pipe", pipe, EINVAL},
        {"read-only file", readOnly, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(AsOrdinaryUser(folder.Path(), [&] {
            int error = 0;
            // The reason is compared only after the write has returned false. Both stay inside the
            // function, because as root it runs in a child whose variables the parent never sees.
            return !WriteEnvSection(c.file, ClockSettings{}, &error) && error == c.error;
        }));
    }
}

// Ordinary writes when what is there is no settings file: oversized files, names in the way, owners.
TEST(SettingsStore, AFileTooLargeForSettingsIsNeitherReadNorWritten) {
    const ScopedEnv tz("TZ", "JST-9");
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    // Both values differ from what a first start gives under this zone, so the record tells
    // whether the file was read.
    const std::string head = "[ENV]\nTimeZone=-300\nTopMost=NO\n";
    // The limit itself is still accepted and one byte more is not. Three times 2^30 is 3221225472,
    // more than a signed 32-bit number holds.
    for (const std::uintmax_t size :
         {std::uintmax_t{kSettingsFileMaxBytes}, std::uintmax_t{kSettingsFileMaxBytes} + 1,
          std::uintmax_t{3} << 30}) { // sparse: no disk space needed
        SCOPED_TRACE(size);
        WriteBytes(file, head);
        // Growing fills the file with NUL bytes behind the three lines, which at the limit must
        // not keep those lines from being read.
        fs::resize_file(file, size);
        ClockSettings settings;
        const SettingsFileState state = LoadSettings(file, settings);
        if (size == kSettingsFileMaxBytes) {
            EXPECT_EQ(state, SettingsFileState::Usable);
            EXPECT_FALSE(settings.TopMost);
            continue;
        }
        EXPECT_EQ(state, SettingsFileState::TooLarge);
        ClockSettings expected; // the defaults, and the local city of a first start, in memory only
        expected.TimeZone = 540;
        expected.CityTable[0] = City(Sjis("標準時刻"), 540);
        EXPECT_EQ(settings, expected);

        settings.TopMost = false;
        // Three writers are tried, since each of them reads the file before it changes it and none
        // may go on from an empty text.
        EXPECT_FALSE(SavePosition(file, settings));
        int error = 0;
        EXPECT_FALSE(WriteEnvSection(file, settings, &error));
        // The reason is the system's code for a file too large, although no call of the system had
        // to fail for it.
        EXPECT_EQ(error, EFBIG);
        EXPECT_FALSE(WriteTimerSection(file, settings));
        EXPECT_EQ(fs::file_size(file), size);
        // Only the beginning is read back; loading the largest case whole would take gigabytes.
        std::string start(head.size(), '\0');
        std::ifstream(file, std::ios::binary).read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, head);
        // The one entry is the file itself, so no temporary was begun either.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    }
}

TEST(SettingsStore, NothingNamedLikeATemporaryBlocksTheWrites) {
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    WriteBytes(file, "[ENV]\nTimeZone=540\n");
    // A fixed temporary name taken by a folder, a leftover of a writer that died, and names that only
    // look alike.
    fs::create_directories(folder.Path() / "kirandel.ini.tmp" / "inside");
    // The only entry here that may disappear: a regular file with the settings file's own name,
    // ".tmp-" and six characters.
    WriteBytes(folder.Path() / "kirandel.ini.tmp-Ab3xYz", "[ENV]\nhalf");
    fs::create_directory(folder.Path() / "kirandel.ini.tmp-folder");
    // Four characters after the dash instead of six. The folder and the link have six but are no
    // regular files, and the last one carries another file's name.
    WriteBytes(folder.Path() / "kirandel.ini.tmp-mine", "keep");
    WriteBytes(folder.Path() / "other.ini.tmp-Ab3xYz", "keep");
    ASSERT_EQ(::symlink("kirandel.ini", (folder.Path() / "kirandel.ini.tmp-link00").c_str()), 0);

    ClockSettings settings;
    settings.xStart = 12;
    // Writes 12, 13 and 14. The count goes up after each save, so 14 is the last value stored.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(SavePosition(file, settings));
        ++settings.xStart;
    }
    EXPECT_EQ(ReadBytes(file), "[ENV]\nTimeZone=540\nxStart=14\nyStart=0\n");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory gives its entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kirandel.ini", "kirandel.ini.tmp", "kirandel.ini.tmp-folder",
                                               "kirandel.ini.tmp-link00", "kirandel.ini.tmp-mine",
                                               "other.ini.tmp-Ab3xYz"}));
}

TEST(SettingsStore, AWriteThatFailsMidwayLeavesTheFileAndNoTemporary) {
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    const std::string content = "[ENV]\nTimeZone=540\n";
    WriteBytes(file, content);
    // A disk that fills up while the temporary file is written: writes past 64 bytes fail.
    const pid_t child = ::fork();
    // Stops if there is no child to wait for.
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit applies only to the child. With the signal ignored, a write beyond it fails
        // with an error instead of ending the process. The new text is well over 64 bytes: 19 are
        // there already, and the section with its twenty empty cities adds 158.
        const struct rlimit limit = {64, 64};
        int error = 0;
        // Limit first, then the write, then the reason; the child reports success only if all
        // three went as planned.
        const bool failed = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                            !WriteLocalSection(file, ClockSettings{}, &error) && error == EFBIG;
        ::_exit(failed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The old content is still complete, so the new text cannot have been written over it in
    // place.
    EXPECT_EQ(ReadBytes(file), content);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(SettingsStore, RootKeepsTheOwnerAndLeavesAReadOnlyFileAlone) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    WriteBytes(file, "[ENV]\nTimeZone=540\n");
    // Only root may give a file away, hence the skip above.
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ClockSettings settings;
    settings.TopMost = false;
    ASSERT_TRUE(WriteEnvSection(file, settings));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // A file that root made anew would belong to root; user and group have to be those of the old
    // one.
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // And the owner's clock can still write it.
    EXPECT_TRUE(AsOrdinaryUser(folder.Path(), [&] { return SavePosition(file, settings); }));

    const std::string content = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Turned back on so that the refused write would have had something to change.
    settings.TopMost = true;
    // The system would let root write here in spite of the mode, so the refusal has to come from
    // the writer itself.
    EXPECT_FALSE(WriteEnvSection(file, settings));
    EXPECT_EQ(ReadBytes(file), content);
}

// A link is followed only when the one following it made it, or to what the link's owner owns: root
// running with another user's settings folder never replaces a third party's file through that
// user's links, and still writes the user's own file through them.
TEST(SettingsStore, RootFollowsALinkOnlyToWhatItsOwnerOwns) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to own links and folders as another user";
    }
    constexpr uid_t kUser = 65534; // nobody
    const ScopedEnv tz("TZ", "JST-9");
    const TestFolder folder;
    // Changes the owner of a link itself. The usual call would follow the link and hand its target
    // to the user.
    const auto ownedByUser = [](const fs::path& path) { return ::lchown(path.c_str(), kUser, kUser) == 0; };
    // Root's: a file standing for /etc/shadow, a decoy named like its temporary, a shared sticky folder.
    const fs::path etc = folder.Path() / "etc";
    fs::create_directories(etc);
    const fs::path shadow = etc / "shadow";
    const std::string secret = "root:$6$secret:19000:0:99999:7:::\n";
    WriteBytes(shadow, secret);
    fs::permissions(shadow, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteBytes(etc / "shadow.tmp-Ab3xYz", "not ours");
    const fs::path shared = folder.Path() / "tmp";
    fs::create_directories(shared);
    // Everybody may create entries here but remove only their own, the rights a shared temporary
    // folder usually has.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    // The user's: the settings folder, a dotfiles folder with the real settings.
    const fs::path home = folder.Path() / "home";
    const fs::path config = home / "config";
    const fs::path dotfiles = home / "dotfiles";
    fs::create_directories(config);
    fs::create_directories(dotfiles);
    const std::string own = "[ENV]\nTimeZone=540\n";
    WriteBytes(dotfiles / "kirandel.ini", own);
    for (const fs::path& path : {home, config, dotfiles, dotfiles / "kirandel.ini"}) {
        ASSERT_TRUE(ownedByUser(path));
    }
    // A second link between the settings link and the file, so the owner has to be judged at every
    // step of the way and not just at the first.
    fs::create_symlink(shadow, shared / "hop");
    ASSERT_TRUE(ownedByUser(shared / "hop"));

    const struct {
        const char* name;
        fs::path to;
        // The link is made by root and then handed over if this is set, so the same target can be
        // tried under both owners.
        bool userLink; // else root's own
        bool followed;
        // Left empty for refused rows, which never come to use it.
        fs::path written;
    } cases[] = {
        {"the user's link to root's file", shadow, true, false, {}},
        {"through the user's link in a shared folder", shared / "hop", true, false, {}},
        {"to a new file in root's folder", etc / "new.ini", true, false, {}},
        {"the user's link to the user's file", dotfiles / "kirandel.ini", true, true,
         dotfiles / "kirandel.ini"},
        {"to a new file in the user's folder", dotfiles / "new.ini", true, true, dotfiles / "new.ini"},
        {"root's own link", shadow, false, true, shadow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path link = config / "kirandel.ini";
        // Takes away the link of the row before and not the file it points to.
        fs::remove(link);
        fs::create_symlink(c.to, link);
        if (c.userLink) {
            ASSERT_TRUE(ownedByUser(link));
        }
        // Kept for putting the target back; empty stands for a target that does not exist yet.
        const std::string before = ReadBytes(c.to);
        ClockSettings settings;
        const SettingsFileState state = LoadSettings(link, settings);
        settings.xStart = 77;
        int error = 0;
        const bool saved = SavePosition(link, settings, &error);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadBytes(etc / "shadow.tmp-Ab3xYz"), "not ours");
        if (!c.followed) {
            EXPECT_EQ(state, SettingsFileState::LinkRefused);
            // The file was not read, but the record still gets the zone of a first start.
            EXPECT_EQ(settings.TimeZone, 540) << "the first start in memory";
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, EACCES);
            EXPECT_EQ(ReadBytes(shadow), secret);
            EXPECT_FALSE(fs::exists(etc / "new.ini"));
            // The file and its decoy, nothing else: neither a new file nor a temporary may appear
            // in root's folder.
            EXPECT_EQ(std::distance(fs::directory_iterator(etc), fs::directory_iterator()), 2);
            continue;
        }
        EXPECT_EQ(state, SettingsFileState::Usable);
        EXPECT_TRUE(saved);
        EXPECT_NE(ReadBytes(c.written).find("xStart=77\n"), std::string::npos);
        struct stat st {};
        ASSERT_EQ(::stat(c.written.c_str(), &st), 0);
        // Even when root does the writing, a new file in the user's folder belongs to the user,
        // who could not change it otherwise. Root's own file stays root's.
        EXPECT_EQ(st.st_uid, c.written == shadow ? 0u : kUser)
            << "the file's owner, or its folder's for a new one";
        // A new file is removed and an old one gets its content back, so each row starts from the
        // same files whatever the one before it wrote.
        if (before.empty()) {
            fs::remove(c.written);
        } else {
            WriteBytes(c.written, before);
        }
    }
}

TEST(SettingsStore, TheFileLivesInTheConfigFolder) {
    const ScopedEnv home("HOME", "/home/someone");
    struct {
        // Null leaves the variable unset. Unset, empty and relative values all have to lead to the
        // folder under HOME.
        const char* xdg;
        const char* path;
    } const cases[] = {
        {"/xdg/config", "/xdg/config/kirandel/kirandel.ini"},
        {nullptr, "/home/someone/.config/kirandel/kirandel.ini"},
        {"", "/home/someone/.config/kirandel/kirandel.ini"},
        {"relative/config", "/home/someone/.config/kirandel/kirandel.ini"}, // not absolute: ignored
    };
    for (const auto& c : cases) {
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        // The choice stands in brackets because the stream operator binds more tightly, and it
        // keeps a null pointer out of the message.
        EXPECT_EQ(SettingsFilePath(), fs::path(c.path)) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace kirandel
