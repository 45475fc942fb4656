// CheckEvents with a fake clock: countdown, alarms and chimes, their order, the busy flag, and two
// simulated days across the daylight-saving changes.
#include "events/event_check.h"

#include "core/display_text.h"
#include "tests/support/fake_time_source.h"
#include "tests/support/recording_sound.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kirandel {
namespace {

using kirandel::testing::CallLog;
using kirandel::testing::FakeTimeSource;
using kirandel::testing::RecordingMessageBox;
using kirandel::testing::RecordingSoundDevice;
using kirandel::testing::Sjis;

// Minutes east of UTC: 9 * 60.
constexpr std::int16_t kTokyo = 540;

// Log entries that the tests expect from an alarm or a countdown whose sound settings are left at
// their defaults. The expected message entry always follows "close", so the whole melody must be
// over before the box opens.
const CallLog kMelody = {"open",       "note 61/24", "note 61/24", "note 61/24", "note 61/24",
                         "note 61/24", "start",      "wait",       "stop",       "close"};

// The log entry for an alarm's box, caption and text joined by "|". The comment goes through Sjis
// just as in SetAlarm, so the expected text and the stored one have the same bytes.
std::string AlarmMessage(const std::string& utf8Comment) {
    return "message " + AlarmMessageCaption() + "|" + Sjis(utf8Comment);
}

// The countdown's box has a caption of its own, which lets a log tell a countdown message from an
// alarm message even when both play the same file.
std::string TimerMessage() {
    return "message " + TimerMessageCaption() + "|" + DefaultTimerMessage();
}

// Flattens the parts into one log in the order given, so that the melody and the messages after it
// compare as a single sequence.
CallLog Join(std::initializer_list<CallLog> parts) {
    CallLog all;
    for (const CallLog& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Sound and message box write to one shared log, so a comparison checks the order between the two
// as well as what each did. The state lives on from one CheckAt to the next, as in a running
// clock. A test that replays several cases must therefore reset the state and clear the log
// itself.
class CheckEventsTest : public ::testing::Test {
protected:
    CheckEventsTest() {
        settings.CityTable[0].CityName = "Tokyo";
        settings.CityTable[0].GmtOffset = kTokyo;
        settings.ChimeEnable = false; // each test turns on what it looks at
        settings.ChimeSound = {1, "", "chime.wav"};
    }

    // The UTC instant at which the local city shows 1994-03-07 hh:mm:ss.
    static TimeValue Local(int hour, int minute, int second) {
        // Local time is UTC plus the offset, so the offset is taken off again: 07:00:00 in Tokyo
        // gives 22:00:00 UTC on 6 March. The constant is widened first, so the product is computed
        // in TimeValue.
        return ClockFromDate(1994, 3, 7, hour, minute, second) - 60 * TimeValue{kTokyo};
    }

    // One repaint at the given instant. The clock jumps straight there, so seconds for which a
    // test makes no call are seconds that were never checked. Message hooks call this too, which
    // re-enters CheckEvents with the same state while the outer call is still waiting for its box.
    void CheckAt(TimeValue now) {
        clock.Set(now);
        CheckEvents(state, settings, clock, sound, messages);
    }

    // Minutes count from local midnight, so 7 * 60 + 30 = 450 is 07:30. The alarm is always
    // enabled; a test that wants it off clears the flag afterwards.
    void SetAlarm(std::size_t index, std::int16_t minutes, const std::string& utf8Comment) {
        settings.Alarms[index] = {true, minutes, Sjis(utf8Comment)};
    }

    ClockSettings settings;
    EventState state;
    FakeTimeSource clock{Local(7, 0, 0)};
    // Declared before the two recorders because members are built in declaration order and both
    // take the log in their initializers.
    CallLog log;
    RecordingSoundDevice sound{log};
    RecordingMessageBox messages{log};
};

// The clock may repaint several times within one second. Three checks fall in 07:30:00 and must
// give one ring, and the check at 07:30:01 must not add another.
TEST_F(CheckEventsTest, AlarmPlaysThenShowsItsCommentOnceInSecondZero) {
    SetAlarm(0, 7 * 60 + 30, "起床");
    CheckAt(Local(7, 29, 59));
    CheckAt(Local(7, 30, 0));
    CheckAt(Local(7, 30, 0));
    CheckAt(Local(7, 30, 0));
    CheckAt(Local(7, 30, 1));
    EXPECT_EQ(log, Join({kMelody, {AlarmMessage("起床")}}));
}

// A wave file leaves a single entry and no "wait" or "close" before the message, unlike the
// melody. An empty comment still opens a box.
TEST_F(CheckEventsTest, WaveAlarmStartsTheFileBeforeTheMessage) {
    SetAlarm(9, 12 * 60, "");
    settings.AlarmSound = {1, "", "tada.wav"};
    CheckAt(Local(12, 0, 0));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("")}));
}

// From 07:29:59 to 07:30:01 is two seconds, too short to count as a gap, so the missed second :00
// is not made up. The later jump to 08:00:30 is a gap, but it starts after the alarm's minute and
// so does not bring 07:30 back.
TEST_F(CheckEventsTest, TicksThatSkipSecondZeroLoseTheMinute) {
    SetAlarm(0, 7 * 60 + 30, "起床");
    settings.ChimeEnable = true;
    settings.ChimeInterval = 1;
    CheckAt(Local(7, 29, 59));
    CheckAt(Local(7, 30, 1));
    // No checks from 07:30:01 to 08:00:30: the chime at 08:00 is lost too (a gap rings no chime).
    CheckAt(Local(8, 0, 30));
    EXPECT_TRUE(log.empty());
}

// Time gone while the clock could not look (suspended, stopped, starved): the alarms of the gap ring
// late, once each, lowest number first; its chimes are skipped.
TEST_F(CheckEventsTest, SuspendedOverAnAlarmRingsItLateOnce) {
    SetAlarm(0, 7 * 60 + 30, "起床");
    settings.ChimeEnable = true;
    settings.ChimeInterval = 2;
    CheckAt(Local(7, 29, 59));
    CheckAt(Local(8, 10, 17)); // resumed 40 minutes later
    CheckAt(Local(8, 10, 18));
    // This step of almost five minutes is a gap as well. A chime due in the very second being
    // checked still sounds; only those strictly inside the gap are dropped.
    CheckAt(Local(8, 15, 0)); // the chimes of 07:30 to 08:00 were skipped; this one sounds
    EXPECT_EQ(log, Join({kMelody, {AlarmMessage("起床"), "wave chime.wav"}}));
}

// Pins the limit: a step of three seconds (07:29:58 to 07:30:01) is still ordinary ticking, while
// four seconds (07:29:57 to 07:30:01) is a gap whose alarms ring late.
TEST_F(CheckEventsTest, GapsOfMoreThanAFewSecondsCount) {
    SetAlarm(0, 7 * 60 + 30, "起床");
    struct {
        TimeValue before;
        TimeValue after;
        bool rings;
    } const cases[] = {
        {Local(7, 29, 59), Local(7, 30, 1), false}, // two ticks round :00: lost
        {Local(7, 29, 58), Local(7, 30, 1), false},
        {Local(7, 29, 57), Local(7, 30, 1), true}, // four seconds gone: a gap
        {Local(7, 29, 0), Local(7, 30, 59), true},
        {Local(7, 30, 1), Local(7, 45, 0), false}, // the gap begins after the alarm's minute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Without a fresh state the minutes examined by the case before would count as done, and
        // the first check would itself end a gap.
        state = {};
        log.clear();
        CheckAt(c.before);
        CheckAt(c.after);
        EXPECT_EQ(log, c.rings ? Join({kMelody, {AlarmMessage("起床")}}) : CallLog{});
    }
}

// The order is by alarm number and not by time: alarm 2 of 08:00 comes before alarm 4 of 07:50.
// Alarm 3 at 09:00 lies ahead and stays silent.
TEST_F(CheckEventsTest, AlarmsOfAGapRingByNumberEachOnceWithoutItsChimes) {
    settings.AlarmSound.SoundType = 1;
    SetAlarm(4, 7 * 60 + 50, "four");
    SetAlarm(1, 7 * 60 + 40, "one");
    SetAlarm(6, 7 * 60 + 40, "six"); // the same minute as one: one message, the lower number's
    SetAlarm(2, 8 * 60, "two");      // the current minute's alarm is one of them
    SetAlarm(3, 9 * 60, "later");
    settings.ChimeEnable = true;
    settings.ChimeInterval = 2;
    std::vector<TimeValue> shownAt;
    // Each box stays up for five seconds of clock time, and the check made meanwhile must ring
    // nothing. All three messages come out of the one outer call at 08:00:00, which the times
    // 08:00:00, 08:00:05 and 08:00:10 show.
    messages.WhileOpen = [&] {
        shownAt.push_back(clock.Now());
        CheckAt(clock.Now() + 5); // the user reads each message for a while
    };
    CheckAt(Local(7, 35, 10));
    CheckAt(Local(8, 0, 0));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("one"), "wave tada.wav", AlarmMessage("two"),
                            "wave tada.wav", AlarmMessage("four")}));
    EXPECT_EQ(shownAt, (std::vector<TimeValue>{Local(8, 0, 0), Local(8, 0, 5), Local(8, 0, 10)}));
    log.clear();
    CheckAt(Local(8, 0, 16));
    CheckAt(Local(8, 15, 0)); // the chime at 08:00 went with the alarms; this one sounds
    EXPECT_EQ(log, CallLog{"wave chime.wav"});
}

// After one day or three, the window is the 24 hours before 06:10:05. It holds 07:30 of the
// previous day and today's 06:05 and 06:10, so each alarm is due once, and they ring in the order
// of their numbers.
TEST_F(CheckEventsTest, AJumpOfDaysRingsEachAlarmOnce) {
    settings.AlarmSound.SoundType = 1;
    SetAlarm(0, 7 * 60 + 30, "morning");
    SetAlarm(1, 6 * 60 + 5, "early");
    SetAlarm(2, 6 * 60 + 10, "now");
    for (const TimeValue days : {1, 3}) {
        SCOPED_TRACE(days);
        state = {};
        log.clear();
        CheckAt(Local(6, 0, 0));
        // Back a day and ten minutes later, at 06:10:05: only the last 24 hours count, so 06:05 of
        // the first day is too old, and 07:30 comes once.
        CheckAt(Local(6, 10, 5) + days * 86400);
        EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("morning"), "wave tada.wav",
                                AlarmMessage("early"), "wave tada.wav", AlarmMessage("now")}));
    }
}

// Minutes already examined stay examined when the clock goes back by less than a day, whether they
// are ticked through again second by second or jumped over as a gap.
TEST_F(CheckEventsTest, AClockSetBackRingsNothingTwice) {
    settings.AlarmSound.SoundType = 1;
    SetAlarm(0, 7 * 60 + 30, "once");
    SetAlarm(1, 7 * 60 + 35, "after");
    settings.ChimeEnable = true;
    settings.ChimeInterval = 2;
    CheckAt(Local(7, 30, 0));
    // Set back five minutes, ticking on through 07:30 again, then forward over it.
    for (TimeValue t = Local(7, 25, 0); t <= Local(7, 31, 0); ++t) {
        CheckAt(t);
    }
    CheckAt(Local(7, 20, 0));
    // This gap runs from 07:20 to 07:34:30 and spans 07:30, which has rung before and must stay
    // quiet.
    CheckAt(Local(7, 34, 30));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("once")}));
    CheckAt(Local(7, 35, 0)); // a minute not examined before rings as usual
    CheckAt(Local(7, 45, 0));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("once"), "wave tada.wav", AlarmMessage("after"),
                            "wave chime.wav"}));

    // Set back by more than a day the clock is on another date: its minutes are new.
    log.clear();
    CheckAt(Local(7, 29, 59) - 2 * 86400);
    CheckAt(Local(7, 30, 0) - 2 * 86400);
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("once")}));
}

// A fresh state has no earlier check to measure a gap from, so 07:30 is not made up at 07:31.
// PassOverEvents moves the examined time to 07:45 without ringing, so the next check is a
// one-second step and the alarm of 07:40 is dropped.
TEST_F(CheckEventsTest, NothingMissedBeforeTheFirstCheckOrWhilePassedOver) {
    SetAlarm(0, 7 * 60 + 30, "起床");
    CheckAt(Local(7, 31, 0)); // the program started after the alarm
    clock.Set(Local(7, 45, 0));
    PassOverEvents(state, clock); // shown again after being hidden since 07:31
    SetAlarm(1, 7 * 60 + 40, "hidden");
    CheckAt(Local(7, 45, 1));
    EXPECT_TRUE(log.empty());
}

// The countdown ends at 07:25 and takes the whole call at 07:40. That call must leave the gap
// unexamined, because the alarm of 07:30 rings one second later, on a step that would be no gap by
// itself.
TEST_F(CheckEventsTest, ACountdownAfterAGapComesFirstThenTheMissedAlarm) {
    settings.AlarmSound.SoundType = 1;
    settings.TimerSound.SoundType = 1;
    SetAlarm(0, 7 * 60 + 30, "起床");
    CheckAt(Local(7, 20, 0));
    StartCountdown(state, 5, clock);
    CheckAt(Local(7, 40, 0));
    CheckAt(Local(7, 40, 1));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", TimerMessage(), "wave tada.wav", AlarmMessage("起床")}));
}

// Four things are due at 07:30: two alarms, the half-hour chime and the hourly chime set to minute
// 30. Only the lower alarm may be heard.
TEST_F(CheckEventsTest, LowerAlarmWinsAndSilencesTheChime) {
    SetAlarm(2, 7 * 60 + 30, "二番");
    SetAlarm(5, 7 * 60 + 30, "五番");
    settings.ChimeEnable = true;
    settings.ChimeInterval = 1;
    settings.ChimeHourly = true;
    settings.ChimeTime = 30;
    CheckAt(Local(7, 30, 0));
    EXPECT_EQ(log, Join({kMelody, {AlarmMessage("二番")}}));
}

TEST_F(CheckEventsTest, DisabledAlarmIsSkippedForALaterOne) {
    SetAlarm(0, 7 * 60, "off");
    settings.Alarms[0].Enabled = false;
    SetAlarm(1, 7 * 60, "on");
    settings.AlarmSound.SoundType = 1;
    CheckAt(Local(7, 0, 0));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("on")}));
}

// Every minute of a day checked at second :00; the minutes at which alarm 3 fired.
TEST_F(CheckEventsTest, AlarmTimesOutsideTheDayNeverFire) {
    settings.AlarmSound.SoundType = 1;
    struct Case {
        std::int16_t minutes;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {0, {"00:00"}}, {495, {"08:15"}}, {1439, {"23:59"}}, {1440, {}},
        {1500, {}},     {-1, {}},         {-60, {}},         {32767, {}},
    };
    for (const Case& c : cases) {
        state = {};
        log.clear();
        SetAlarm(3, c.minutes, "");
        std::vector<std::string> fired;
        for (int minute = 0; minute < 1440; ++minute) {
            const std::size_t before = log.size();
            CheckAt(Local(minute / 60, minute % 60, 0));
            if (log.size() != before) {
                char text[8];
                std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
                fired.emplace_back(text);
            }
        }
        EXPECT_EQ(fired, c.fired) << "Minutes " << c.minutes;
    }
}

// Local() still speaks in Tokyo time here. Its 16:00 is 07:00 UTC, which is when the alarm is due
// in London; Tokyo's own 07:00 must pass in silence.
TEST_F(CheckEventsTest, MinuteChecksUseTheShownCity) {
    settings.CityTable[1].CityName = "London";
    settings.CityTable[1].GmtOffset = 0;
    settings.CurrentCity = 1;
    settings.AlarmSound.SoundType = 1;
    SetAlarm(0, 7 * 60, "London");
    CheckAt(Local(7, 0, 0)); // 22:00 in London
    CheckAt(Local(16, 0, 0));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("London")}));
}

struct ChimeCase {
    bool enable;
    // As the cases show, 0 sounds on the hour and 1 on the hour and half hour. 2 sounds at the
    // quarters, and so do the out-of-range values 5 and -1.
    std::int16_t interval;
    bool hourly;
    // The minute for the hourly chime, which works even with enable off. 60 and -1 match no minute
    // and so never sound.
    std::int16_t chimeTime;
    std::vector<int> sounding; // minutes of one hour at which the chime sounds
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the failing parameter,
// so it must stay in the same namespace as ChimeCase.
void PrintTo(const ChimeCase& c, std::ostream* os) {
    *os << "ChimeEnable " << c.enable << " ChimeInterval " << c.interval << " ChimeHourly " << c.hourly
        << " ChimeTime " << c.chimeTime;
}

class ChimeTest : public CheckEventsTest, public ::testing::WithParamInterface<ChimeCase> {};

// Each minute gets two checks in second :00 and one at :30. Any minute that logs something must
// have logged exactly one wave entry, so a repeated chime or a message box fails here.
TEST_P(ChimeTest, SoundsAtItsMinutesOnlyWithoutMessage) {
    const ChimeCase& c = GetParam();
    settings.ChimeEnable = c.enable;
    settings.ChimeInterval = c.interval;
    settings.ChimeHourly = c.hourly;
    settings.ChimeTime = c.chimeTime;
    std::vector<int> sounding;
    for (int minute = 0; minute < 60; ++minute) {
        const std::size_t before = log.size();
        CheckAt(Local(9, minute, 0));
        CheckAt(Local(9, minute, 0));
        CheckAt(Local(9, minute, 30));
        if (log.size() != before) {
            EXPECT_EQ(CallLog(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()),
                      (CallLog{"wave chime.wav"}));
            sounding.push_back(minute);
        }
    }
    EXPECT_EQ(sounding, c.sounding);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ChimeTest,
    ::testing::Values(ChimeCase{true, 0, false, 0, {0}}, ChimeCase{true, 1, false, 0, {0, 30}},
                      ChimeCase{true, 2, false, 0, {0, 15, 30, 45}},
                      ChimeCase{true, 5, false, 0, {0, 15, 30, 45}},
                      ChimeCase{true, -1, false, 0, {0, 15, 30, 45}},
                      // both kinds due at minute 0 sound once
                      ChimeCase{true, 0, true, 0, {0}}, ChimeCase{true, 0, true, 10, {0, 10}},
                      ChimeCase{false, 0, true, 59, {59}}, ChimeCase{false, 0, true, 60, {}},
                      ChimeCase{false, 0, true, -1, {}}, ChimeCase{false, 2, false, 0, {}}));

// Zero minutes returns the deadline already stored, which is 0 for a new timer. After the clock
// moves on 100 seconds the stored value is still the old now + 180. The largest 16-bit count,
// 65535 minutes, must give its full 3932100 seconds.
TEST_F(CheckEventsTest, TimerDeadlineSetsOnlyForNonZeroMinutes) {
    CountdownTimer countdown;
    EXPECT_EQ(TimerDeadline(countdown, 0, clock), 0);
    EXPECT_EQ(TimerDeadline(countdown, 3, clock), clock.Now() + 180);
    clock.Advance(100);
    EXPECT_EQ(TimerDeadline(countdown, 0, clock), clock.Now() - 100 + 180);
    EXPECT_EQ(TimerDeadline(countdown, 65535, clock), clock.Now() + 65535 * 60);
}

// Started at 07:00:10, the deadline is 07:01:10. The countdown still runs in that second, with the
// caption at 00:00, and ends only once the clock is past it, at 07:01:11.
TEST_F(CheckEventsTest, OneMinuteCountdownFiresAtTheFirstCheckAfterSixtySeconds) {
    const TimeValue start = Local(7, 0, 10);
    clock.Set(start);
    StartCountdown(state, 1, clock);
    ClockTextBuffer caption;
    for (TimeValue t = start; t <= start + 60; ++t) {
        CheckAt(t);
        ASSERT_TRUE(state.Countdown.Running) << t - start;
    }
    ComposeTimerCaption(state.Countdown.Deadline, clock, caption);
    EXPECT_NE(caption.Text().find("00:00"), std::string::npos) << caption.Text();
    EXPECT_TRUE(log.empty());

    CheckAt(start + 61);
    EXPECT_EQ(log, Join({kMelody, {TimerMessage()}}));
    EXPECT_FALSE(state.Countdown.Running);
    CheckAt(start + 62);
    EXPECT_EQ(log.size(), kMelody.size() + 1);
}

// The deadline of 07:02:00 passes unseen between the checks. The countdown compares against an
// instant and needs no particular second, so it fires once at whichever check comes next.
TEST_F(CheckEventsTest, CountdownSurvivesSkippedTicksAndHiddenWindow) {
    clock.Set(Local(7, 0, 0));
    StartCountdown(state, 2, clock);
    CheckAt(Local(7, 0, 59));
    CheckAt(Local(7, 5, 1)); // the first check after the window shows again
    EXPECT_EQ(log, Join({kMelody, {TimerMessage()}}));
}

// The check falls in the same second as the start and still fires. A deadline equal to the current
// second would not have passed yet, so a start with zero minutes must leave one that is already in
// the past.
TEST_F(CheckEventsTest, ZeroMinuteCountdownEndsAtTheFirstCheck) {
    clock.Set(Local(7, 0, 10));
    StartCountdown(state, 0, clock);
    EXPECT_TRUE(state.Countdown.Running);
    CheckAt(Local(7, 0, 10));
    EXPECT_EQ(log, Join({kMelody, {TimerMessage()}}));
    EXPECT_FALSE(state.Countdown.Running);
}

TEST_F(CheckEventsTest, CountdownCallSkipsTheMinuteChecksUntilTheNextCall) {
    SetAlarm(0, 7 * 60 + 1, "alarm");
    settings.TimerSound.SoundType = 1;
    settings.AlarmSound.SoundType = 1;
    clock.Set(Local(7, 0, 0));
    StartCountdown(state, 1, clock);
    // A one-minute countdown from 07:00:00 would end at 07:01:01, after the alarm's second zero.
    // Moving the deadline one second back makes both due at 07:01:00, and the countdown must go
    // first without using up the alarm's minute.
    state.Countdown.Deadline = Local(7, 0, 59);
    CheckAt(Local(7, 1, 0));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", TimerMessage()}));
    CheckAt(Local(7, 1, 0)); // the next repaint in the same second
    EXPECT_EQ(log, (CallLog{"wave tada.wav", TimerMessage(), "wave tada.wav", AlarmMessage("alarm")}));
}

// A countdown that is running but not yet due must not hold back the minute checks; this one ends
// only at 08:30.
TEST_F(CheckEventsTest, AlarmsAndChimeFireWhileTheCountdownRuns) {
    SetAlarm(0, 7 * 60 + 30, "alarm");
    settings.AlarmSound.SoundType = 1;
    settings.ChimeEnable = true;
    clock.Set(Local(7, 0, 0));
    StartCountdown(state, 90, clock);
    CheckAt(Local(7, 30, 0));
    CheckAt(Local(8, 0, 0));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("alarm"), "wave chime.wav"}));
    EXPECT_TRUE(state.Countdown.Running);
}

// Checks made while the box is open ring nothing but still move the examined time on. The alarm of
// 07:01 therefore passes for good and is not made up at 07:02:01, while the chime at 07:15 sounds
// again as usual.
TEST_F(CheckEventsTest, NothingElseFiresWhileAMessageIsOpen) {
    SetAlarm(0, 7 * 60, "first");
    SetAlarm(1, 7 * 60 + 1, "second");
    settings.AlarmSound.SoundType = 1;
    settings.ChimeEnable = true;
    settings.ChimeInterval = 2;
    bool busyInside = false;
    messages.WhileOpen = [&] {
        messages.WhileOpen = nullptr;
        busyInside = state.EventCheckBusy;
        // The user reads the message for two minutes; the clock keeps repainting.
        for (int second = 1; second <= 120; ++second) {
            CheckAt(Local(7, 0, 0) + second);
        }
    };
    CheckAt(Local(7, 0, 0));
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(state.EventCheckBusy);
    CheckAt(Local(7, 2, 1));
    CheckAt(Local(7, 15, 0));
    EXPECT_EQ(log, (CallLog{"wave tada.wav", AlarmMessage("first"), "wave chime.wav"}));
}

// Running is cleared only after the box closes, so the check at 07:01:30 finds an overdue
// countdown that still runs. The busy flag is what keeps it from opening a second message.
TEST_F(CheckEventsTest, CountdownShowsUntilItsMessageIsClosed) {
    settings.TimerSound.SoundType = 1;
    clock.Set(Local(7, 0, 0));
    StartCountdown(state, 1, clock);
    bool runningInside = false;
    messages.WhileOpen = [&] {
        CheckAt(Local(7, 1, 30));
        runningInside = state.Countdown.Running;
    };
    CheckAt(Local(7, 1, 1));
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(state.Countdown.Running);
    EXPECT_EQ(log, (CallLog{"wave tada.wav", TimerMessage()}));
}

// Ending the old countdown must not stop the one started from inside its message. The new deadline
// is 07:01:20 plus five minutes, 07:06:20, and it fires one second after that.
TEST_F(CheckEventsTest, CountdownStartedAgainWhileItsMessageIsOpenKeepsRunning) {
    settings.TimerSound.SoundType = 1;
    clock.Set(Local(7, 0, 0));
    StartCountdown(state, 1, clock);
    messages.WhileOpen = [&] {
        messages.WhileOpen = nullptr;
        clock.Set(Local(7, 1, 20));
        StartCountdown(state, 5, clock);
    };
    CheckAt(Local(7, 1, 1));
    EXPECT_TRUE(state.Countdown.Running);
    EXPECT_EQ(state.Countdown.Deadline, Local(7, 6, 20));
    CheckAt(Local(7, 6, 21));
    EXPECT_FALSE(state.Countdown.Running);
    EXPECT_EQ(log, (CallLog{"wave tada.wav", TimerMessage(), "wave tada.wav", TimerMessage()}));
}

// 48 hours checked every second, with all ten alarms and both chimes set, in a city whose daylight
// saving starts (the local hour 02:00:01-03:00:00 is skipped) or ends (the hour 02 comes twice).
class DaylightSavingDaysTest : public CheckEventsTest {
protected:
    // Runs after the base constructor and replaces Tokyo, so Local() does not fit this city and
    // the tests pass UTC instants instead. Alarms 7 and 9 share 12:00; the lower number wins,
    // which is why A9 is missing from the expected counts.
    DaylightSavingDaysTest() {
        CityRecord& city = settings.CityTable[0];
        city.CityName = "New York";
        city.GmtOffset = -300;
        city.DaylightSaving = 1;
        city.StartMonth = 3; // second Sunday of March
        city.StartWeek = 1;
        city.EndMonth = 11; // first Sunday of November
        city.EndWeek = 0;
        const std::int16_t times[kAlarmCount] = {0, 30, 120, 150, 180, 195, 430, 720, 1439, 720};
        for (std::size_t i = 0; i < kAlarmCount; ++i) {
            SetAlarm(i, times[i], "A" + std::to_string(i));
        }
        settings.AlarmSound.SoundType = 1;
        settings.ChimeHourly = true;
        settings.ChimeTime = 10;
        settings.ChimeEnable = true;
        settings.ChimeInterval = 1;
    }

    struct Counts {
        std::map<std::string, int> alarms; // by comment
        int chimes = 0;
    };

    Counts Simulate(TimeValue utcStart) {
        // Re-enters at the same instant, so an alarm or chime that could fire twice within its
        // second would show up in the counts.
        messages.WhileOpen = [&] { CheckAt(clock.Now()); }; // a repaint while the box is up
        for (TimeValue t = utcStart; t < utcStart + 48 * 3600; ++t) {
            CheckAt(t);
        }
        Counts counts;
        const std::string prefix = "message " + AlarmMessageCaption() + "|";
        for (const std::string& entry : log) {
            if (entry == "wave chime.wav") {
                ++counts.chimes;
            } else if (entry.rfind(prefix, 0) == 0) {
                ++counts.alarms[entry.substr(prefix.size())];
            }
        }
        return counts;
    }
};

// The local clock goes from 02:00:00 to 03:00:01 in one real second. That is not a gap, so 02:30
// and 03:00 are simply missed that day: A3 and A4 ring once, while A2 at 02:00:00 still rings on
// both days.
TEST_F(DaylightSavingDaysTest, AcrossTheStart) {
    // 2024-03-09 00:00 EST to 2024-03-11 01:00 EDT.
    const Counts counts = Simulate(ClockFromDate(2024, 3, 9, 5, 0, 0));
    const std::map<std::string, int> alarms = {{"A0", 3}, {"A1", 3}, {"A2", 2}, {"A3", 1}, {"A4", 1},
                                               {"A5", 2}, {"A6", 2}, {"A7", 2}, {"A8", 2}};
    EXPECT_EQ(counts.alarms, alarms);
    // Minute 10 of 48 hours less 02:10 and the two 07:10 alarms; minutes 0 and 30 less the alarms'
    // and the skipped 02:30 and 03:00.
    EXPECT_EQ(counts.chimes, 46 + 84);
}

// The repeated hour 02 is new time and not a clock set back, so A2 and A3 ring in both passes and
// reach three. The run stops at 23:00 on the second day, before A8's 23:59.
TEST_F(DaylightSavingDaysTest, AcrossTheEnd) {
    // 2024-11-02 00:00 EDT to 2024-11-03 23:00 EST.
    const Counts counts = Simulate(ClockFromDate(2024, 11, 2, 4, 0, 0));
    const std::map<std::string, int> alarms = {{"A0", 2}, {"A1", 2}, {"A2", 3}, {"A3", 3}, {"A4", 2},
                                               {"A5", 2}, {"A6", 2}, {"A7", 2}, {"A8", 1}};
    EXPECT_EQ(counts.alarms, alarms);
    // Minute 10 comes 48 times less the two 07:10 alarms. Minutes 0 and 30 come 96 times, less the
    // 14 rings of A0 to A4 and A7.
    EXPECT_EQ(counts.chimes, 46 + 82);
}

} // namespace
} // namespace kirandel
