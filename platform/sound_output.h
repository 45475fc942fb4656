// The clock's sound device on the desktop: the voice as a tone synthesizer and WAVE files, both
// played on the default audio output through Qt Multimedia.
#pragma once

#include "platform/tone_synth.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kirandel::platform {

// <program folder>/../share/kirandel/sounds: where the build and an installation put our sounds.
std::filesystem::path ProgramSoundsFolder();

// The voice (a note queue) and WAVE playback; window/ adapts it to the events' SoundDevice.
class SoundOutput final {
public:
    // A relative WAVE name is looked for in `settingsFolder`, then in `soundsFolder`, which also holds
    // the default sound. Nothing touches the audio system before the first sound.
    explicit SoundOutput(std::filesystem::path settingsFolder,
                         std::filesystem::path soundsFolder = ProgramSoundsFolder());
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void OpenSound();
    void SetVoiceNote(std::int16_t value, std::int16_t length);
    // Renders the queue and starts it; silent when there is no output device.
    void StartSound();
    // Blocks until the started notes have been heard (bounded, should the device stall).
    void WaitSoundState();
    void StopSound();
    void CloseSound();

    // Returns at once; the file is read and played on the audio thread, the default sound instead when
    // it cannot be found or played. Sounds may overlap.
    void PlayWave(const std::string& path);

private:
    class AudioThread;

    AudioThread& Audio();

    std::filesystem::path settingsFolder_;
    std::filesystem::path soundsFolder_;
    std::vector<Tone> queue_;
    std::unique_ptr<AudioThread> audio_; // made at the first sound
};

} // namespace kirandel::platform
