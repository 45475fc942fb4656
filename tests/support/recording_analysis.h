// Measuring tones in recorded or rendered samples: where each tone lies, its pitch and its strength
// at a given frequency.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

namespace kirandel::testing {

struct ToneSegment {
    std::size_t Start = 0;  // first sample above the threshold
    std::size_t Length = 0; // samples up to the last one above it
    double Frequency = 0;   // Hz, from the zero crossings inside the segment
};

// Runs of samples louder than `threshold`, joined across quiet stretches shorter than `minGap`
// samples (the zero crossings of the wave itself).
inline std::vector<ToneSegment> FindTones(std::span<const std::int16_t> samples, int rate, int threshold,
                                          std::size_t minGap) {
    std::vector<ToneSegment> tones;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (std::abs(samples[i]) <= threshold) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t last = i;
        for (; i < samples.size() && i - last < minGap; ++i) {
            if (std::abs(samples[i]) > threshold) {
                last = i;
            }
        }
        ToneSegment tone{start, last - start + 1, 0};
        // Sign changes between the first and the last one: half periods.
        std::size_t first = 0;
        std::size_t final = 0;
        std::size_t changes = 0;
        int sign = 0;
        for (std::size_t k = start; k <= last; ++k) {
            const int s = samples[k] > 0 ? 1 : samples[k] < 0 ? -1 : 0;
            if (s == 0) {
                continue;
            }
            if (sign != 0 && s != sign) {
                if (changes == 0) {
                    first = k;
                }
                final = k;
                ++changes;
            }
            sign = s;
        }
        if (changes >= 2) {
            tone.Frequency = (static_cast<double>(changes - 1) / 2.0) /
                             (static_cast<double>(final - first) / static_cast<double>(rate));
        }
        tones.push_back(tone);
    }
    return tones;
}

// Amplitude (of full scale) of the component at `frequency` over the samples (Goertzel).
inline double LevelAt(std::span<const std::int16_t> samples, int rate, double frequency) {
    if (samples.empty()) {
        return 0;
    }
    const double w = 2 * std::numbers::pi * frequency / rate;
    const double coefficient = 2 * std::cos(w);
    double previous = 0;
    double beforePrevious = 0;
    for (const std::int16_t sample : samples) {
        const double current = sample / 32768.0 + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

} // namespace kirandel::testing
