// Where kirandel.ini lives, the one read of it at start-up with the first start, and the writers.
#include "settings/settings_store.h"

#include "settings/posix_file.h"
#include "settings/profile.h"
#include "settings/settings_format.h"

#include "core/machine_zone.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace kirandel {

namespace {

// Applies only these keys to the file as it is at the time of writing, so that whatever another
// clock or the user wrote meanwhile stays.
bool WriteKeys(const std::filesystem::path& file, const std::vector<ProfileWrite>& writes,
               int* error = nullptr) {
    return ReplaceFileLocked(
        file, kSettingsFileMaxBytes,
        [&writes](std::string_view current) { return WithSettingsWrites(current, writes); }, error);
}

bool WriteGroup(const std::filesystem::path& file, SettingsGroup group, const ClockSettings& settings,
                int* error) {
    return WriteKeys(file, GroupWrites(group, settings), error);
}

} // namespace

std::filesystem::path SettingsFilePath() {
    std::filesystem::path config;
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        config = xdg;
    } else if (const std::filesystem::path home = HomeFolder(); !home.empty()) {
        config = home / ".config";
    }
    return config / "kirandel" / "kirandel.ini";
}

SettingsFileState LoadSettings(const std::filesystem::path& file, ClockSettings& settings, int* error) {
    std::string bytes;
    // A missing, unreadable, oversized or refused file reads as empty: every default.
    SettingsFileState state = SettingsFileState::Usable;
    switch (ReadRegularFile(file, bytes, kSettingsFileMaxBytes)) {
    case FileRead::TooLarge:
        state = SettingsFileState::TooLarge;
        break;
    case FileRead::LinkRefused:
        state = SettingsFileState::LinkRefused;
        break;
    case FileRead::Done:
    case FileRead::Unreadable:
        break;
    }
    const std::vector<ProfileWrite> firstStart = ReadStartSettings(
        std::move(bytes), [] { return MachineZoneCity(); }, settings);
    // The record holds the first start's keys even when the file cannot take them.
    if (!firstStart.empty() && state == SettingsFileState::Usable && !WriteKeys(file, firstStart, error)) {
        state = SettingsFileState::FirstStartUnsaved; // the next start is a first start again
    }
    return state;
}

bool SavePosition(const std::filesystem::path& file, const ClockSettings& settings, int* error) {
    return WriteGroup(file, SettingsGroup::Position, settings, error);
}

bool WriteEnvSection(const std::filesystem::path& file, const ClockSettings& settings, int* error) {
    return WriteGroup(file, SettingsGroup::Env, settings, error);
}

bool WriteFormSection(const std::filesystem::path& file, const ClockSettings& settings, int* error) {
    return WriteGroup(file, SettingsGroup::Form, settings, error);
}

bool WriteLocalSection(const std::filesystem::path& file, const ClockSettings& settings, int* error) {
    return WriteGroup(file, SettingsGroup::Local, settings, error);
}

bool WriteAlarmSection(const std::filesystem::path& file, const ClockSettings& settings, int* error) {
    return WriteGroup(file, SettingsGroup::Alarm, settings, error);
}

bool WriteChimeSection(const std::filesystem::path& file, const ClockSettings& settings, int* error) {
    return WriteGroup(file, SettingsGroup::Chime, settings, error);
}

bool WriteTimerSection(const std::filesystem::path& file, const ClockSettings& settings, int* error) {
    return WriteGroup(file, SettingsGroup::Timer, settings, error);
}

} // namespace kirandel
