// kirandel.ini: loading the whole record once, and the writers of each section.
#pragma once

#include "clock_settings.h"

#include <filesystem>

namespace kirandel {

// $XDG_CONFIG_HOME/kirandel/kirandel.ini, by default ~/.config/kirandel/kirandel.ini.
std::filesystem::path SettingsFilePath();

// Fills every field from the file; on the first start also writes ENV TimeZone and LOCAL CITY0.
void LoadSettings(const std::filesystem::path& file, ClockSettings& settings);

// Each writer stores its section's keys in one atomic replacement of the file. False when the write
// failed (the file is then as it was), with the system's error number in `error` when one is given.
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
