// Every setting of the clock in memory: one field per key of kirandel.ini, plus CurrentCity.
#pragma once

#include "core/cities.h"
#include "core/display_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kirandel {

inline constexpr std::size_t kAlarmCount = 10;

// Longest texts in bytes, terminator not counted.
inline constexpr std::size_t kScreenSaverNameMaxBytes = 63;
inline constexpr std::size_t kFontNameMaxBytes = 31;
inline constexpr std::size_t kTimerMessageMaxBytes = 63;
inline constexpr std::size_t kCommentMaxBytes = 63;
inline constexpr std::size_t kBeepFormMaxBytes = 127;
inline constexpr std::size_t kWaveFileMaxBytes = 127;

// The TimeZone value that marks the first start.
inline constexpr std::int16_t kFirstStartTimeZone = 9999;

struct AlarmEntry {
    bool Enabled = false;
    std::int16_t Minutes = 720; // time of day, minutes after midnight
    std::string Comment;

    bool operator==(const AlarmEntry&) const = default;
};

// How an event sounds: SoundType 0 plays the melody BeepForm, any other value the file WaveFile.
struct SoundSpec {
    std::int16_t SoundType = 0;
    std::string BeepForm = "o5t24CCCCC";
    std::string WaveFile = "tada.wav";

    bool operator==(const SoundSpec&) const = default;
};

// "時間です." in CP932.
const std::string& DefaultTimerMessage();

// Defaults are those of an empty settings file (before the first start sets TimeZone and CITY0).
struct ClockSettings {
    // ENV
    std::int16_t xStart = 0;
    std::int16_t yStart = 0;
    std::int16_t TimeZone = kFirstStartTimeZone;
    std::int16_t CurrentCity = 0; // never stored; 0 after every load
    bool TopMost = true;
    bool Attract = true;
    bool AntiCascade = true;
    bool ScreenSaverCheck = true;
    std::string ScreenSaverName = "ScreenSaver";
    std::string FontName = "FixedSys";
    std::int16_t ForeColor = 0;
    std::int16_t BackColor = 7;
    // Form
    DisplayFormat Form;
    // LOCAL
    kirandel::CityTable CityTable;
    // ALARM
    std::array<AlarmEntry, kAlarmCount> Alarms;
    // CHIME
    bool ChimeEnable = true;
    std::int16_t ChimeInterval = 0; // 0: every 60 minutes, 1: every 30, other: every 15
    bool ChimeHourly = false;
    std::int16_t ChimeTime = 0;
    // TIMER
    std::int16_t TimerTime = 3; // minutes
    std::string TimerMessage = DefaultTimerMessage();
    // The sounds of the ALARM, CHIME and TIMER sections.
    SoundSpec AlarmSound;
    SoundSpec ChimeSound;
    SoundSpec TimerSound;

    bool operator==(const ClockSettings&) const = default;
};

} // namespace kirandel
