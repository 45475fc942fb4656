// What the settings fuzz targets share: the field limits, what a write does to a UTF-8 file, the fields
// of each writer and the settings a writer stores that differ from what it found.
#pragma once

#include "cp932/cp932.h"
#include "settings/clock_settings.h"
#include "settings/profile.h"
#include "settings/settings_format.h"
#include "settings/settings_store.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

namespace kirandel::fuzz {

inline ClockSettings Read(const Profile& profile) {
    ClockSettings settings;
    ReadSettings(profile, settings);
    return settings;
}

inline void CheckText(const std::string& text, std::size_t maxBytes, const char* what) {
    Check(text.size() <= maxBytes, what);
    Check(text.find('\0') == std::string::npos, what);
    Check(Cp932FitLength(text, maxBytes) == text.size(), what);
}

// A write into a UTF-8 file puts its values in as UTF-8: the file stays well-formed UTF-8, and one with
// a byte-order mark stays UTF-8. One without reads as CP932 again only when the write took away the
// text that told it from CP932 (its last Japanese value, say).
inline void CheckStaysUtf8(const Profile& before, const Profile& after) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (before.IsUtf8() && !after.IsUtf8()) {
        Check(!after.Bytes().starts_with(kMark) && Profile(std::string(kMark) + after.Bytes()).IsUtf8(),
              "a UTF-8 file stays UTF-8");
    }
}

inline bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every field read is within its limit, holds no NUL and ends on a character boundary.
inline void CheckLimits(const ClockSettings& s) {
    CheckText(s.ScreenSaverName, kScreenSaverNameMaxBytes, "ScreenSaverName");
    CheckText(s.FontName, kFontNameMaxBytes, "FontName");
    for (const std::string* separator : {&s.Form.Separator1, &s.Form.Separator2, &s.Form.Separator3}) {
        CheckText(*separator, 8, "separator");
    }
    for (const CityRecord& city : s.CityTable) {
        CheckText(city.CityName, kCityNameMaxBytes, "CityName");
        CheckText(city.Abbreviation, kAbbreviationMaxBytes, "Abbreviation");
        Check(city.CityName.find(',') == std::string::npos, "comma in a city name");
    }
    for (const AlarmEntry& alarm : s.Alarms) {
        CheckText(alarm.Comment, kCommentMaxBytes, "Comment");
    }
    CheckText(s.TimerMessage, kTimerMessageMaxBytes, "TimerMessage");
    for (const SoundSpec* sound : {&s.AlarmSound, &s.ChimeSound, &s.TimerSound}) {
        CheckText(sound->BeepForm, kBeepFormMaxBytes, "BeepForm");
        CheckText(sound->WaveFile, kWaveFileMaxBytes, "WaveFile");
    }
    Check(s.CurrentCity == 0, "CurrentCity");
}

inline constexpr SettingsGroup kGroups[] = {
    SettingsGroup::Position, SettingsGroup::Env,   SettingsGroup::Form, SettingsGroup::Local,
    SettingsGroup::Alarm,    SettingsGroup::Chime, SettingsGroup::Timer};
inline constexpr unsigned kGroupCount = std::size(kGroups);

// The fields one writer stores, taken from `from`.
inline void CopyGroup(SettingsGroup group, const ClockSettings& from, ClockSettings& to) {
    switch (group) {
    case SettingsGroup::Position:
        to.xStart = from.xStart;
        to.yStart = from.yStart;
        break;
    case SettingsGroup::Env:
        to.TopMost = from.TopMost;
        to.Attract = from.Attract;
        to.AntiCascade = from.AntiCascade;
        to.ScreenSaverCheck = from.ScreenSaverCheck;
        to.ScreenSaverName = from.ScreenSaverName;
        to.FontName = from.FontName;
        to.ForeColor = from.ForeColor;
        to.BackColor = from.BackColor;
        break;
    case SettingsGroup::Form:
        to.Form = from.Form;
        break;
    case SettingsGroup::Local:
        to.CityTable = from.CityTable;
        break;
    case SettingsGroup::Alarm:
        to.Alarms = from.Alarms;
        to.AlarmSound = from.AlarmSound;
        break;
    case SettingsGroup::Chime:
        to.ChimeEnable = from.ChimeEnable;
        to.ChimeInterval = from.ChimeInterval;
        to.ChimeHourly = from.ChimeHourly;
        to.ChimeTime = from.ChimeTime;
        to.ChimeSound = from.ChimeSound;
        break;
    case SettingsGroup::Timer:
        to.TimerTime = from.TimerTime;
        to.TimerMessage = from.TimerMessage;
        to.TimerSound = from.TimerSound;
        break;
    }
}

// Settings unlike the defaults, with the texts the writers handle specially.
inline ClockSettings Changed(const ClockSettings& base) {
    ClockSettings s = base;
    s.xStart = static_cast<std::int16_t>(s.xStart + 1);
    s.TopMost = !s.TopMost;
    s.ScreenSaverName = " 'x' ";
    s.Form.Separator1 = " \x81";
    s.CityTable[0].CityName = "a,b";
    s.CityTable[1].CityName.clear();
    s.Alarms[2].Comment = "c,\"";
    s.TimerMessage = "\r\n[ENV]\nTopMost=YES";
    s.ChimeSound.SoundType = -7;
    return s;
}

// The writer of `group`, on a file.
inline bool WriteGroupToFile(SettingsGroup group, const std::filesystem::path& file, const ClockSettings& s) {
    switch (group) {
    case SettingsGroup::Position:
        return SavePosition(file, s);
    case SettingsGroup::Env:
        return WriteEnvSection(file, s);
    case SettingsGroup::Form:
        return WriteFormSection(file, s);
    case SettingsGroup::Local:
        return WriteLocalSection(file, s);
    case SettingsGroup::Alarm:
        return WriteAlarmSection(file, s);
    case SettingsGroup::Chime:
        return WriteChimeSection(file, s);
    case SettingsGroup::Timer:
        return WriteTimerSection(file, s);
    }
    return false;
}

} // namespace kirandel::fuzz
