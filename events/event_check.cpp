// CheckEvents: the countdown on every call, the minute's events once, in second :00 of the shown city,
// and the alarms of the minutes a gap in the checks missed.
#include "events/event_check.h"

#include "core/cities.h"
#include "cp932/cp932.h"
#include "events/sound_player.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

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

// The first instant after `after` that is second :00 (of every city: offsets are whole minutes).
TimeValue FirstMinuteAfter(TimeValue after) {
    const TimeValue next = after + 1;
    const TimeValue intoMinute = ((next % 60) + 60) % 60;
    return intoMinute == 0 ? next : next + (60 - intoMinute);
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

void PassOverEvents(EventState& state, const TimeSource& clock) {
    state.LastSeenTime = clock.Now();
    state.TimeSeen = true;
}

void CheckEvents(EventState& state, const ClockSettings& settings, const TimeSource& clock,
                 SoundDevice& sound, EventMessageBox& messages) {
    if (state.EventCheckBusy) {
        PassOverEvents(state, clock); // what passes while a message is open is lost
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

    // The minutes examined are those whose second :00 lies after `after` up to now: this second alone,
    // or, after a gap, the gap's minutes, but never one examined before (a clock set back).
    TimeValue after = now - 1;
    if (state.TimeSeen && now - state.LastSeenTime > kMissedTimeSeconds) {
        after = std::max(state.LastSeenTime, now - kMissedAlarmsSpan);
    }
    if (state.ExaminedUntil - now > kMissedAlarmsSpan) {
        state.ExaminedUntil = now - 1; // set back by more than a day: another date, not a replay
    }
    after = std::max(after, state.ExaminedUntil);
    state.LastSeenTime = now;
    state.TimeSeen = true;
    state.ExaminedUntil = std::max(state.ExaminedUntil, now);

    const CityRecord& city = ShownCity(settings.CityTable, settings.CurrentCity);
    // Of each minute the lowest enabled alarm; each alarm once, however often its minute came.
    std::array<bool, kAlarmCount> due{};
    bool anyDue = false;
    for (TimeValue minuteStart = FirstMinuteAfter(after); minuteStart <= now; minuteStart += 60) {
        const BrokenDownTime time = CityTimeAt(city, minuteStart).Time;
        if (const AlarmEntry* alarm =
                time.Second == 0 ? DueAlarm(settings, time.Hour, time.Minute) : nullptr) {
            due[static_cast<std::size_t>(alarm - settings.Alarms.data())] = true;
            anyDue = true;
        }
    }
    if (anyDue) {
        // Copied first: a dialog opened while a box is up may edit the alarms.
        std::vector<std::string> comments;
        for (std::size_t i = 0; i < kAlarmCount; ++i) {
            if (due[i]) {
                comments.push_back(settings.Alarms[i].Comment);
            }
        }
        for (std::string& comment : comments) {
            PlayEventSound(sound, settings.AlarmSound);
            messages.ShowEventMessage(std::move(comment), AlarmMessageCaption());
        }
        return; // no chime in a call that rang an alarm
    }

    // The chime only in second :00 itself; those of a gap are skipped.
    const BrokenDownTime time = CityTimeAt(city, now).Time;
    if (time.Second != 0 || now <= after) {
        return;
    }
    const int minute = time.Minute;

    if (settings.ChimeHourly && minute == settings.ChimeTime) {
        PlayEventSound(sound, settings.ChimeSound);
        return;
    }
    if (settings.ChimeEnable && IntervalChimeDue(settings, minute)) {
        PlayEventSound(sound, settings.ChimeSound);
    }
}

} // namespace kirandel
