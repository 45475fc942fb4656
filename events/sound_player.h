// Playing an event's sound: a beep melody through the voice or a WAVE file.
#pragma once

#include "settings/clock_settings.h"
#include "sound_device/sound_device.h"

#include <string_view>

namespace kirandel {

// SoundType 0 plays BeepForm with PlayBeepMelody, any other value WaveFile with PlayWaveFile.
void PlayEventSound(SoundDevice& device, const SoundSpec& sound);

// Plays the melody and returns when its last note has been heard. The device is opened, started,
// waited on, stopped and closed even for a text without notes.
void PlayBeepMelody(SoundDevice& device, std::string_view melody);

// Starts the file and returns at once.
void PlayWaveFile(SoundDevice& device, std::string_view path);

} // namespace kirandel
