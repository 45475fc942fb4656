// kirandel.ini: loading the whole record once, and the writers of each section.
#pragma once

#include "settings/clock_settings.h"

#include <cstddef>
#include <filesystem>

namespace kirandel {

// $XDG_CONFIG_HOME/kirandel/kirandel.ini, by default ~/.config/kirandel/kirandel.ini.
std::filesystem::path SettingsFilePath();

// Far more than any kirandel.ini holds (a full one is about 4 KB). A longer file is not a settings
// file: it is neither read nor written.
inline constexpr std::size_t kSettingsFileMaxBytes = 1024 * 1024;

enum class SettingsFileState {
    Usable,            // read, or missing or unreadable (then every field has its default)
    TooLarge,          // left alone: every field has its default, and no writer will touch the file
    LinkRefused,       // a link to another owner's file, left alone as TooLarge is (writers: EACCES)
    FirstStartUnsaved, // read, but the first start could not be written (the next start is one again)
};

// Fills every field from the file; on the first start also writes ENV TimeZone and LOCAL CITY0, and
// when that write fails the record holds them all the same and `error` (when given) the system's
// error number.
SettingsFileState LoadSettings(const std::filesystem::path& file, ClockSettings& settings,
                               int* error = nullptr);

// Each writer stores its section's keys in one atomic replacement of the file. False when the write
// failed (the file is then as it was), with the system's error number in `error` when one is given
// (EFBIG for a file too large to be a settings file).
bool SavePosition(const std::filesystem::path& file, const ClockSettings& settings, int* error = nullptr);
bool WriteEnvSection(const std::filesystem::path& file, const ClockSettings& settings, int* error = nullptr);
bool WriteFormSection(const std::filesystem::path& file, const ClockSettings& settings, int* error = nullptr);
bool WriteLocalSection(const std::filesystem::path& file, const ClockSettings& settings,
                       int* error = nullptr);
bool WriteAlarmSection(const std::filesystem::path& file, const ClockSettings& settings,
                       int* error = nullptr);
bool WriteChimeSection(const std::filesystem::path& file, const ClockSettings& settings,
                       int* error = nullptr);
bool WriteTimerSection(const std::filesystem::path& file, const ClockSettings& settings,
                       int* error = nullptr);

} // namespace kirandel
