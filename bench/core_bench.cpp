// Cost of what the clock does every second: composing its text and finding the city's time.
#include "core/cities.h"
#include "core/display_text.h"

#include <benchmark/benchmark.h>

namespace kirandel {
namespace {

CityRecord WeekRuleCity() {
    CityRecord city;
    city.CityName = "New York";
    city.GmtOffset = -300;
    city.Abbreviation = "EST";
    city.DaylightSaving = 1;
    city.StartMonth = 3;
    city.StartWeek = 1;
    city.EndMonth = 11;
    city.EndWeek = 0;
    return city;
}

void ComposeClockTextDefaults(benchmark::State& state) {
    const SystemTimeSource clock;
    const DisplayFormat format;
    CityRecord local;
    local.CityName = "local";
    local.GmtOffset = 540;
    ClockTextBuffer text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComposeClockText(format, local, true, clock, text));
    }
}
BENCHMARK(ComposeClockTextDefaults);

void CityTimeAtWeekRule(benchmark::State& state) {
    const CityRecord city = WeekRuleCity();
    TimeValue now = ClockFromDate(2026, 12, 20, 3, 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CityTimeAt(city, now));
        now += 3607; // walk through the year so both sides of the rule are taken
    }
}
BENCHMARK(CityTimeAtWeekRule);

} // namespace
} // namespace kirandel

BENCHMARK_MAIN();
