// Square-wave synthesis with short linear fades; note starts are placed on a running clock so
// rounding never adds up over a melody.
#include "platform/sound/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace kirandel::platform {

double ToneFrequency(std::int16_t value) {
    return 440.0 * std::exp2((value - 58) / 12.0);
}

double ToneSeconds(std::int16_t length) {
    return 2.0 / length;
}

RenderedTones RenderTones(std::span<const Tone> tones, int sampleRate) {
    RenderedTones out;
    const double rate = sampleRate;
    const double peak = kToneAmplitude * 32767.0;
    double elapsed = 0; // seconds from the first note's start
    for (const Tone& tone : tones) {
        if (!IsPlayableTone(tone)) {
            continue;
        }
        const double seconds = ToneSeconds(tone.Length);
        const auto start = static_cast<std::size_t>(std::llround(elapsed * rate));
        const auto end = static_cast<std::size_t>(std::llround((elapsed + seconds) * rate));
        const auto sounding =
            std::min(end - start, static_cast<std::size_t>(std::llround(seconds * 7.0 / 8.0 * rate)));
        elapsed += seconds;
        out.Spans.push_back({start, sounding, end - start});
        out.Samples.resize(end, 0);

        const double cyclesPerSample = ToneFrequency(tone.Value) / rate;
        // A note too short for two full fades fades over half of itself.
        const double fade =
            std::max(1.0, std::min(kToneFadeSeconds * rate, static_cast<double>(sounding) / 2));
        for (std::size_t i = 0; i < sounding; ++i) {
            const double phase = std::fmod(static_cast<double>(i) * cyclesPerSample, 1.0); // [0, 1)
            const double gain = std::min(
                {1.0, (static_cast<double>(i) + 1) / fade, static_cast<double>(sounding - i) / fade});
            const double level = phase < 0.5 ? gain : -gain;
            out.Samples[start + i] = static_cast<std::int16_t>(std::lround(peak * level));
        }
    }
    return out;
}

} // namespace kirandel::platform
