// The three play operations over the platform's sound device.
#include "events/sound_player.h"

#include "events/melody.h"

#include <string>

namespace kirandel {

void PlayEventSound(SoundDevice& device, const SoundSpec& sound) {
    if (sound.SoundType != 0) {
        PlayWaveFile(device, sound.WaveFile);
    } else {
        PlayBeepMelody(device, sound.BeepForm);
    }
}

void PlayBeepMelody(SoundDevice& device, std::string_view melody) {
    device.OpenSound();
    for (const MelodyNote& note : ParseMelody(melody)) {
        device.SetVoiceNote(note.Value, note.Length);
    }
    device.StartSound();
    device.WaitSoundState();
    device.StopSound();
    device.CloseSound();
}

void PlayWaveFile(SoundDevice& device, std::string_view path) {
    // The path ends at its first zero byte, as a file name handed to the system would.
    device.PlayWave(std::string(path.substr(0, path.find('\0'))));
}

} // namespace kirandel
