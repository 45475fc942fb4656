// Makes the clock's own sounds, tada.wav and default.wav, as 16-bit mono WAVE files.
//
// Usage: kirandel_make_sounds <folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Partial {
    double frequency; // Hz
    double level;     // of full scale
    double start;     // s
    double decay;     // s for the level to fall to 1/e
};

// Sine partials with a 5 ms attack and an exponential decay, cut at `seconds` with a 20 ms fade out.
std::vector<std::int16_t> Render(const std::vector<Partial>& partials, double seconds) {
    const auto count = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> samples(count);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        double value = 0;
        for (const Partial& p : partials) {
            const double local = t - p.start;
            if (local < 0) {
                continue;
            }
            const double attack = std::min(1.0, local / 0.005);
            value += p.level * attack * std::exp(-local / p.decay) *
                     std::sin(2 * std::numbers::pi * p.frequency * local);
        }
        value *= std::min(1.0, (seconds - t) / 0.02);
        value = std::clamp(value, -1.0, 1.0);
        samples[n] = static_cast<std::int16_t>(std::lround(value * 32767));
    }
    return samples;
}

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

bool WriteWave(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);        // fmt chunk size
    PutLe(out, 1, 2);         // PCM
    PutLe(out, 1, 2);         // mono
    PutLe(out, kRate, 4);     // samples a second
    PutLe(out, kRate * 2, 4); // bytes a second
    PutLe(out, 2, 2);         // bytes a frame
    PutLe(out, 16, 2);        // bits a sample
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (const std::int16_t s : samples) {
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    return static_cast<bool>(out);
}

// A pick-up note and a C major chord that rings out: C5 E5 G5 C6 over a low C4.
std::vector<std::int16_t> Tada() {
    std::vector<Partial> partials = {
        {392.00, 0.30, 0.00, 0.06}, // G4, the "ta"
        {784.00, 0.08, 0.00, 0.04},
    };
    for (const double f : {261.63, 523.25, 659.26, 783.99, 1046.50}) {
        partials.push_back({f, f == 523.25 ? 0.22 : 0.12, 0.14, 0.45});
        partials.push_back({2 * f, 0.03, 0.14, 0.2});
    }
    return Render(partials, 1.3);
}

// Two bell strokes falling a major third: E6 then C6.
std::vector<std::int16_t> DefaultSound() {
    return Render({{1318.51, 0.35, 0.00, 0.12},
                   {2637.02, 0.05, 0.00, 0.05},
                   {1046.50, 0.35, 0.22, 0.15},
                   {2093.00, 0.05, 0.22, 0.06}},
                  0.7);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!WriteWave(folder + "/tada.wav", Tada()) || !WriteWave(folder + "/default.wav", DefaultSound())) {
        std::fprintf(stderr, "%s: cannot write the sounds into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
