// The record in the file's terms: numbers, flags, separators, texts, the city and alarm lines.
#include "settings/settings_format.h"
#include "settings/settings_store.h"

#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace kirandel {
namespace {

using testing::Sjis;

// Checks both directions between a settings record and the text of its file: parsing numbers,
// flags, texts, city lines and alarm lines, and producing the key writes for a group of settings.
// Most tests build a small file text, turn it into a record through Read and compare fields;
// others take the writes of a group, apply them to an empty text and read the result again. That
// round trip is the central rule, since quotes, blanks and commas in a text could otherwise change
// what a line means. Read sets one field beforehand, so reading starts from a record that is not
// fresh.
ClockSettings Read(const std::string& file) {
    ClockSettings settings;
    settings.CurrentCity = 5;
    ReadSettings(Profile(file), settings);
    return settings;
}

// The number must follow its sign directly, so a minus with blanks behind it gives 0, while blanks
// before the number are skipped. A plus sign is accepted here. Values wrap to 16 bits: 70000 -
// 65536 is 4464, and 65536 itself becomes 0.
TEST(SettingsNumber, TakesTheLeadingDecimalNumberIn16Bits) {
    struct {
        const char* text;
        std::int16_t value;
    } const cases[] = {
        {"12abc", 12},      {"abc", 0},          {"-3", -3},        {"70000", 4464},
        {"+17", 17},        {" \t 42", 42},      {"  -  1", 0},     {"", 0},
        {"-", 0},           {"4 2", 4},          {"32767", 32767},  {"32768", -32768},
        {"-32768", -32768}, {"65536", 0},        {"4294967297", 1}, // 2^32 + 1
        {"0x10", 0},        {"\xEF\xBC\x91", 0},                    // a full-width digit is no digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSettingsNumber(c.text), c.value) << c.text;
    }
}

TEST(Settings, AnEmptyFileGivesEveryDefault) {
    const ClockSettings settings = Read("");
    // Compares the whole record, so a field added later is covered too; the checks after it pin
    // the default values themselves, which this comparison alone would let change unnoticed.
    EXPECT_EQ(settings, ClockSettings{});
    EXPECT_EQ(settings.TimeZone, kFirstStartTimeZone);
    // Texts in the record are CP932, so the expected default is converted too.
    EXPECT_EQ(settings.TimerMessage, Sjis("時間です."));
    EXPECT_EQ(settings.Form.Separator1, "/");
    EXPECT_EQ(settings.Form.Separator3, "");
    EXPECT_EQ(settings.AlarmSound.BeepForm, "o5t24CCCCC");
    EXPECT_EQ(settings.TimerSound.WaveFile, "tada.wav");
    EXPECT_EQ(settings.Alarms[9].Minutes, 720);
    EXPECT_EQ(CitiesInUse(settings.CityTable), 0u);
}

// The value is trimmed and freed from its quotes first, then compared exactly, case included.
// Anything else counts as off, even for flags whose default is on.
TEST(Settings, OnlyExactlyYesIsTrue) {
    struct {
        const char* value;
        bool on;
    } const cases[] = {
        {"YES", true}, {" YES\t", true}, {"'YES'", true}, {"yes", false}, {"Yes", false},
        {"1", false},  {"", false},      {"YESS", false}, {"NO", false},
    };
    for (const auto& c : cases) {
        // The same value goes to a flag in each of two sections, so both places are held to one
        // rule.
        const ClockSettings settings =
            Read(std::string("[ENV]\nTopMost=") + c.value + "\n[Form]\nShowSecond=" + c.value + "\n");
        EXPECT_EQ(settings.TopMost, c.on) << c.value;
        EXPECT_EQ(settings.Form.ShowSecond, c.on) << c.value;
    }
    // Missing flags take their defaults, which differ from key to key.
    const ClockSettings defaults = Read("[ENV]\n[Form]\n");
    EXPECT_TRUE(defaults.AntiCascade);
    EXPECT_TRUE(defaults.Form.Time12);
    EXPECT_FALSE(defaults.Form.TimeZero);
}

TEST(Settings, NumbersIntegersAndTextsFollowTheirKind) {
    // The same "+3" is given to a colour and to a position because the two kinds of key are read
    // differently: the number parser takes the sign, the profile's integer reading stops at it and
    // gives 0.
    const ClockSettings settings =
        Read("[ENV]\nForeColor=12abc\nBackColor=+3\nxStart=+3\nyStart=-20\n"
             "TimeZone=-300\n[Form]\nYearForm=2x\nPrefix=\n"
             "[CHIME]\nChimeInterval= -1\nChimeTime=70000\n[TIMER]\nTimerTime=abc\n");
    EXPECT_EQ(settings.ForeColor, 12);
    EXPECT_EQ(settings.BackColor, 3); // a number takes a plus sign
    EXPECT_EQ(settings.xStart, 0);    // an integer does not
    EXPECT_EQ(settings.yStart, -20);
    EXPECT_EQ(settings.TimeZone, -300);
    EXPECT_EQ(settings.Form.YearForm, 2);
    // Present but empty is read as the number 0 and not replaced by a default.
    EXPECT_EQ(settings.Form.Prefix, 0);
    EXPECT_EQ(settings.ChimeInterval, -1);
    // 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(settings.ChimeTime, 4464);
    EXPECT_EQ(settings.TimerTime, 0);
}

// Each text field has its own byte limit, and a two-byte character that would cross it is dropped
// whole.
TEST(Settings, LongTextsKeepTheLongestPrefixThatFits) {
    const std::string kanji = Sjis("漢");
    std::string longKanji;
    for (int i = 0; i < 100; ++i) {
        longKanji += kanji;
    }
    // 201 bytes: with one single byte in front, each following character starts at an odd
    // position, so an even limit falls in the middle of a character.
    const std::string a = "a" + longKanji; // odd length before every kanji boundary
    const ClockSettings settings =
        Read("[ENV]\nScreenSaverName=" + a + "\nFontName=" + a + "\n[Form]\nSeparator1='123456789'\n" +
             "Separator2=" + a + "\nSeparator3=' '\n[TIMER]\nTimerMessage=" + a + "\nBeepForm=" + a +
             "\n[CHIME]\nWaveFile=" + std::string(300, 'w') + "\n");
    // 63 bytes: the "a" and 31 characters of two bytes.
    EXPECT_EQ(settings.ScreenSaverName, "a" + longKanji.substr(0, 62));
    EXPECT_EQ(settings.FontName, "a" + longKanji.substr(0, 30));
    // The quotes are gone before the cut, so eight digits remain of the nine.
    EXPECT_EQ(settings.Form.Separator1, "12345678");
    // Seven bytes of at most eight: a fourth character would need a ninth byte, so the last place
    // stays unused.
    EXPECT_EQ(settings.Form.Separator2, "a" + longKanji.substr(0, 6));
    EXPECT_EQ(settings.Form.Separator3, " ");
    EXPECT_EQ(settings.TimerMessage, "a" + longKanji.substr(0, 62));
    // 127 bytes: the "a" and 63 characters.
    EXPECT_EQ(settings.TimerSound.BeepForm, "a" + longKanji.substr(0, 126));
    EXPECT_EQ(settings.ChimeSound.WaveFile, std::string(127, 'w'));
}

TEST(Settings, SeparatorsAreQuotedOtherTextsAreNot) {
    ClockSettings settings;
    settings.Form.Separator1 = " ";
    settings.Form.Separator2 = " - ";
    settings.Form.Separator3 = "";
    settings.TimerMessage = "end  ";
    settings.TimerSound.BeepForm = " o4C ";
    // Positions in the list are fixed by the order of the writes: 5 is Separator1 and 7 is
    // Separator3.
    const std::vector<ProfileWrite> form = GroupWrites(SettingsGroup::Form, settings);
    EXPECT_EQ(form[5].value, "' '");
    // An empty separator is written as an empty pair of quotes too, which reads back as empty.
    EXPECT_EQ(form[7].value, "''");

    std::vector<ProfileWrite> writes = form;
    const std::vector<ProfileWrite> timer = GroupWrites(SettingsGroup::Timer, settings);
    writes.insert(writes.end(), timer.begin(), timer.end());
    // Both groups go into an empty text in one call, which creates their sections, and the result
    // is read like any file.
    const ClockSettings back = Read(WithSettingsWrites({}, writes));
    EXPECT_EQ(back.Form, settings.Form);
    EXPECT_EQ(back.TimerMessage, "end"); // blanks at the ends of unquoted texts are lost
    EXPECT_EQ(back.TimerSound.BeepForm, "o4C");
}

TEST(SettingsLines, CityLinesReadByPieces) {
    // Only three fields are set; the others keep the record's defaults, which are what a short
    // line leaves behind.
    const auto city = [](std::string name, std::int16_t offset, std::string abbreviation) {
        CityRecord record;
        record.CityName = std::move(name);
        record.GmtOffset = offset;
        record.Abbreviation = std::move(abbreviation);
        return record;
    };
    // The pieces of a line are name, offset, daylight flag, then month, day, week and weekday of
    // the start, the same four for the end, and the abbreviation. Here "1,3,0,1,0,11" is the flag,
    // start month 3, day 0, week 1, weekday 0 and end month 11.
    CityRecord newYork = city("New York", -300, "EST");
    newYork.DaylightSaving = 1;
    newYork.StartMonth = 3;
    newYork.StartWeek = 1;
    newYork.EndMonth = 11;
    // Has values where the New York line has zeros, so two number fields read in the wrong order
    // would show. Its line stops after the end day, and the fields behind it stay at their
    // defaults.
    CityRecord london = city("London", 0, "");
    london.StartDay = 31;
    london.EndDay = 27;
    london.StartWeekday = -2;

    struct {
        std::string line;
        CityRecord city;
    } const cases[] = {
        {Sjis("標準時刻,540"), city(Sjis("標準時刻"), 540, "")}, // what the first start writes
        {"New York,-300,1,3,0,1,0,11,0,0,0,EST", newYork},
        {",,New York,,-300,1,3,0,1,0,11,0,0,0,EST,,", newYork}, // runs and ends of commas count for nothing
        {"New York,-300,1,3,0,1,0,11,0,0,0,EST,extra,pieces", newYork},
        {"London,0,0,0,31,0,-2,0,27", london},
        {",,,,,,,,,,,", CityRecord{}},
        {"", CityRecord{}},
        {"Tokyo,+09:00", city("Tokyo", 9, "")},
        {" Tokyo , 540 ,,X Y ",
         city(" Tokyo ", 540, "")}, // texts are copied as they are, numbers skip blanks
        {std::string(70, 'n') + ",1,0,0,0,0,0,0,0,0,0,ABCDEFGHIJKL",
         city(std::string(63, 'n'), 1, "ABCDEFGHI")}, // texts cut to their fields
    };
    // Because empty pieces are skipped, a line can be short, have surplus commas or carry extra
    // pieces at the end without failing; nothing here is reported as an error.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCityLine(c.line), c.city) << c.line;
    }
    EXPECT_EQ(ParseCityLine(" Tokyo , 540 ,,X Y ").DaylightSaving, 0); // "X Y " is a number piece: 0

    EXPECT_EQ(FormatCityLine(newYork), "New York,-300,1,3,0,1,0,11,0,0,0,EST");
    EXPECT_EQ(FormatCityLine(city(Sjis("標準時刻"), 540, "")), Sjis("標準時刻,540,0,0,0,0,0,0,0,0,0,"));
    // The name decides: without one the entry counts as unused, and its offset and abbreviation
    // are not stored.
    EXPECT_EQ(FormatCityLine(city("", 540, "JST")), ""); // a free entry
    // A comma would shift every later field; it is kept as the full-width comma.
    const CityRecord comma = city("Washington, D.C.", -300, "E,T");
    EXPECT_EQ(FormatCityLine(comma), Sjis("Washington， D.C.,-300,0,0,0,0,0,0,0,0,0,E，T"));
    // Proves the reason for the full-width comma: with a plain one " D.C." would be the second
    // piece and the offset would read as 0.
    EXPECT_EQ(ParseCityLine(FormatCityLine(comma)).GmtOffset, -300);
    // A name made only of commas would vanish entirely, as runs of them count for nothing.
    EXPECT_EQ(ParseCityLine(FormatCityLine(city(",,,,", 60, ""))).GmtOffset, 60);
}

TEST(SettingsLines, AlarmLinesReadByPieces) {
    // Pieces are the on flag, the minutes and the comment. Any number but 0 switches the alarm on,
    // as the row with 2 shows, and 90000 - 65536 gives 24464.
    struct {
        std::string line;
        bool enabled;
        std::int16_t minutes;
        std::string comment;
    } const cases[] = {
        {"0,720,", false, 720, ""},
        {"1,450,get up", true, 450, "get up"},
        {"1,450", true, 450, ""}, // two numbers: empty comment
        {"2,-5,,x,y", true, -5, "x"},
        {",,,", false, 0, ""},
        {"", false, 0, ""},
        {"1,90000," + Sjis("会議"), true, 24464, Sjis("会議")},
        {"0,0," + std::string(80, 'c'), false, 0, std::string(63, 'c')},
    };
    for (const auto& c : cases) {
        const AlarmEntry alarm = ParseAlarmLine(c.line);
        EXPECT_EQ(alarm.Enabled, c.enabled) << c.line;
        EXPECT_EQ(alarm.Minutes, c.minutes) << c.line;
        EXPECT_EQ(alarm.Comment, c.comment) << c.line;
    }
    // A line without a comment still ends in its comma.
    EXPECT_EQ(FormatAlarmLine(AlarmEntry{}), "0,720,");
    EXPECT_EQ(FormatAlarmLine(AlarmEntry{true, 1439, "a,b"}), Sjis("1,1439,a，b"));
}

// What the writers store of a line, as the value of its key.
std::string StoredCityLine(const CityRecord& city) {
    ClockSettings settings;
    // Entry 1 of the table becomes write 1 of the group, so the index below picks the same city
    // again.
    settings.CityTable[1] = city;
    return GroupWrites(SettingsGroup::Local, settings)[1].value;
}
// Same path for an alarm: slot 1 is filled and write 1, the value of ALARM1, is returned.
std::string StoredAlarmLine(const AlarmEntry& alarm) {
    ClockSettings settings;
    settings.Alarms[1] = alarm;
    return GroupWrites(SettingsGroup::Alarm, settings)[1].value;
}

// What a line reads back as: the value of its key, then its pieces.
CityRecord CityReadBack(const CityRecord& city) {
    // Goes through a complete file text, so trimming and quote removal act on the line before it
    // is split into pieces.
    return Read("[LOCAL]\nCITY1=" + StoredCityLine(city) + "\n").CityTable[1];
}
AlarmEntry AlarmReadBack(const AlarmEntry& alarm) {
    return Read("[ALARM]\nALARM1=" + StoredAlarmLine(alarm) + "\n").Alarms[1];
}

// Whatever its texts, a line reads back as the record it was written from, every field in its place,
// both from the file and as the line itself: the lines whose reading would take something off their
// ends are the ones stored inside quotes, which the reading of the value takes off again.
TEST(SettingsLines, EveryLineReadsBackFieldForField) {
    const auto city = [](std::string name, std::string abbreviation) {
        CityRecord record;
        record.CityName = std::move(name);
        record.GmtOffset = 60;
        record.DaylightSaving = 1;
        record.StartMonth = 3;
        record.EndMonth = 10;
        record.EndWeekday = 6;
        record.Abbreviation = std::move(abbreviation);
        return record;
    };
    struct {
        const char* name;
        CityRecord city;
        // True when the value as a whole would lose something at its ends: it starts or ends with
        // a blank, or it starts and ends with the same kind of quote. With two different kinds
        // nothing would be taken off, so that line is stored bare. A line already in single quotes
        // gets a second pair, and reading removes just the outer one.
        bool quoted;
    } const cities[] = {
        {"plain", city("Paris", "CET"), false},
        {"blanks inside", city("New  York", "E T"), false},
        {"a name of blanks", city("   ", "X"), true},
        {"a blank before the name", city(" Rome", ""), true},
        {"blanks after the abbreviation", city("Oslo", "CET  "), true},
        {"a quote as the name and as the abbreviation", city("'", "'"), true},
        {"quotes opening the name and closing the abbreviation", city("\"Nice", "X\""), true},
        {"quotes of two kinds", city("'Nice", "X\""), false},
        {"a line already in quotes", city("'Nice", "X'"), true},
        {"a name that opens with a blank and looks like a number", ParseCityLine(" -70000x"), true},
        {"an offset beyond 16 bits, kept as it wrapped", ParseCityLine("Far,-70000"), false},
    };
    for (const auto& c : cities) {
        SCOPED_TRACE(c.name);
        const std::string line = StoredCityLine(c.city);
        EXPECT_EQ(CityReadBack(c.city), c.city) << line;
        EXPECT_EQ(line.front() == '\'' && line.back() == '\'', c.quoted) << line;
        // The formatted line without its outer quotes must parse to the same record, since quoting
        // belongs to the value of the key and not to the line.
        EXPECT_EQ(ParseCityLine(FormatCityLine(c.city)), c.city) << FormatCityLine(c.city);
    }
    // -70000 + 65536 is -4464; this is the number the wrapped row above stores and reads back.
    EXPECT_EQ(ParseCityLine("Far,-70000").GmtOffset, -4464);
    EXPECT_EQ(FormatCityLine(city("Paris", "CET")), "Paris,60,1,3,0,0,0,10,0,0,6,CET") << "as ever";
    EXPECT_EQ(StoredCityLine(city("Paris", "CET")), "Paris,60,1,3,0,0,0,10,0,0,6,CET");
    // The blank that opens the name also opens the line, so quotes are needed although the name
    // holds none.
    EXPECT_EQ(StoredCityLine(ParseCityLine(" -70000x")), "' -70000x,0,0,0,0,0,0,0,0,0,0,'");

    // An alarm line starts with a digit, so only its end is at risk: comments ending in a blank
    // need the quotes, while a leading blank or a quote in the comment sits behind a comma and is
    // kept anyway.
    for (const std::string comment : {"get up", " get up", "get up  ", "'", "\"tea\"", " "}) {
        SCOPED_TRACE(comment);
        const AlarmEntry alarm{true, 450, comment};
        EXPECT_EQ(AlarmReadBack(alarm), alarm) << StoredAlarmLine(alarm);
        EXPECT_EQ(ParseAlarmLine(FormatAlarmLine(alarm)), alarm) << FormatAlarmLine(alarm);
    }
    EXPECT_EQ(FormatAlarmLine(AlarmEntry{true, 450, "get up"}), "1,450,get up");
    EXPECT_EQ(StoredAlarmLine(AlarmEntry{true, 450, "get up "}), "'1,450,get up '");
}

TEST(SettingsLines, AFieldKeepsNothingAtItsEndsThatReadingWouldDrop) {
    struct {
        const char* typed;
        std::size_t maxBytes;
        // The expected full-width comma is split into two literals, since "b" is a hex digit and
        // would otherwise join the escape before it.
        const char* kept;
    } const cases[] = {
        {"Tokyo", 63, "Tokyo"},
        {"  New York  ", 63, "New York"},
        {"   ", 63, ""},
        {"''", 63, ""},
        {"\"\"", 63, ""},
        {"' '", 63, ""}, // the blank the quotes held is dropped at the next reading
        {"'Tokyo'", 63, "Tokyo"},
        {"''x''", 63, "x"},       // taken off as often as the reading would: OK twice keeps it
        {"'Tokyo", 63, "'Tokyo"}, // a lone quote stays
        {"It's", 63, "It's"},
        {"a,b", 63,
         "a\x81\x43"
         "b"},                          // the full-width comma
        {"abcdefgh ij", 9, "abcdefgh"}, // cut, then the blank the cut left at the end dropped
        {" \t x \t ", 63, "x"},
    };
    for (const auto& c : cases) {
        // Trimming and removing quotes repeat until nothing changes: two pairs around x leave x,
        // and a quoted blank leaves nothing. The cut to 9 bytes gives "abcdefgh " and the blank at
        // its end goes as well.
        EXPECT_EQ(LineFieldText(c.typed, c.maxBytes), c.kept) << "\"" << c.typed << "\"";
        // Feeding the result in again must not change it, or a text would shrink every time it is
        // confirmed.
        EXPECT_EQ(LineFieldText(c.kept, c.maxBytes), c.kept) << "kept again as it is: " << c.kept;
    }
}

TEST(Settings, WritersStoreTheirKeysInOrder) {
    struct {
        // Position and Env share one section but not one key, so saving the window's place leaves
        // the colours alone. TimeZone is in no group's list.
        SettingsGroup group;
        std::string section;
        std::vector<std::string> keys;
    } const cases[] = {
        {SettingsGroup::Position, "ENV", {"xStart", "yStart"}},
        {SettingsGroup::Env,
         "ENV",
         {"TopMost", "Attract", "AntiCascade", "ScreenSaverCheck", "ScreenSaverName", "FontName", "ForeColor",
          "BackColor"}},
        {SettingsGroup::Form,
         "Form",
         {"YearForm", "MonthForm", "DayForm", "WeekForm", "DateOrder", "Separator1", "Separator2",
          "Separator3", "Time12", "TimeZero", "Prefix", "PrefixTop", "ShowSecond", "BlinkColon", "ShowCity",
          "TimeFirst"}},
        {SettingsGroup::Local, "LOCAL", {"CITY0",  "CITY1",  "CITY2",  "CITY3",  "CITY4",  "CITY5",  "CITY6",
                                         "CITY7",  "CITY8",  "CITY9",  "CITY10", "CITY11", "CITY12", "CITY13",
                                         "CITY14", "CITY15", "CITY16", "CITY17", "CITY18", "CITY19"}},
        {SettingsGroup::Alarm,
         "ALARM",
         {"ALARM0", "ALARM1", "ALARM2", "ALARM3", "ALARM4", "ALARM5", "ALARM6", "ALARM7", "ALARM8", "ALARM9",
          "SoundType", "BeepForm", "WaveFile"}},
        {SettingsGroup::Chime,
         "CHIME",
         {"ChimeEnable", "ChimeInterval", "ChimeHourly", "ChimeTime", "SoundType", "BeepForm", "WaveFile"}},
        {SettingsGroup::Timer, "TIMER", {"TimerTime", "TimerMessage", "SoundType", "BeepForm", "WaveFile"}},
    };
    ClockSettings settings;
    settings.xStart = -12;
    settings.TopMost = false;
    settings.BackColor = -1;
    settings.CityTable[0].CityName = "Here";
    settings.CityTable[0].GmtOffset = 60;
    for (const auto& c : cases) {
        const std::vector<ProfileWrite> writes = GroupWrites(c.group, settings);
        // Stops on a wrong count, because the loop below uses the same index for both lists.
        ASSERT_EQ(writes.size(), c.keys.size()) << c.section;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].section, c.section);
            EXPECT_EQ(writes[i].key, c.keys[i]);
        }
    }
    // Produces the group's writes anew on each call and picks one by position, so the indexes
    // below rely on the order just checked.
    const auto value = [&](SettingsGroup group, std::size_t index) {
        return GroupWrites(group, settings)[index].value;
    };
    EXPECT_EQ(value(SettingsGroup::Position, 0), "-12");
    EXPECT_EQ(value(SettingsGroup::Env, 0), "NO");
    EXPECT_EQ(value(SettingsGroup::Env, 1), "YES");
    // Negative numbers are stored with their sign and not as a wrapped positive value.
    EXPECT_EQ(value(SettingsGroup::Env, 7), "-1");
    EXPECT_EQ(value(SettingsGroup::Local, 0), "Here,60,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(value(SettingsGroup::Local, 1), ""); // free entries are written empty...
    ClockSettings back;
    // All twenty cities pass through a file text, the nineteen unused ones as empty values.
    ReadSettings(Profile(WithSettingsWrites({}, GroupWrites(SettingsGroup::Local, settings))), back);
    EXPECT_EQ(back.CityTable, settings.CityTable); // ...and read back as free entries
}

} // namespace
} // namespace kirandel
