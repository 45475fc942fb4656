// Cost of the settings file: loading a full kirandel.ini at start-up and writing a section back.
#include "cp932/cp932.h"
#include "settings/profile.h"
#include "settings/settings_format.h"
#include "settings/settings_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kirandel {
namespace {

namespace fs = std::filesystem;

// Every key of every section, twenty cities, comments and CRLF, as a long-used file looks.
std::string FullFile() {
    std::string text =
        "; KIRANDEL\r\n[ENV]\r\nTimeZone=540\r\nxStart=1180\r\nyStart=0\r\nTopMost=YES\r\n"
        "Attract=YES\r\nAntiCascade=YES\r\nScreenSaverCheck=YES\r\nScreenSaverName=ScreenSaver\r\n"
        "FontName=FixedSys\r\nForeColor=0\r\nBackColor=7\r\n\r\n[Form]\r\nYearForm=2\r\n"
        "MonthForm=1\r\nDayForm=1\r\nWeekForm=2\r\nDateOrder=0\r\nSeparator1='/'\r\n"
        "Separator2='/'\r\nSeparator3=' '\r\nTime12=YES\r\nTimeZero=NO\r\nPrefix=1\r\n"
        "PrefixTop=YES\r\nShowSecond=YES\r\nBlinkColon=YES\r\nShowCity=YES\r\nTimeFirst=NO\r\n"
        "\r\n[LOCAL]\r\n";
    for (int i = 0; i < 20; ++i) {
        text += "CITY" + std::to_string(i) + "=" + Cp932FromUtf8("都市") + std::to_string(i) + "," +
                std::to_string(i * 30 - 300) + ",1,3,0,1,0,11,0,0,0,C" + std::to_string(i) + "\r\n";
    }
    text += "\r\n[ALARM]\r\n";
    for (int i = 0; i < 10; ++i) {
        text += "ALARM" + std::to_string(i) + "=1," + std::to_string(400 + i) + "," + Cp932FromUtf8("会議") +
                "\r\n";
    }
    text += "SoundType=0\r\nBeepForm=o5t24CCCCC\r\nWaveFile=tada.wav\r\n\r\n[CHIME]\r\nChimeEnable=YES\r\n"
            "ChimeInterval=0\r\nChimeHourly=NO\r\nChimeTime=0\r\nSoundType=0\r\nBeepForm=o5t24CCCCC\r\n"
            "WaveFile=tada.wav\r\n\r\n[TIMER]\r\nTimerTime=3\r\nTimerMessage=" +
            Cp932FromUtf8("時間です.") + "\r\nSoundType=0\r\nBeepForm=o5t24CCCCC\r\nWaveFile=tada.wav\r\n";
    return text;
}

class ScratchFile {
public:
    ScratchFile() {
        std::string pattern = (fs::temp_directory_path() / "kirandel-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::temp_directory_path();
        file_ = folder_ / "kirandel.ini";
        std::ofstream(file_, std::ios::binary) << FullFile();
    }
    ~ScratchFile() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    const fs::path& Path() const { return file_; }

private:
    fs::path folder_;
    fs::path file_;
};

void LoadSettingsFullFile(benchmark::State& state) {
    const ScratchFile file;
    ClockSettings settings;
    for (auto _ : state) {
        LoadSettings(file.Path(), settings);
        benchmark::DoNotOptimize(settings);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(FullFile().size()));
}
BENCHMARK(LoadSettingsFullFile);

// The same without the file system: parsing once and filling the record.
void ReadSettingsFromBytes(benchmark::State& state) {
    const std::string bytes = FullFile();
    ClockSettings settings;
    for (auto _ : state) {
        ReadSettings(Profile(bytes), settings);
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(ReadSettingsFromBytes);

// The same file as today's editors save it: UTF-8 with its byte-order mark, each value converted.
void ReadSettingsFromUtf8Bytes(benchmark::State& state) {
    const std::string bytes = "\xEF\xBB\xBF" + Utf8FromCp932(FullFile());
    ClockSettings settings;
    for (auto _ : state) {
        ReadSettings(Profile(bytes), settings);
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(ReadSettingsFromUtf8Bytes);

// A section writer end to end: lock, re-read, edit, temporary file, fsync, rename, fsync of the folder.
void WriteLocalSectionFullFile(benchmark::State& state) {
    const ScratchFile file;
    ClockSettings settings;
    LoadSettings(file.Path(), settings);
    int round = 0;
    for (auto _ : state) {
        settings.CityTable[0].GmtOffset = static_cast<std::int16_t>(round++ % 2); // a real change each time
        benchmark::DoNotOptimize(WriteLocalSection(file.Path(), settings));
    }
}
BENCHMARK(WriteLocalSectionFullFile)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kirandel

BENCHMARK_MAIN();
