// Fuzzes the profile reader, the writers' edits and LoadSettings with arbitrary kirandel.ini bytes.
//
// Checked on every input: parsing keeps the bytes; every field read is within its limit, holds no NUL
// and ends on a character boundary; each writer's edit gives its section the values a fresh file would
// and changes no other field; a write of any key reads back; LoadSettings on the file agrees with the
// pure reading and writes exactly the first start's two keys when it does one.
#include "cp932/cp932.h"
#include "settings/posix_file.h"
#include "settings/profile.h"
#include "settings/settings_format.h"
#include "settings/settings_store.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kirandel;

using fuzz::Check;

void CheckText(const std::string& text, std::size_t maxBytes, const char* what) {
    Check(text.size() <= maxBytes, what);
    Check(text.find('\0') == std::string::npos, what);
    Check(Cp932FitLength(text, maxBytes) == text.size(), what);
}

void CheckLimits(const ClockSettings& s) {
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

// The fields one writer stores, taken from `from`.
void CopyGroup(SettingsGroup group, const ClockSettings& from, ClockSettings& to) {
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

ClockSettings Read(const Profile& profile) {
    ClockSettings settings;
    ReadSettings(profile, settings);
    return settings;
}

// Settings unlike the defaults, with the texts the writers handle specially.
ClockSettings Changed(const ClockSettings& base) {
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

const std::filesystem::path& ScratchFile() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm")
                                                 : std::filesystem::temp_directory_path().string()) +
            "/kirandel-fuzz-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr, "scratch folder");
        return pattern;
    }();
    static const std::filesystem::path file = [] {
        // Registered after `folder` is complete, so it runs while `folder` still exists.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return std::filesystem::path(folder) / "kirandel.ini";
    }();
    return file;
}

// The first start's local city in the fixed zone, JST-9: 540 minutes, no summer time.
CityRecord JapanZone() {
    CityRecord zone;
    zone.GmtOffset = 540;
    return zone;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TZ", "JST-9", 1); // the first start's zone, fixed
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Profile profile(bytes);
    Check(profile.WithWrites({}) == bytes, "parsing keeps the bytes");

    const ClockSettings before = Read(profile);
    CheckLimits(before);

    // One writer per input, chosen by the last byte, keeps each run short.
    constexpr SettingsGroup kGroups[] = {SettingsGroup::Position, SettingsGroup::Env,   SettingsGroup::Form,
                                         SettingsGroup::Local,    SettingsGroup::Alarm, SettingsGroup::Chime,
                                         SettingsGroup::Timer};
    const unsigned choice = size > 0 ? data[size - 1] : 0u;
    const SettingsGroup group = kGroups[choice % 7];
    const ClockSettings written = choice / 7 % 2 == 0 ? before : Changed(before);
    const std::vector<ProfileWrite> writes = GroupWrites(group, written);
    const Profile freshFile(Profile().WithWrites(writes));
    const ClockSettings fresh = Read(freshFile);
    ClockSettings expected = before;
    CopyGroup(group, fresh, expected);
    // Where the file or the fresh one is UTF-8, the values go through UTF-8, so only the other fields
    // are compared exactly. A write may take away the bytes that decided the encoding; nothing is
    // compared then.
    const Profile result(profile.WithWrites(writes));
    Check(!profile.IsUtf8() || result.IsUtf8(), "a UTF-8 file stays UTF-8");
    if (result.IsUtf8() == profile.IsUtf8()) {
        ClockSettings got = Read(result);
        if (profile.IsUtf8() || freshFile.IsUtf8()) {
            CopyGroup(group, fresh, got);
        }
        Check(got == expected, "a writer changed only its own fields");
    }

    // Any key, any value: it reads back as its own line holds it.
    if (size >= 2) {
        const std::size_t cut = data[0] % size;
        const std::string_view rest(bytes);
        const ProfileWrite write{"ENV", data[1] % 2 ? "TopMost" : "Fuzz", std::string(rest.substr(cut))};
        const Profile edited(profile.WithWrites({&write, 1}));
        std::string line = write.value;
        for (char& c : line) {
            c = c == '\n' || c == '\r' || c == '\0' ? ' ' : c;
        }
        Check(!profile.IsUtf8() || edited.IsUtf8(), "a UTF-8 file stays UTF-8");
        if (!profile.IsUtf8() && !edited.IsUtf8()) {
            Check(edited.ReadText("ENV", write.key, "", 127) == ProfileValueText(line, 127),
                  "a write reads back");
        }
        if (profile.IsUtf8() == edited.IsUtf8()) {
            ClockSettings oneChanged = before;
            oneChanged.TopMost = edited.ReadText("ENV", "TopMost", "YES", 127) == "YES";
            Check(write.key == "TopMost" || oneChanged.TopMost == before.TopMost, "another key untouched");
            Check(Read(edited) == oneChanged, "one key written, no other field changed");
        }
    }

    // The real thing, on a file.
    const std::filesystem::path& file = ScratchFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ClockSettings loaded;
    LoadSettings(file, loaded);
    std::string stored;
    ReadRegularFile(file, stored, kSettingsFileMaxBytes);
    if (before.TimeZone == kFirstStartTimeZone) {
        const std::string firstStart = profile.WithWrites(FirstStartWrites(JapanZone()));
        Check(stored == firstStart, "the first start writes its two keys only");
        Check(loaded == Read(Profile(firstStart)), "LoadSettings after the first start");
    } else {
        Check(stored == bytes, "no first start, no write");
        Check(loaded == before, "LoadSettings agrees with the reading");
    }
    return 0;
}
