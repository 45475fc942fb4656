// The clock's sound on the desktop: the voice as a tone synthesizer and WAVE files, both played on
// the default audio output by the sound module, which is loaded when the first sound plays.
#pragma once

#include "platform/sound/sound_backend.h"
#include "platform/sound/tone_synth.h"
#include "sound_device/sound_device.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kirandel::platform {

// <program folder>/../share/kirandel/sounds: where the build and an installation put our sounds.
std::filesystem::path ProgramSoundsFolder();

// <program folder>/../lib/kirandel/kirandel-sound.so: the sound module, beside the sounds.
std::filesystem::path ProgramSoundModule();

// The sound module opened and its backend made; null, said once on stderr, when it cannot be.
std::unique_ptr<SoundBackend> LoadSoundModule(const std::filesystem::path& module);

// Whether the sound module has been loaded. The teardown at exit is unsafe from then on: an audio
// thread held up inside the sound server's client library would be waited for, and one left behind
// still runs the module's code. So a program that has sounded ends without that teardown (std::_Exit),
// everything saved.
bool AudioTeardownUnsafe();

// The voice (a note queue) and WAVE playback: the program's sound device.
class SoundOutput final : public SoundDevice {
public:
    using BackendLoader = std::function<std::unique_ptr<SoundBackend>()>;

    // A relative WAVE name is looked for in `settingsFolder`, then in `soundsFolder`, which also holds
    // the default sound. Nothing is loaded and nothing touches the audio system before the first
    // sound, which calls `loader` once.
    explicit SoundOutput(
        std::filesystem::path settingsFolder, std::filesystem::path soundsFolder = ProgramSoundsFolder(),
        BackendLoader loader = [] { return LoadSoundModule(ProgramSoundModule()); });
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void OpenSound() override;
    void SetVoiceNote(std::int16_t value, std::int16_t length) override;
    // Hands the queue to the audio thread and returns at once.
    void StartSound() override;
    // Returns once the started notes have been heard, at the latest some seconds after their length,
    // or soon when they could not start. Meanwhile timers and paints run, input waits.
    void WaitSoundState() override;
    // Cuts notes that have not been heard; returns at once.
    void StopSound() override;
    void CloseSound() override;

    // Returns at once; the file is read and played on the audio thread, the default sound instead when
    // it cannot be found or played. It ends the WAVE sound still playing.
    void PlayWave(const std::string& path) override;

private:
    struct Melody;

    SoundBackend* Backend();

    std::filesystem::path settingsFolder_;
    std::filesystem::path soundsFolder_;
    BackendLoader loader_;
    std::unique_ptr<SoundBackend> backend_; // made at the first sound
    bool loaded_ = false;
    std::vector<Tone> queue_;
    std::shared_ptr<Melody> melody_; // the melody last started; shared with the audio thread's callbacks
    int waitLimitMs_ = 0;
};

} // namespace kirandel::platform
