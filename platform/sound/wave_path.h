// Where a WAVE file named in the settings is found. No Qt.
#pragma once

#include <filesystem>

namespace kirandel::platform {

// The program's own sound that plays when a WAVE file cannot be found or played.
inline constexpr const char* kDefaultSoundName = "default.wav";

// An absolute path is taken as it is; a relative one is looked for in the settings folder, then in
// the program's sounds folder. Empty when no regular file of that name exists there.
std::filesystem::path FindWaveFile(const std::filesystem::path& name,
                                   const std::filesystem::path& settingsFolder,
                                   const std::filesystem::path& soundsFolder);

} // namespace kirandel::platform
