// Plays through the clock's sound device and checks recordings of it, for the sound e2e tests.
//
//   sound_probe melody <text>                        plays it; prints the milliseconds it blocked
//   sound_probe wave <name> <settings folder> <ms>   starts the file, then runs the event loop <ms>
//   sound_probe script <settings folder> <step>...  one device for all steps, each timed on stdout:
//                                                    melody:<text>, wave:<name>, run:<ms> (event loop),
//                                                    until:<file> (event loop until it exists, 60 s at most)
//   sound_probe lazy <text>                          plays it; fails unless the audio libraries were
//                                                    mapped only from the first sound on
//   sound_probe write-tone <file.wav> <Hz> <ms>      writes a sine tone, 16-bit mono 48000 Hz
//   sound_probe write-melody <file.wav> <text>       writes the melody as the voice renders it
//   sound_probe stamp-record <rec> <stamps>          copies a recording from stdin to <rec>, noting
//                                                    when each piece of it arrived
//   sound_probe onsets <rec> <stamps> <requests>     for each request (a wall-clock time in ns a line),
//                                                    how long until the first sound after it
//   sound_probe check-melody <rec> <count> <Hz> <ms> the recording holds <count> tones of <Hz>, <ms>
//   sound_probe check-wave <rec> <reference.wav>     the recording sounds like the reference file
//   sound_probe check-last <rec> <Hz> <other Hz> <ms> the last <ms> of sound are <Hz>, none <other Hz>
//
// Recordings are raw 16-bit little-endian mono at 48000 Hz, as parec writes them.
#include "events/melody.h"
#include "events/sound_player.h"
#include "platform/sound/sound_output.h"
#include "platform/sound/tone_synth.h"
#include "tests/support/recording_analysis.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
    kirandel::platform::SoundOutput sound(settingsFolder);
    const auto start = std::chrono::steady_clock::now();
    kirandel::PlayWaveFile(sound, name);
    const auto blocked = std::chrono::steady_clock::now() - start;
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::milliseconds>(blocked).count()));
    QTimer::singleShot(std::stoi(milliseconds), [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

// The sound server's client library, or the toolkit's audio.
bool AudioLibrariesMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libpulse.so") != std::string::npos ||
            line.find("libQt6Multimedia") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A clock that has not sounded yet has no audio library mapped; its first sound plays all the same.
int PlayMelodyLazily(const char* text) {
    kirandel::platform::SoundOutput sound({});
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

// 16-bit mono at 48000 Hz.
int WriteWave(const char* path, const std::vector<std::int16_t>& samples) {
    const auto frames = static_cast<std::uint32_t>(samples.size());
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
    for (const std::int16_t sample : samples) {
        PutLe(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out ? 0 : 1;
}

int WriteTone(const char* path, double frequency, int milliseconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kRecordRate * milliseconds / 1000));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * 3.14159265358979 * frequency * static_cast<double>(i) / kRecordRate));
    }
    return WriteWave(path, samples);
}

// The melody's samples as the voice plays them, for other players to play the same sound.
int WriteMelody(const char* path, const char* text) {
    std::vector<kirandel::platform::Tone> tones;
    for (const kirandel::MelodyNote note : kirandel::ParseMelody(text)) {
        tones.push_back({note.Value, note.Length});
    }
    return WriteWave(path, kirandel::platform::RenderTones(tones, kRecordRate).Samples);
}

long long Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long WallClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs the event loop until the file exists, for a minute at most.
bool RunUntilFileExists(const std::string& file) {
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (std::filesystem::exists(file)) {
            QCoreApplication::quit();
        }
    });
    check.start(20);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::quit(); });
    limit.start(60'000);
    if (!std::filesystem::exists(file)) {
        QCoreApplication::exec();
    }
    return std::filesystem::exists(file);
}

// Several sounds from one device, as the clock plays them over a day. The first line gives the
// wall-clock time of the start in ns, from which the steps' times count.
int RunScript(const char* settingsFolder, int count, char** steps) {
    kirandel::platform::SoundOutput sound(settingsFolder);
    const long long begin = Now();
    std::printf("begin %lld\n", WallClockNs());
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
        } else if (step.starts_with("until:")) {
            if (!RunUntilFileExists(argument)) {
                std::fprintf(stderr, "%s did not come\n", argument.c_str());
                return 1;
            }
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

// Copies stdin to `recording` and notes, for every piece read, the wall-clock time in ns and the bytes
// so far: when the samples were made can be told from the pieces that came soonest.
int StampRecord(const char* recording, const char* stamps) {
    std::ofstream out(recording, std::ios::binary);
    std::ofstream times(stamps);
    std::vector<char> buffer(4096);
    long long total = 0;
    for (;;) {
        const ssize_t got = read(0, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        const long long at = WallClockNs();
        out.write(buffer.data(), got);
        total += got;
        times << at << ' ' << total << '\n';
    }
    return out && times ? 0 : 1;
}

std::vector<long long> ReadNumbers(const char* path) {
    std::ifstream in(path);
    std::vector<long long> numbers;
    long long value = 0;
    while (in >> value) {
        numbers.push_back(value);
    }
    return numbers;
}

// For each request, the time from it to the first loud sample recorded after it, and what sounded up to
// the next request: its length and its pieces, beside those of the reference file when given.
int Onsets(const char* recording, const char* stampsPath, const char* requestsPath, const char* reference) {
    constexpr long long kEarlyNs = 50'000'000;
    const auto heard = ReadRaw(recording);
    const std::vector<long long> stamps = ReadNumbers(stampsPath);
    const std::vector<long long> requests = ReadNumbers(requestsPath);
    if (!heard || stamps.size() < 2 || requests.empty()) {
        std::fprintf(stderr, "cannot read %s, %s or %s\n", recording, stampsPath, requestsPath);
        return 1;
    }
    // Samples arrive after they are made, never before: the earliest arrival gives the recording's start.
    long long startNs = stamps[0];
    for (std::size_t i = 0; i + 1 < stamps.size(); i += 2) {
        startNs = std::min(startNs, stamps[i] - stamps[i + 1] / 2 * 1'000'000'000LL / kRecordRate);
    }
    std::optional<Sound> file;
    std::vector<std::int16_t> filePart;
    if (reference != nullptr) {
        file = ReadWave(reference);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", reference);
            return 1;
        }
        filePart = LoudPart(*file);
    }
    const auto sampleAt = [&](long long ns) {
        const long long index = (ns - startNs) * kRecordRate / 1'000'000'000LL;
        return static_cast<std::size_t>(
            std::clamp<long long>(index, 0, static_cast<long long>(heard->samples.size())));
    };
    std::vector<double> delays;
    for (std::size_t r = 0; r < requests.size(); ++r) {
        // From a little before the request: where the recording is placed a few milliseconds off, a
        // sound shows as starting before its request rather than not at all.
        const std::size_t from = sampleAt(requests[r] - kEarlyNs);
        const std::size_t to =
            r + 1 < requests.size() ? sampleAt(requests[r + 1] - kEarlyNs) : heard->samples.size();
        const std::span<const std::int16_t> window(heard->samples.data() + from, to - from);
        const auto loud = LoudPart(Sound{{window.begin(), window.end()}, kRecordRate});
        if (loud.empty()) {
            std::printf("request %zu: nothing heard\n", r + 1);
            continue;
        }
        const auto first = std::find_if(window.begin(), window.end(),
                                        [](std::int16_t s) { return std::abs(s) > kThreshold; });
        const double delay = Milliseconds(static_cast<std::size_t>(first - window.begin()), kRecordRate) -
                             static_cast<double>(kEarlyNs) / 1e6;
        delays.push_back(delay);
        std::printf("request %zu: first sound after %.1f ms, %.1f ms long in %zu pieces", r + 1, delay,
                    Milliseconds(loud.size(), kRecordRate),
                    FindTones(loud, kRecordRate, kThreshold, 96).size());
        if (file) {
            std::printf(" (the file: %.1f ms in %zu pieces)", Milliseconds(filePart.size(), file->rate),
                        FindTones(filePart, file->rate, kThreshold,
                                  static_cast<std::size_t>(96 * file->rate / kRecordRate))
                            .size());
        }
        std::printf("\n");
    }
    if (delays.empty()) {
        std::printf("nothing heard\n");
        return 1;
    }
    std::vector<double> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.size() % 2 == 1
                              ? sorted[sorted.size() / 2]
                              : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    std::printf("heard %zu of %zu: median %.1f ms, worst %.1f ms\n", delays.size(), requests.size(), median,
                sorted.back());
    return delays.size() == requests.size() ? 0 : 1;
}

} // namespace

int Run(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "melody" && argc == 3) {
        kirandel::platform::SoundOutput sound({});
        return PlayMelody(sound, argv[2]);
    }
    if (command == "lazy" && argc == 3) {
        return PlayMelodyLazily(argv[2]);
    }
    if (command == "write-melody" && argc == 4) {
        return WriteMelody(argv[2], argv[3]);
    }
    if (command == "stamp-record" && argc == 4) {
        return StampRecord(argv[2], argv[3]);
    }
    if (command == "onsets" && (argc == 5 || argc == 6)) {
        return Onsets(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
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
