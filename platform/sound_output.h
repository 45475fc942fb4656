// The clock's sound device on the desktop: the voice as a tone synthesizer and WAVE files, both
// played on the default audio output through Qt Multimedia.
#pragma once

#include "events/sound_device.h"
#include "platform/tone_synth.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace kirandel::platform {

// <program folder>/../share/kirandel/sounds: where the build and an installation put our sounds.
std::filesystem::path ProgramSoundsFolder();

class SoundOutput final : public SoundDevice {
public:
    // A relative WAVE name is looked for in `settingsFolder`, then in `soundsFolder`, which also holds
    // the default sound. Nothing touches the audio system before the first sound.
    explicit SoundOutput(std::filesystem::path settingsFolder,
                         std::filesystem::path soundsFolder = ProgramSoundsFolder());
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void OpenSound() override;
    void SetVoiceNote(std::int16_t value, std::int16_t length) override;
    // Renders the queue and starts it; silent when there is no output device.
    void StartSound() override;
    // Blocks until the started notes have been heard (bounded, should the device stall).
    void WaitSoundState() override;
    void StopSound() override;
    void CloseSound() override;

    // Returns at once; the file is read and played on the audio thread, the default sound instead when
    // it cannot be found or played. Sounds may overlap.
    void PlayWave(const std::string& path) override;

private:
    class AudioThread;

    AudioThread& Audio();

    std::filesystem::path settingsFolder_;
    std::filesystem::path soundsFolder_;
    std::vector<Tone> queue_;
    std::unique_ptr<AudioThread> audio_; // made at the first sound
};

} // namespace kirandel::platform
