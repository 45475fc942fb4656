// The check after every repaint: countdown, alarms, fixed-minute and interval chime.
#pragma once

#include "core/time_source.h"
#include "events/event_message_box.h"
#include "events/sound_device.h"
#include "settings/clock_settings.h"

#include <cstdint>
#include <string>

namespace kirandel {

// The countdown's run-time state; never stored, so every start of the program begins stopped.
struct CountdownTimer {
    bool Running = false;
    TimeValue Deadline = 0; // on the scale of TimeSource::Now()
};

// Everything the checks keep between calls; the clock window owns one and passes it in.
struct EventState {
    bool EventCheckBusy = false;
    TimeValue LastCheckedTime = 0;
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
void CheckEvents(EventState& state, const ClockSettings& settings, const TimeSource& clock,
                 SoundDevice& sound, EventMessageBox& messages);

// The captions of the event messages, CP932.
const std::string& AlarmMessageCaption();
const std::string& TimerMessageCaption();

} // namespace kirandel
