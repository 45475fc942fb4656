// What the sound player needs from the machine: a note-queue voice and asynchronous WAVE playback.
#pragma once

#include <cstdint>
#include <string>

namespace kirandel {

// The platform implements this; tests record the calls. Nothing here reports a failure: a device
// that cannot be opened plays nothing and takes no time.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // The voice, driven in this order for every melody: open, queue the notes, start, wait until the
    // queue has been heard, stop, close.
    virtual void OpenSound() = 0;
    virtual void SetVoiceNote(std::int16_t value, std::int16_t length) = 0;
    virtual void StartSound() = 0;
    virtual void WaitSoundState() = 0;
    virtual void StopSound() = 0;
    virtual void CloseSound() = 0;

    // Starts a WAVE file (CP932 path) and returns at once; what cannot be played plays the default.
    virtual void PlayWave(const std::string& path) = 0;
};

} // namespace kirandel
