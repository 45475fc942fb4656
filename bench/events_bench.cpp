// Cost of what follows every repaint (CheckEvents), of reading a melody, and of rendering its tones.
#include "events/event_check.h"
#include "events/melody.h"
#include "platform/sound/tone_synth.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kirandel {
namespace {

class SilentDevice final : public SoundDevice {
public:
    void OpenSound() override {}
    void SetVoiceNote(std::int16_t, std::int16_t) override {}
    void StartSound() override {}
    void WaitSoundState() override {}
    void StopSound() override {}
    void CloseSound() override {}
    void PlayWave(const std::string&) override {}
};

class NoMessages final : public EventMessageBox {
public:
    void ShowEventMessage(std::string, std::string) override {}
};

class SteppingClock final : public TimeSource {
public:
    TimeValue Now() const override { return now; }
    TimeValue now = ClockFromDate(2024, 3, 10, 0, 0, 0);
};

// One check a second through a day with all ten alarms and both chimes on, in a city with daylight
// saving: mostly the early return at a second other than :00.
void CheckEventsEverySecond(benchmark::State& state) {
    ClockSettings settings;
    settings.CityTable[0] = {"New York", -300, "EST", 1, 3, 0, 1, 0, 11, 0, 0, 0};
    for (std::size_t i = 0; i < kAlarmCount; ++i) {
        settings.Alarms[i] = {true, static_cast<std::int16_t>(i * 137), "alarm"};
    }
    settings.ChimeHourly = true;
    settings.ChimeTime = 10;
    settings.ChimeInterval = 2;
    EventState events;
    SteppingClock clock;
    SilentDevice sound;
    NoMessages messages;
    for (auto _ : state) {
        ++clock.now;
        CheckEvents(events, settings, clock, sound, messages);
    }
}
BENCHMARK(CheckEventsEverySecond);

void ParseLongestMelody(benchmark::State& state) {
    const std::string text =
        "o4t16cdefgab>cdefgab<t8 c+d-e f+g a-b o5 CCCC t24 CCCCCDDDDDEEEEE FFFFF GGGGG AAAAA "
        "BBBBB ccccc ddddd eeeee ffff";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseMelody(text));
    }
}
BENCHMARK(ParseLongestMelody);

void RenderDefaultMelody(benchmark::State& state) {
    const std::vector<platform::Tone> tones(5, platform::Tone{61, 24});
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::RenderTones(tones));
    }
}
BENCHMARK(RenderDefaultMelody);

} // namespace
} // namespace kirandel

BENCHMARK_MAIN();
