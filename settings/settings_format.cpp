// The keys of kirandel.ini, their defaults and text forms, the city and alarm lines and the number rule.
#include "settings/settings_format.h"

#include "settings/settings_store.h"

#include "core/numbers.h"
#include "cp932/cp932.h"

#include <algorithm>
#include <limits>

namespace kirandel {

namespace {

// ReadSettings and GroupWrites both take their section names from these constants, so a key is
// looked up in the same section it is stored in.
constexpr std::string_view kEnv = "ENV";
constexpr std::string_view kForm = "Form";
constexpr std::string_view kLocal = "LOCAL";
constexpr std::string_view kAlarm = "ALARM";
constexpr std::string_view kChime = "CHIME";
constexpr std::string_view kTimer = "TIMER";

// Texts read without a limit of their own go through a buffer of this many bytes.
constexpr std::size_t kReadBufferBytes = 128;
// Separators are read straight into their 9-byte fields.
constexpr std::size_t kSeparatorReadLimit = 9;
// Passed on less one, so at most 63 bytes of the message reach the record.
constexpr std::size_t kTimerMessageReadLimit = 64;
// The city and alarm lines are read whole: a full city line is longer than the buffer.
constexpr std::size_t kWholeLine = std::numeric_limits<std::size_t>::max();

// Nothing but commas: Pieces skips them all, so ParseCityLine gives an empty name and zeros, the
// same record as the empty line that FormatCityLine makes of a free entry.
constexpr std::string_view kFreeCityLine = ",,,,,,,,,,,";
// A missing alarm key reads as a disabled alarm with Minutes 720 and an empty comment.
constexpr std::string_view kDefaultAlarmLine = "0,720,";
// Two CP932 bytes, neither of them the ASCII comma, so Pieces does not split a line here.
constexpr std::string_view kFullWidthComma = "\x81\x43"; // "，"

// Converted once, on the first call, because the literal is UTF-8 while the texts of a record and
// of a ProfileWrite are CP932.
const std::string& LocalCityName() {
    static const std::string name = Cp932FromUtf8("標準時刻");
    return name;
}

std::string Number(int value) {
    return std::to_string(value);
}

// These spellings must stay in step with ReadFlag, which compares with an exact "YES".
std::string_view Flag(bool value) {
    return value ? "YES" : "NO";
}

// The number is the table index, from 0 and without padding: "CITY" and 0 give "CITY0".
std::string IndexedKey(std::string_view stem, std::size_t index) {
    return std::string(stem) + std::to_string(index);
}

// The longest prefix of a field's text that fits its field, with no comma left to shift the next field.
std::string LineText(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Looking at single bytes is enough: the second byte of a CP932 character is 0x40 or
        // higher, so it cannot be mistaken for a comma (0x2C).
        if (c == ',') {
            out += kFullWidthComma;
        } else {
            out += c;
        }
    }
    // The cut has to follow the replacement, since each comma grows from one byte to two: "a,b,"
    // is 4 bytes when typed and 6 here.
    CutCp932(out, maxBytes);
    return out;
}

// A text inside the pair of quotes that the reading of a value takes off again.
std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A city or alarm line as its key holds it: inside quotes where reading the value would take
// something off its ends.
std::string StoredLine(std::string line) {
    // The limit is the line's own length, so nothing is cut and a difference can only come from
    // stripped ends. An alarm line "0,720, " with a blank as its comment would lose that blank, so
    // it is stored as "'0,720, '". An empty line compares equal and stays empty.
    if (ProfileValueText(line, line.size()) == line) {
        return line;
    }
    // Reading takes off one pair of quotes only, so quotes that belong to the line itself survive
    // inside this one.
    return Quoted(line);
}

// The pieces of a line: runs of commas separate, commas at either end count for nothing.
class Pieces {
public:
    // Only a view is kept, so the line must outlive this object. NextText returns a copy, which is
    // why the parsed records do not depend on the line.
    explicit Pieces(std::string_view line) : rest_(line) {}

    // Takes the next piece off the front of rest_. From "a,,5" the calls give "a", "5" and then
    // empty pieces for as long as they are made, so a short line needs no special case in the
    // parsers.
    std::string_view Next() {
        while (!rest_.empty() && rest_.front() == ',') {
            rest_.remove_prefix(1);
        }
        // Without a further comma find gives npos, which remove_prefix must not be given; the
        // smaller value makes the last piece end with the line.
        const std::size_t end = std::min(rest_.find(','), rest_.size());
        const std::string_view piece = rest_.substr(0, end);
        // The comma after the piece stays in front and is skipped by the next call.
        rest_.remove_prefix(end);
        return piece;
    }
    std::int16_t NextNumber() { return ParseSettingsNumber(Next()); }
    std::string NextText(std::size_t maxBytes) { return std::string(Cp932Prefix(Next(), maxBytes)); }

private:
    std::string_view rest_;
};

// Anything but an exact "YES" is false, so "yes", "1" and a present but empty value all turn the
// flag off. The default counts only when the key is missing.
bool ReadFlag(const Profile& profile, std::string_view section, std::string_view key,
              std::string_view defaultText) {
    return profile.ReadText(section, key, defaultText, kReadBufferBytes - 1) == "YES";
}

// Unlike ReadInt, this takes the value as text first, so an enclosing pair of quotes is gone
// before the number is parsed, and the default is given as text too.
std::int16_t ReadNumber(const Profile& profile, std::string_view section, std::string_view key,
                        std::string_view defaultText) {
    return ParseSettingsNumber(profile.ReadText(section, key, defaultText, kReadBufferBytes - 1));
}

// The key names are the same for alarm, chime and timer; only the section tells them apart.
// Missing keys fall back to a fresh SoundSpec, not to what `sound` held before.
void ReadSound(const Profile& profile, std::string_view section, SoundSpec& sound) {
    const SoundSpec defaults;
    sound.SoundType = profile.ReadInt(section, "SoundType", defaults.SoundType);
    sound.BeepForm = profile.ReadText(section, "BeepForm", defaults.BeepForm, kBeepFormMaxBytes);
    sound.WaveFile = profile.ReadText(section, "WaveFile", defaults.WaveFile, kWaveFileMaxBytes);
}

void AddSound(std::vector<ProfileWrite>& writes, std::string_view section, const SoundSpec& sound) {
    const std::string s(section);
    writes.push_back({s, "SoundType", Number(sound.SoundType)});
    writes.push_back({s, "BeepForm", sound.BeepForm});
    writes.push_back({s, "WaveFile", sound.WaveFile});
}

} // namespace

std::int16_t ParseSettingsNumber(std::string_view text) {
    return ParseDecimalNumber(text); // the one reading of numbers, shared with the dialogs' fields
}

// Each call moves on by one piece, so the order of these statements is the format and must match
// FormatCityLine. "Tokyo,540" gives the name "Tokyo", GmtOffset 540, zeros for the other numbers
// and an empty abbreviation.
CityRecord ParseCityLine(std::string_view line) {
    Pieces pieces(line);
    CityRecord city;
    city.CityName = pieces.NextText(kCityNameMaxBytes);
    city.GmtOffset = pieces.NextNumber();
    city.DaylightSaving = pieces.NextNumber();
    city.StartMonth = pieces.NextNumber();
    city.StartDay = pieces.NextNumber();
    city.StartWeek = pieces.NextNumber();
    city.StartWeekday = pieces.NextNumber();
    city.EndMonth = pieces.NextNumber();
    city.EndDay = pieces.NextNumber();
    city.EndWeek = pieces.NextNumber();
    city.EndWeekday = pieces.NextNumber();
    city.Abbreviation = pieces.NextText(kAbbreviationMaxBytes);
    return city;
}

std::string FormatCityLine(const CityRecord& city) {
    // An empty name must not be written as a line: it would start with a comma, which Pieces
    // skips, and the offset would be read back as the name.
    if (city.CityName.empty()) {
        return {};
    }
    std::string line = LineText(city.CityName, kCityNameMaxBytes);
    // Zeros are written out as "0", because an empty piece between two commas would vanish and
    // move every later number forward by one.
    for (const std::int16_t number :
         {city.GmtOffset, city.DaylightSaving, city.StartMonth, city.StartDay, city.StartWeek,
          city.StartWeekday, city.EndMonth, city.EndDay, city.EndWeek, city.EndWeekday}) {
        line += ',';
        line += Number(number);
    }
    // The abbreviation may be empty because it comes last: the comma then ends the line and counts
    // for nothing.
    line += ',';
    line += LineText(city.Abbreviation, kAbbreviationMaxBytes);
    return line;
}

AlarmEntry ParseAlarmLine(std::string_view line) {
    Pieces pieces(line);
    AlarmEntry alarm;
    // Any number other than 0 enables the alarm; FormatAlarmLine writes it back as 1.
    alarm.Enabled = pieces.NextNumber() != 0;
    alarm.Minutes = pieces.NextNumber();
    alarm.Comment = pieces.NextText(kCommentMaxBytes);
    return alarm;
}

// The comment comes last, so an empty one leaves "1,720," and shifts nothing when the line is read
// again.
std::string FormatAlarmLine(const AlarmEntry& alarm) {
    return Number(alarm.Enabled ? 1 : 0) + "," + Number(alarm.Minutes) + "," +
           LineText(alarm.Comment, kCommentMaxBytes);
}

std::string LineFieldText(std::string_view text, std::size_t maxBytes) {
    // Cutting comes before stripping because a cut can leave a new blank at the end: "ab cd" cut
    // to 3 bytes is "ab ", which the loop then reduces to "ab".
    std::string field = LineText(text, maxBytes);
    // Repeats until a reading changes nothing. A quoted "' a '" becomes " a " in the first round
    // and "a" in the second, and the third finds it stable. Each round that changes the text makes
    // it shorter, so the loop ends.
    for (std::string read = ProfileValueText(field, field.size()); read != field;
         read = ProfileValueText(field, field.size())) {
        field = std::move(read);
    }
    return field;
}

void ReadSettings(const Profile& profile, ClockSettings& settings) {
    const ClockSettings defaults;
    const DisplayFormat formDefaults;
    constexpr std::size_t kBuffer = kReadBufferBytes - 1;

    // A missing key gives the first-start marker itself. ReadStartSettings has already replaced it
    // by the time it calls this function; a direct caller sees the marker in the record.
    settings.TimeZone = profile.ReadInt(kEnv, "TimeZone", kFirstStartTimeZone);
    settings.xStart = profile.ReadInt(kEnv, "xStart", 0);
    settings.yStart = profile.ReadInt(kEnv, "yStart", 0);
    settings.TopMost = ReadFlag(profile, kEnv, "TopMost", "YES");
    settings.Attract = ReadFlag(profile, kEnv, "Attract", "YES");
    settings.AntiCascade = ReadFlag(profile, kEnv, "AntiCascade", "YES");
    settings.ScreenSaverCheck = ReadFlag(profile, kEnv, "ScreenSaverCheck", "YES");
    settings.ScreenSaverName = profile.ReadText(kEnv, "ScreenSaverName", defaults.ScreenSaverName, kBuffer);
    // The read above is limited by the buffer, not by the field, so the field's own limit is
    // applied here; FontName is treated the same way.
    CutCp932(settings.ScreenSaverName, kScreenSaverNameMaxBytes);
    settings.FontName = profile.ReadText(kEnv, "FontName", defaults.FontName, kBuffer);
    CutCp932(settings.FontName, kFontNameMaxBytes);
    settings.ForeColor = ReadNumber(profile, kEnv, "ForeColor", "0");
    settings.BackColor = ReadNumber(profile, kEnv, "BackColor", "7");

    DisplayFormat& form = settings.Form;
    form.YearForm = profile.ReadInt(kForm, "YearForm", 0);
    form.MonthForm = profile.ReadInt(kForm, "MonthForm", 0);
    form.DayForm = profile.ReadInt(kForm, "DayForm", 0);
    form.WeekForm = profile.ReadInt(kForm, "WeekForm", 0);
    form.DateOrder = profile.ReadInt(kForm, "DateOrder", 0);
    form.Separator1 = profile.ReadText(kForm, "Separator1", formDefaults.Separator1, kSeparatorReadLimit - 1);
    form.Separator2 = profile.ReadText(kForm, "Separator2", formDefaults.Separator2, kSeparatorReadLimit - 1);
    form.Separator3 = profile.ReadText(kForm, "Separator3", formDefaults.Separator3, kSeparatorReadLimit - 1);
    form.Time12 = ReadFlag(profile, kForm, "Time12", "YES");
    form.TimeZero = ReadFlag(profile, kForm, "TimeZero", "NO");
    form.Prefix = profile.ReadInt(kForm, "Prefix", 0);
    form.PrefixTop = ReadFlag(profile, kForm, "PrefixTop", "NO");
    form.ShowSecond = ReadFlag(profile, kForm, "ShowSecond", "NO");
    form.BlinkColon = ReadFlag(profile, kForm, "BlinkColon", "YES");
    form.ShowCity = ReadFlag(profile, kForm, "ShowCity", "NO");
    form.TimeFirst = ReadFlag(profile, kForm, "TimeFirst", "NO");

    // The whole line is read and each text is cut to its field while parsing, so a long name
    // cannot push later fields off the end. Entries without a key become free ones.
    for (std::size_t i = 0; i < settings.CityTable.size(); ++i) {
        settings.CityTable[i] =
            ParseCityLine(profile.ReadText(kLocal, IndexedKey("CITY", i), kFreeCityLine, kWholeLine));
    }

    for (std::size_t i = 0; i < settings.Alarms.size(); ++i) {
        settings.Alarms[i] =
            ParseAlarmLine(profile.ReadText(kAlarm, IndexedKey("ALARM", i), kDefaultAlarmLine, kWholeLine));
    }
    ReadSound(profile, kAlarm, settings.AlarmSound);

    settings.ChimeEnable = ReadFlag(profile, kChime, "ChimeEnable", "YES");
    settings.ChimeInterval = ReadNumber(profile, kChime, "ChimeInterval", "0");
    settings.ChimeHourly = ReadFlag(profile, kChime, "ChimeHourly", "NO");
    settings.ChimeTime = ReadNumber(profile, kChime, "ChimeTime", "0");
    ReadSound(profile, kChime, settings.ChimeSound);

    settings.TimerTime = ReadNumber(profile, kTimer, "TimerTime", "3");
    settings.TimerMessage =
        profile.ReadText(kTimer, "TimerMessage", DefaultTimerMessage(), kTimerMessageReadLimit - 1);
    ReadSound(profile, kTimer, settings.TimerSound);

    // GroupWrites stores no key for this, so each load starts at entry 0, the one FirstStartWrites
    // fills as CITY0.
    settings.CurrentCity = 0;
}

// Parses `current` anew on each call, so the positions at which the writes go in belong to exactly
// the content being replaced.
std::string WithSettingsWrites(std::string_view current, std::span<const ProfileWrite> writes) {
    return Profile(std::string(current)).WithWrites(writes);
}

std::vector<ProfileWrite> ReadStartSettings(std::string bytes, const std::function<CityRecord()>& machineZone,
                                            ClockSettings& settings) {
    Profile profile(std::move(bytes));
    std::vector<ProfileWrite> writes;
    // A missing key and a stored marker value meet in this one comparison, as the marker is also
    // the default.
    if (profile.ReadInt(kEnv, "TimeZone", kFirstStartTimeZone) == kFirstStartTimeZone) {
        writes = FirstStartWrites(machineZone());
        // The writes go into the parsed file before the record is read from it, so the record gets
        // the values as a later start would read them, while other keys already in the file still
        // count.
        profile = Profile(profile.WithWrites(writes));
    }
    ReadSettings(profile, settings);
    return writes;
}

// ENV TimeZone is in none of these groups; FirstStartWrites supplies it. Position is separate from
// Env although both use the ENV section, so saving the position leaves the other ENV keys
// untouched.
std::vector<ProfileWrite> GroupWrites(SettingsGroup group, const ClockSettings& settings) {
    std::vector<ProfileWrite> writes;
    const auto add = [&writes](std::string_view section, std::string key, std::string value) {
        writes.push_back({std::string(section), std::move(key), std::move(value)});
    };
    const auto flag = [&add](std::string_view section, std::string key, bool value) {
        add(section, std::move(key), std::string(Flag(value)));
    };

    switch (group) {
    case SettingsGroup::Position:
        add(kEnv, "xStart", Number(settings.xStart));
        add(kEnv, "yStart", Number(settings.yStart));
        break;
    case SettingsGroup::Env:
        flag(kEnv, "TopMost", settings.TopMost);
        flag(kEnv, "Attract", settings.Attract);
        flag(kEnv, "AntiCascade", settings.AntiCascade);
        flag(kEnv, "ScreenSaverCheck", settings.ScreenSaverCheck);
        add(kEnv, "ScreenSaverName", settings.ScreenSaverName);
        add(kEnv, "FontName", settings.FontName);
        add(kEnv, "ForeColor", Number(settings.ForeColor));
        add(kEnv, "BackColor", Number(settings.BackColor));
        break;
    case SettingsGroup::Form: {
        const DisplayFormat& form = settings.Form;
        add(kForm, "YearForm", Number(form.YearForm));
        add(kForm, "MonthForm", Number(form.MonthForm));
        add(kForm, "DayForm", Number(form.DayForm));
        add(kForm, "WeekForm", Number(form.WeekForm));
        add(kForm, "DateOrder", Number(form.DateOrder));
        // Quoted so that blanks at their ends survive the reading.
        add(kForm, "Separator1", Quoted(form.Separator1));
        add(kForm, "Separator2", Quoted(form.Separator2));
        add(kForm, "Separator3", Quoted(form.Separator3));
        flag(kForm, "Time12", form.Time12);
        flag(kForm, "TimeZero", form.TimeZero);
        add(kForm, "Prefix", Number(form.Prefix));
        flag(kForm, "PrefixTop", form.PrefixTop);
        flag(kForm, "ShowSecond", form.ShowSecond);
        flag(kForm, "BlinkColon", form.BlinkColon);
        flag(kForm, "ShowCity", form.ShowCity);
        flag(kForm, "TimeFirst", form.TimeFirst);
        break;
    }
    case SettingsGroup::Local:
        // Free entries are written too, as empty values, so a city that was removed does not come
        // back from its old line.
        for (std::size_t i = 0; i < settings.CityTable.size(); ++i) {
            add(kLocal, IndexedKey("CITY", i), StoredLine(FormatCityLine(settings.CityTable[i])));
        }
        break;
    case SettingsGroup::Alarm:
        for (std::size_t i = 0; i < settings.Alarms.size(); ++i) {
            add(kAlarm, IndexedKey("ALARM", i), StoredLine(FormatAlarmLine(settings.Alarms[i])));
        }
        AddSound(writes, kAlarm, settings.AlarmSound);
        break;
    case SettingsGroup::Chime:
        flag(kChime, "ChimeEnable", settings.ChimeEnable);
        add(kChime, "ChimeInterval", Number(settings.ChimeInterval));
        flag(kChime, "ChimeHourly", settings.ChimeHourly);
        add(kChime, "ChimeTime", Number(settings.ChimeTime));
        AddSound(writes, kChime, settings.ChimeSound);
        break;
    case SettingsGroup::Timer:
        add(kTimer, "TimerTime", Number(settings.TimerTime));
        add(kTimer, "TimerMessage", settings.TimerMessage);
        AddSound(writes, kTimer, settings.TimerSound);
        break;
    }
    return writes;
}

// The parameter is copied because the name and abbreviation are replaced before formatting.
std::vector<ProfileWrite> FirstStartWrites(const CityRecord& machineZone) {
    CityRecord local = machineZone;
    local.CityName = LocalCityName();
    local.Abbreviation.clear();
    // Without a rule the short line of name and offset says the same.
    const std::string line =
        local.DaylightSaving != 0 ? FormatCityLine(local) : local.CityName + "," + Number(local.GmtOffset);
    // Both keys travel in one list and so are stored by the same write. With an offset of 540 and
    // no rule, TimeZone is "540" and the CITY0 line ends after ",540"; ParseCityLine fills the
    // missing numbers with 0.
    return {
        {std::string(kEnv), "TimeZone", Number(local.GmtOffset)},
        {std::string(kLocal), "CITY0", line},
    };
}

} // namespace kirandel
