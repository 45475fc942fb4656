// The check after every repaint: countdown, alarms, fixed-minute and interval chime.
#pragma once

#include "core/time_source.h"
#include "events/event_message_box.h"
#include "settings/clock_settings.h"
#include "sound_device/sound_device.h"

#include <cstdint>
#include <string>

namespace kirandel {

// The countdown's run-time state; never stored, so every start of the program begins stopped.
struct CountdownTimer {
    bool Running = false;
    TimeValue Deadline = 0; // on the scale of TimeSource::Now()
};

// A check that finds more than this many seconds gone since the clock last looked (the machine was
// suspended, the program stopped or starved) rings the alarms of the minutes it missed, late.
inline constexpr TimeValue kMissedTimeSeconds = 3;
// How far back missed alarms are looked for: each alarm rings at most once for a gap.
inline constexpr TimeValue kMissedAlarmsSpan = 24 * 3600;

// Everything the checks keep between calls; the clock window owns one and passes it in.
struct EventState {
    bool EventCheckBusy = false;
    TimeValue LastCheckedTime = 0;
    // The last time the clock looked: a check, a call while a message was open, or the clock shown
    // again after being hidden (the minutes passed while it was hidden or a message was open are
    // lost, not rung late). Only valid once TimeSeen.
    TimeValue LastSeenTime = 0;
    bool TimeSeen = false;
    // Every minute up to this instant has been examined: a clock set back rings none of them again.
    TimeValue ExaminedUntil = 0;
    CountdownTimer Countdown;
    // Counts the starts of the countdown, so that closing the timer's message does not stop a
    // countdown that was started again while the message was open.
    std::uint32_t CountdownStarts = 0;
};

// With non-zero `minutes`, sets the deadline to now plus that many minutes; returns the deadline
// in every case, so 0 only reads it.
TimeValue TimerDeadline(CountdownTimer& countdown, std::uint16_t minutes, const TimeSource& clock);

// The timer dialog's OK: runs the countdown for `minutes` from now. A start with 0 minutes ends at
// the first check after it.
void StartCountdown(EventState& state, std::uint16_t minutes, const TimeSource& clock);

// Fires what is due now. Returns at once when called again while one of its messages is open.
// When more than kMissedTimeSeconds passed since the clock last looked, the alarms whose minute fell
// in the gap (at most its last kMissedAlarmsSpan) ring once each, lowest number first; chimes of the
// gap are skipped, only the current second :00 may chime.
void CheckEvents(EventState& state, const ClockSettings& settings, const TimeSource& clock,
                 SoundDevice& sound, EventMessageBox& messages);

// The time until now passed without a look at the events (the clock was hidden): nothing missed in it
// rings late.
void PassOverEvents(EventState& state, const TimeSource& clock);

// The captions of the event messages, CP932.
const std::string& AlarmMessageCaption();
const std::string& TimerMessageCaption();

} // namespace kirandel
