// What the sound module does for SoundOutput. The module holds all that touches the audio system
// (the sound server's client library), so that a program maps it only when it first sounds.
#pragma once

#include "platform/sound/tone_synth.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace kirandel::platform {

// Every call returns at once: the work runs on the module's own threads, and a sound server that
// does not answer holds up none of the caller's. The callbacks may come on any thread.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Plays the tones on the default output: `started` once the output runs (or has failed), `done`
    // once the tones have been heard, or have been given up. Both come once, `started` first.
    virtual void PlayTones(std::vector<Tone> tones, std::function<void()> started,
                           std::function<void()> done) = 0;
    // Cuts the tones of the last PlayTones unless they have been heard.
    virtual void StopTones() = 0;
    // Ends the WAVE sound still playing, then plays the first of the two files that decodes.
    virtual void PlayWave(std::filesystem::path file, std::filesystem::path fallback) = 0;
    // Ends every sound and thread, waiting a moment at most; false when a thread still held up by
    // the server had to be left running. Nothing else is called after it.
    virtual bool Close() = 0;
};

// The module's one entry point, looked up by this name; the caller owns the result.
using MakeSoundBackendFunction = SoundBackend* (*)();
inline constexpr char kMakeSoundBackendName[] = "kirandel_make_sound_backend";

} // namespace kirandel::platform
