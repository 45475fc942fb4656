// The WAVE file search: the settings folder first, so a user's own sound of a shipped name wins.
#include "platform/sound/wave_path.h"

#include <system_error>

namespace kirandel::platform {
namespace {

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::filesystem::path FindWaveFile(const std::filesystem::path& name,
                                   const std::filesystem::path& settingsFolder,
                                   const std::filesystem::path& soundsFolder) {
    if (name.empty()) {
        return {};
    }
    if (name.is_absolute()) {
        return IsFile(name) ? name : std::filesystem::path{};
    }
    for (const auto& folder : {settingsFolder, soundsFolder}) {
        if (!folder.empty() && IsFile(folder / name)) {
            return folder / name;
        }
    }
    return {};
}

} // namespace kirandel::platform
