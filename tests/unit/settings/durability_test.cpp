// Writers killed mid-write and writers running side by side: the file is always whole, nothing is lost.
#include "settings/settings_format.h"
#include "settings/settings_store.h"

#include "tests/unit/settings/settings_test_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kirandel {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

constexpr std::array kGroups = {SettingsGroup::Position, SettingsGroup::Env,   SettingsGroup::Form,
                                SettingsGroup::Local,    SettingsGroup::Alarm, SettingsGroup::Chime,
                                SettingsGroup::Timer};

bool WriteGroup(const fs::path& file, SettingsGroup group, const ClockSettings& settings) {
    switch (group) {
    case SettingsGroup::Position:
        return SavePosition(file, settings);
    case SettingsGroup::Env:
        return WriteEnvSection(file, settings);
    case SettingsGroup::Form:
        return WriteFormSection(file, settings);
    case SettingsGroup::Local:
        return WriteLocalSection(file, settings);
    case SettingsGroup::Alarm:
        return WriteAlarmSection(file, settings);
    case SettingsGroup::Chime:
        return WriteChimeSection(file, settings);
    case SettingsGroup::Timer:
        return WriteTimerSection(file, settings);
    }
    return false;
}

// Values of writer number n: every group carries n in one field, so its state names the writer.
ClockSettings Variant(int n) {
    const auto number = static_cast<std::int16_t>(n);
    ClockSettings s;
    s.xStart = number;
    s.yStart = static_cast<std::int16_t>(-n);
    s.TopMost = n % 2 == 0;
    s.ScreenSaverName = "saver " + std::to_string(n);
    s.ForeColor = number;
    s.Form.YearForm = number;
    s.Form.Separator2 = std::string(static_cast<std::size_t>(n % 8 + 1), '-');
    s.Form.ShowSecond = n % 2 == 0;
    for (std::size_t i = 0; i < s.CityTable.size(); ++i) {
        s.CityTable[i].CityName = "city " + std::to_string(n) + "." + std::to_string(i);
        s.CityTable[i].GmtOffset = number;
    }
    for (AlarmEntry& alarm : s.Alarms) {
        alarm = {true, number, "alarm " + std::to_string(n)};
    }
    s.AlarmSound.BeepForm = "o" + std::to_string(n) + "C";
    s.ChimeTime = number;
    s.ChimeSound.WaveFile = "chime" + std::to_string(n) + ".wav";
    s.TimerTime = number;
    s.TimerMessage = "tea " + std::to_string(n);
    s.TimerSound.SoundType = number;
    return s;
}

// The writer number a group's values carry.
int WriterOf(SettingsGroup group, const ClockSettings& s) {
    switch (group) {
    case SettingsGroup::Position:
        return s.xStart;
    case SettingsGroup::Env:
        return s.ForeColor;
    case SettingsGroup::Form:
        return s.Form.YearForm;
    case SettingsGroup::Local:
        return s.CityTable[0].GmtOffset;
    case SettingsGroup::Alarm:
        return s.Alarms[0].Minutes;
    case SettingsGroup::Chime:
        return s.ChimeTime;
    case SettingsGroup::Timer:
        return s.TimerTime;
    }
    return 0;
}

// Every section present, some keys missing, lines of the user's own around them.
const std::string kStart =
    "; my clock\r\n[ENV]\r\nTimeZone=540\r\nxStart=100\r\nyStart=100\r\nOwn=1\r\n\r\n"
    "[Form]\r\nYearForm=1\r\n[LOCAL]\r\nCITY0=Here,540\r\n; cities end\r\n"
    "[ALARM]\r\nALARM0=1,1,x\r\n[CHIME]\r\n[TIMER]\r\nTimerTime=50\r\n[Mine]\r\nk=v\r\n";

// Temporary files of kirandel.ini in `folder`.
int Leftovers(const fs::path& folder) {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename().string().rfind("kirandel.ini.tmp-", 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST(SettingsDurability, AKilledWriterLeavesTheOldValuesOrTheNewOnes) {
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    WriteBytes(file, kStart);
    ClockSettings start;
    ReadSettings(Profile(kStart), start);

    std::mt19937 random(20261220); // fixed: the same kill moments on every run
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int changes = 0;
    int torn = 0; // kills that found a temporary file
    std::string previous = kStart;
    constexpr int kKills = 300;
    for (int kill = 0; kill < kKills; ++kill) {
        // Writer number kill + 1 stores its own values, group after group, until it is killed. It says
        // when its first write is done, so that every kill falls among writes, never before them.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            const ClockSettings settings = Variant(kill + 1);
            for (std::size_t i = static_cast<std::size_t>(kill);; ++i) {
                WriteGroup(file, kGroups[i % kGroups.size()], settings);
                if (i == static_cast<std::size_t>(kill)) {
                    (void)!::write(ready[1], "!", 1);
                }
            }
        }
        ::close(ready[1]);
        char byte;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The writer died between creating its temporary and renaming it; the next writer removes it.
        const int leftovers = Leftovers(folder.Path());
        ASSERT_LE(leftovers, 1) << "after kill " << kill;
        torn += leftovers;

        const std::string now = ReadBytes(file);
        ClockSettings loaded;
        ReadSettings(Profile(now), loaded);
        std::vector<ProfileWrite> applied;
        for (const SettingsGroup group : kGroups) {
            const std::vector<ProfileWrite> held = GroupWrites(group, loaded);
            if (held == GroupWrites(group, start)) {
                continue;
            }
            const int writer = WriterOf(group, loaded);
            ASSERT_TRUE(writer >= 1 && writer <= kill + 1 && held == GroupWrites(group, Variant(writer)))
                << "group " << static_cast<int>(group) << " half written after kill " << kill;
            applied.insert(applied.end(), held.begin(), held.end());
        }
        // Byte for byte what the writers make of the starting file: nothing torn, nothing else touched.
        ASSERT_EQ(now, Profile(kStart).WithWrites(applied)) << "after kill " << kill;
        changes += now != previous ? 1 : 0;
        previous = now;
    }
    EXPECT_EQ(changes, kKills); // each writer's first write changed the file
    EXPECT_GT(torn, 0);         // and some kills landed inside a write
    RecordProperty("torn", torn);
}

// A value of the form "<stem><n>": its n, or -1.
int Counter(const std::string& text, const std::string& stem) {
    if (text.compare(0, stem.size(), stem) != 0) {
        return -1;
    }
    return std::stoi(text.substr(stem.size()));
}

TEST(SettingsDurability, TwoClocksWritingAtOnceLoseNothing) {
    const TestFolder folder;
    const fs::path file = folder.Path() / "kirandel.ini";
    WriteBytes(file, kStart);
    constexpr int kWrites = 150;

    // Each clock writes its own section with a counter, then checks the file: its own latest value is
    // there, and the other clock's counter never went back.
    const auto clock = [&](bool env) {
        int otherSeen = -1;
        ClockSettings settings;
        for (int i = 0; i < kWrites; ++i) {
            bool ok = true;
            if (env) {
                settings.ScreenSaverName = "saver" + std::to_string(i);
                ok = WriteEnvSection(file, settings);
            } else {
                settings.TimerMessage = "tea" + std::to_string(i);
                ok = WriteTimerSection(file, settings);
            }
            ClockSettings now;
            LoadSettings(file, now);
            const int mine = Counter(env ? now.ScreenSaverName : now.TimerMessage, env ? "saver" : "tea");
            const int other = Counter(env ? now.TimerMessage : now.ScreenSaverName, env ? "tea" : "saver");
            if (!ok || mine != i || other < otherSeen) {
                return false;
            }
            otherSeen = other;
        }
        return true;
    };

    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::array<pid_t, 2> children{};
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            ::close(go[1]);
            char byte;
            (void)!::read(go[0], &byte, 1); // returns when the parent closes its end: both start together
            ::_exit(clock(i == 0) ? 0 : 1);
        }
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ClockSettings last;
    LoadSettings(file, last);
    EXPECT_EQ(last.ScreenSaverName, "saver" + std::to_string(kWrites - 1));
    EXPECT_EQ(last.TimerMessage, "tea" + std::to_string(kWrites - 1));
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.rfind("; my clock\r\n[ENV]\r\nTimeZone=540\r\nxStart=100\r\nyStart=100\r\nOwn=1\r\n", 0),
              0u);
    EXPECT_NE(bytes.find("\r\n\r\n[Form]\r\nYearForm=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[CHIME]\r\n[TIMER]\r\nTimerTime=3\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[Mine]\r\nk=v\r\n"), std::string::npos);
}

} // namespace
} // namespace kirandel
