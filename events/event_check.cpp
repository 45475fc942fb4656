// CheckEvents: the countdown on every call, the minute's events once, in second :00 of the shown city.
#include "event_check.h"

#include "core/cities.h"
#include "cp932/cp932.h"
#include "events/sound_player.h"

#include <utility>

namespace kirandel {
namespace {

// Clears the busy flag on every way out of the check.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

// The alarm due at this hour and minute: the first enabled entry, so the lower number wins.
const AlarmEntry* DueAlarm(const ClockSettings& settings, int hour, int minute) {
    for (const AlarmEntry& alarm : settings.Alarms) {
        // Read unsigned, so a negative time is a large one and, like 24:00 and later, never due.
        const auto minutes = static_cast<std::uint16_t>(alarm.Minutes);
        if (alarm.Enabled && minutes / 60 == hour && minutes % 60 == minute) {
            return &alarm;
        }
    }
    return nullptr;
}

bool IntervalChimeDue(const ClockSettings& settings, int minute) {
    switch (settings.ChimeInterval) {
    case 0:
        return minute == 0;
    case 1:
        return minute % 30 == 0;
    default:
        return minute % 15 == 0;
    }
}

} // namespace

const std::string& AlarmMessageCaption() {
    static const std::string caption = Cp932FromUtf8("アラームメッセージ");
    return caption;
}

const std::string& TimerMessageCaption() {
    static const std::string caption = Cp932FromUtf8("タイマーメッセージ");
    return caption;
}

TimeValue TimerDeadline(CountdownTimer& countdown, std::uint16_t minutes, const TimeSource& clock) {
    if (minutes != 0) {
        countdown.Deadline = clock.Now() + TimeValue{minutes} * 60;
    }
    return countdown.Deadline;
}

void StartCountdown(EventState& state, std::uint16_t minutes, const TimeSource& clock) {
    state.Countdown.Running = true;
    ++state.CountdownStarts;
    if (minutes == 0) {
        // Already past: the next check ends it, rather than a deadline left over from an earlier run.
        state.Countdown.Deadline = clock.Now() - 1;
        return;
    }
    TimerDeadline(state.Countdown, minutes, clock);
}

void CheckEvents(EventState& state, const ClockSettings& settings, const TimeSource& clock,
                 SoundDevice& sound, EventMessageBox& messages) {
    if (state.EventCheckBusy) {
        return;
    }
    const BusyScope busy(state.EventCheckBusy);
    const TimeValue now = clock.Now();

    // A deadline equal to now has not passed yet.
    if (state.Countdown.Running && state.Countdown.Deadline < now) {
        const std::uint32_t starts = state.CountdownStarts;
        PlayEventSound(sound, settings.TimerSound);
        messages.ShowEventMessage(settings.TimerMessage, TimerMessageCaption());
        if (state.CountdownStarts == starts) {
            state.Countdown.Running = false;
        }
        return;
    }

    if (now == state.LastCheckedTime) {
        return;
    }
    state.LastCheckedTime = now;

    const BrokenDownTime time = CityTimeAt(ShownCity(settings.CityTable, settings.CurrentCity), now).Time;
    if (time.Second != 0) {
        return;
    }
    const int hour = time.Hour;
    const int minute = time.Minute;

    if (const AlarmEntry* alarm = DueAlarm(settings, hour, minute)) {
        // Copied first: a dialog opened while the box is up may edit the alarms.
        std::string comment = alarm->Comment;
        PlayEventSound(sound, settings.AlarmSound);
        messages.ShowEventMessage(std::move(comment), AlarmMessageCaption());
        return;
    }
    if (settings.ChimeHourly && minute == settings.ChimeTime) {
        PlayEventSound(sound, settings.ChimeSound);
        return;
    }
    if (settings.ChimeEnable && IntervalChimeDue(settings, minute)) {
        PlayEventSound(sound, settings.ChimeSound);
    }
}

} // namespace kirandel
