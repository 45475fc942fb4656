// Plays through the clock's sound device and checks recordings of it, for the sound e2e tests.
//
//   sound_probe melody <text>                        plays it; prints the milliseconds it blocked
//   sound_probe wave <name> <settings folder> <ms>   starts the file, then runs the event loop <ms>
//   sound_probe script <settings folder> <step>...  one device for all steps, each timed on stdout:
//                                                    melody:<text>, wave:<name>, run:<ms> (event loop)
//   sound_probe lazy <text>                          plays it; fails unless the audio libraries were
//                                                    mapped only from the first sound on
//   sound_probe write-tone <file.wav> <Hz> <ms>      writes a sine tone, 16-bit mono 48000 Hz
//   sound_probe check-melody <rec> <count> <Hz> <ms> the recording holds <count> tones of <Hz>, <ms>
//   sound_probe check-wave <rec> <reference.wav>     the recording sounds like the reference file
//   sound_probe check-last <rec> <Hz> <other Hz> <ms> the last <ms> of sound are <Hz>, none <other Hz>
//
// Recordings are raw 16-bit little-endian mono at 48000 Hz, as parec writes them.
#include "events/sound_player.h"
#include "tests/support/recording_analysis.h"
#include "window/desktop_sound.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using kirandel::testing::FindTones;
using kirandel::testing::LevelAt;
using kirandel::testing::ToneSegment;

constexpr int kRecordRate = 48000;
constexpr int kThreshold = 1000; // well above the recording's noise, well below the tones

struct Sound {
    std::vector<std::int16_t> samples;
    int rate = 0;
};

std::optional<std::vector<char>> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::int16_t> Samples(const char* bytes, std::size_t count) {
    std::vector<std::int16_t> samples(count / 2);
    std::memcpy(samples.data(), bytes, samples.size() * 2);
    return samples;
}

std::optional<Sound> ReadRaw(const char* path) {
    const auto bytes = ReadFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return Sound{Samples(bytes->data(), bytes->size()), kRecordRate};
}

std::uint32_t Le(const char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(p[i]);
    }
    return value;
}

// A 16-bit mono PCM WAVE file: the only kind our sounds are.
std::optional<Sound> ReadWave(const char* path) {
    const auto bytes = ReadFile(path);
    if (!bytes || bytes->size() < 12 || std::memcmp(bytes->data(), "RIFF", 4) != 0) {
        return std::nullopt;
    }
    Sound sound;
    for (std::size_t at = 12; at + 8 <= bytes->size();) {
        const char* chunk = bytes->data() + at;
        const std::size_t size = std::min<std::size_t>(Le(chunk + 4, 4), bytes->size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Le(chunk + 8, 2) != 1 || Le(chunk + 10, 2) != 1 || Le(chunk + 22, 2) != 16) {
                return std::nullopt;
            }
            sound.rate = static_cast<int>(Le(chunk + 12, 4));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            sound.samples = Samples(chunk + 8, size);
        }
        at += 8 + size + (size & 1);
    }
    if (sound.rate == 0) {
        return std::nullopt;
    }
    return sound;
}

// The samples from the first loud one to the last.
std::vector<std::int16_t> LoudPart(const Sound& sound) {
    const auto loud = [](std::int16_t s) { return std::abs(s) > kThreshold; };
    const auto first = std::find_if(sound.samples.begin(), sound.samples.end(), loud);
    const auto last = std::find_if(sound.samples.rbegin(), sound.samples.rend(), loud).base();
    return first < last ? std::vector<std::int16_t>(first, last) : std::vector<std::int16_t>{};
}

double Milliseconds(std::size_t samples, int rate) {
    return 1000.0 * static_cast<double>(samples) / rate;
}

int PlayMelody(kirandel::SoundDevice& sound, const char* text) {
    const auto start = std::chrono::steady_clock::now();
    kirandel::PlayBeepMelody(sound, text);
    const auto blocked = std::chrono::steady_clock::now() - start;
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::milliseconds>(blocked).count()));
    return 0;
}

int PlayWave(const char* name, const char* settingsFolder, const char* milliseconds) {
    kirandel::DesktopSoundDevice sound(settingsFolder);
    const auto start = std::chrono::steady_clock::now();
    kirandel::PlayWaveFile(sound, name);
    const auto blocked = std::chrono::steady_clock::now() - start;
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::milliseconds>(blocked).count()));
    QTimer::singleShot(std::stoi(milliseconds), [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

bool AudioLibrariesMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libQt6Multimedia") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A clock that has not sounded yet has no audio library mapped; its first sound plays all the same.
int PlayMelodyLazily(const char* text) {
    kirandel::DesktopSoundDevice sound({});
    if (AudioLibrariesMapped()) {
        std::fprintf(stderr, "the audio libraries were mapped before the first sound\n");
        return 1;
    }
    const int result = PlayMelody(sound, text);
    if (!AudioLibrariesMapped()) {
        std::fprintf(stderr, "the first sound did not load the sound module\n");
        return 1;
    }
    return result;
}

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

int WriteTone(const char* path, double frequency, int milliseconds) {
    const auto frames = static_cast<std::uint32_t>(kRecordRate * milliseconds / 1000);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, 1, 2); // mono
    PutLe(out, kRecordRate, 4);
    PutLe(out, kRecordRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = 8000 * std::sin(2 * 3.14159265358979 * frequency * i / kRecordRate);
        PutLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    return out ? 0 : 1;
}

long long Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Several sounds from one device, as the clock plays them over a day.
int RunScript(const char* settingsFolder, int count, char** steps) {
    kirandel::DesktopSoundDevice sound(settingsFolder);
    const long long begin = Now();
    for (int i = 0; i < count; ++i) {
        const std::string step = steps[i];
        const std::string argument = step.substr(step.find(':') + 1);
        const long long start = Now();
        if (step.starts_with("melody:")) {
            kirandel::PlayBeepMelody(sound, argument);
        } else if (step.starts_with("wave:")) {
            kirandel::PlayWaveFile(sound, argument);
        } else if (step.starts_with("run:")) {
            QTimer::singleShot(std::stoi(argument), [] { QCoreApplication::quit(); });
            QCoreApplication::exec();
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
        std::printf("%s at %lld ms took %lld ms\n", step.c_str(), start - begin, Now() - start);
        std::fflush(stdout);
    }
    return 0;
}

int CheckMelody(const char* recording, int count, double frequency, double milliseconds) {
    const auto sound = ReadRaw(recording);
    if (!sound) {
        std::fprintf(stderr, "cannot read %s\n", recording);
        return 1;
    }
    // Quiet stretches shorter than 2 ms are the wave's own zero crossings and fades.
    const std::vector<ToneSegment> tones = FindTones(sound->samples, sound->rate, kThreshold, 96);
    bool ok = static_cast<int>(tones.size()) == count;
    for (const ToneSegment& tone : tones) {
        const double length = Milliseconds(tone.Length, sound->rate);
        const bool good = std::abs(tone.Frequency - frequency) <= frequency * 0.01 &&
                          std::abs(length - milliseconds) <= 3.0;
        std::printf("tone at %.1f ms: %.2f Hz, %.1f ms%s\n", Milliseconds(tone.Start, sound->rate),
                    tone.Frequency, length, good ? "" : "  <- wrong");
        ok = ok && good;
    }
    std::printf("%zu tones, expected %d of %.2f Hz and %.1f ms\n", tones.size(), count, frequency,
                milliseconds);
    return ok ? 0 : 1;
}

// Levels at the pitches our two sounds are made of, as a direction to compare.
std::vector<double> Profile(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<double> levels;
    double norm = 0;
    for (const double f : {261.63, 392.0, 523.25, 659.26, 783.99, 1046.5, 1318.51}) {
        levels.push_back(LevelAt(samples, rate, f));
        norm += levels.back() * levels.back();
    }
    for (double& level : levels) {
        level /= std::sqrt(norm) + 1e-12;
    }
    return levels;
}

// What sounded last: strong at `frequency` and silent at `other` over the last `milliseconds`.
int CheckLast(const char* recording, double frequency, double other, int milliseconds) {
    const auto heard = ReadRaw(recording);
    if (!heard) {
        std::fprintf(stderr, "cannot read %s\n", recording);
        return 1;
    }
    const auto loud = LoudPart(*heard);
    const std::size_t count =
        std::min(loud.size(), static_cast<std::size_t>(kRecordRate * milliseconds / 1000));
    const std::span<const std::int16_t> last(loud.data() + loud.size() - count, count);
    const double level = LevelAt(last, kRecordRate, frequency);
    const double otherLevel = LevelAt(last, kRecordRate, other);
    std::printf("last %d ms: %.4f at %.0f Hz, %.4f at %.0f Hz\n", milliseconds, level, frequency, otherLevel,
                other);
    return count > 0 && level > 20 * otherLevel ? 0 : 1;
}

int CheckWave(const char* recording, const char* reference) {
    const auto heard = ReadRaw(recording);
    const auto expected = ReadWave(reference);
    if (!heard || !expected) {
        std::fprintf(stderr, "cannot read %s or %s\n", recording, reference);
        return 1;
    }
    const auto heardPart = LoudPart(*heard);
    const auto expectedPart = LoudPart(*expected);
    const double heardMs = Milliseconds(heardPart.size(), heard->rate);
    const double expectedMs = Milliseconds(expectedPart.size(), expected->rate);
    const auto a = Profile(heardPart, heard->rate);
    const auto b = Profile(expectedPart, expected->rate);
    double similarity = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        similarity += a[i] * b[i];
    }
    std::printf("heard %.0f ms, reference %.0f ms, similarity %.3f\n", heardMs, expectedMs, similarity);
    return std::abs(heardMs - expectedMs) <= expectedMs * 0.1 && similarity >= 0.95 ? 0 : 1;
}

} // namespace

int Run(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "melody" && argc == 3) {
        kirandel::DesktopSoundDevice sound({});
        return PlayMelody(sound, argv[2]);
    }
    if (command == "lazy" && argc == 3) {
        return PlayMelodyLazily(argv[2]);
    }
    if (command == "write-tone" && argc == 5) {
        return WriteTone(argv[2], std::stod(argv[3]), std::stoi(argv[4]));
    }
    if (command == "check-last" && argc == 6) {
        return CheckLast(argv[2], std::stod(argv[3]), std::stod(argv[4]), std::stoi(argv[5]));
    }
    if (command == "wave" && argc == 5) {
        return PlayWave(argv[2], argv[3], argv[4]);
    }
    if (command == "script" && argc >= 3) {
        return RunScript(argv[2], argc - 3, argv + 3);
    }
    if (command == "check-melody" && argc == 6) {
        return CheckMelody(argv[2], std::stoi(argv[3]), std::stod(argv[4]), std::stod(argv[5]));
    }
    if (command == "check-wave" && argc == 4) {
        return CheckWave(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: see the top of sound_probe.cpp\n");
    return 2;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int code = Run(argc, argv);
    // As the clock does: once the audio libraries are loaded, their teardown at exit is skipped.
    if (kirandel::platform::AudioTeardownUnsafe()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
