// The desktop's sound output as the events' sound device: platform/ knows nothing of events/.
#pragma once

#include "platform/sound/sound_output.h"
#include "sound_device/sound_device.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace kirandel {

// Forwards the sound device calls unchanged to one platform output that it owns, so code that
// plays notes or waves can hold the interface alone. It adds no checks or state, so any rule about
// the order of calls is the output's own.
class DesktopSoundDevice final : public SoundDevice {
public:
    explicit DesktopSoundDevice(std::filesystem::path settingsFolder) : output_(std::move(settingsFolder)) {}
    // Lets the caller choose the sounds folder and the backend loader, which the other constructor
    // leaves to the output.
    DesktopSoundDevice(std::filesystem::path settingsFolder, std::filesystem::path soundsFolder,
                       platform::SoundOutput::BackendLoader loader)
        : output_(std::move(settingsFolder), std::move(soundsFolder), std::move(loader)) {}

    void OpenSound() override { output_.OpenSound(); }
    void SetVoiceNote(std::int16_t value, std::int16_t length) override {
        output_.SetVoiceNote(value, length);
    }
    void StartSound() override { output_.StartSound(); }
    void WaitSoundState() override { output_.WaitSoundState(); }
    void StopSound() override { output_.StopSound(); }
    void CloseSound() override { output_.CloseSound(); }
    void PlayWave(const std::string& path) override { output_.PlayWave(path); }

private:
    platform::SoundOutput output_;
};

} // namespace kirandel
