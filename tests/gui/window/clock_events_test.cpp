// The clock window with its alarms, chime and countdown plugged in: a fake clock, recorded sound and
// messages, and the program's own message box answered from a queue.
#include "window/clock_events.h"

#include "clock_window_fixture.h"
#include "cp932/cp932.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_answers.h"
#include "platform/dialogs/message_box.h"
#include "platform/sound/sound_output.h"
#include "resources/menu.h"
#include "tests/support/recording_sound.h"
#include "window/clock_window.h"
#include "window/commands.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kirandel {
namespace {

using testing::CallLog;
using testing::RecordingMessageBox;
using testing::RecordingSoundDevice;

// A wall-clock instant on 10 March 2026 in Tokyo.
TimeValue Tokyo(int hour, int minute, int second) {
    return testing::Tokyo(2026, 3, 10, hour, minute, second);
}

// The default melody "o5t24CCCCC" as the device is driven for it.
const CallLog kDefaultMelody = {"open",       "note 61/24", "note 61/24", "note 61/24", "note 61/24",
                                "note 61/24", "start",      "wait",       "stop",       "close"};

// Works on its own copy of the log, so kDefaultMelody stays as it is for the other tests.
CallLog Then(CallLog log, const std::string& last) {
    log.push_back(last);
    return log;
}

// Sound and message box write into the same log, so one comparison checks both what happened and
// in which order. Tests write the settings first, then call Start, then move the clock with
// TickAt.
class ClockEventsTest : public testing::ClockWindowFixture {
protected:
    void SetUp() override {
        ClockWindowFixture::SetUp();
        // Two seconds before the alarms used below: they are set to minute 450 of the day, 7 * 60
        // + 30, which is 7:30.
        clock_.Set(Tokyo(7, 29, 58));
    }

    // Settings after the first start, in Tokyo, with the lines given for sections ENV and ALARM.
    void WriteSettings(const std::string& env, const std::string& alarm) {
        // `env` may open a section of its own after its ENV lines, as the tests with [Form] do.
        // Both arguments need a newline at the end of each line, because the next heading follows
        // directly.
        WriteFile("[ENV]\nTimeZone=540\n" + env + "[LOCAL]\nCITY0=Tokyo,540\n[ALARM]\n" + alarm);
    }

    // The window with recorded sound and messages, or with `messages` when given.
    ClockWindow& Start(std::unique_ptr<EventMessageBox> messages = nullptr,
                       std::unique_ptr<SoundDevice> sound = nullptr) {
        if (!messages) {
            auto recording = std::make_unique<RecordingMessageBox>(log_);
            // The pointer is taken before the move, as ClockEvents owns the box from then on.
            box_ = recording.get();
            messages = std::move(recording);
        }
        if (!sound) {
            sound = std::make_unique<RecordingSoundDevice>(log_);
        }
        MakeWindow(std::make_unique<ClockEvents>(clock_, std::move(sound), std::move(messages)));
        return ShowWindow();
    }

    CallLog log_;
    // Set only when Start makes the recording box itself; null when the test passes its own.
    RecordingMessageBox* box_ = nullptr;
};

TEST_F(ClockEventsTest, AlarmPlaysItsMelodyThenShowsItsCommentOnceInItsMinute) {
    // The settings file holds CP932 bytes and the log is compared in the same bytes, so the
    // comment is converted once for both.
    const std::string comment = Cp932FromUtf8("起きる時間です");
    WriteSettings("", "ALARM0=1,450," + comment + "\n");
    Start();
    TickAt(Tokyo(7, 29, 59));
    EXPECT_TRUE(log_.empty());

    TickAt(Tokyo(7, 30, 0));
    EXPECT_EQ(log_, Then(kDefaultMelody, "message " + AlarmMessageCaption() + "|" + comment));

    // Another paint in the same second and the seconds after it fire nothing more.
    log_.clear();
    // Paints again without moving the clock, so a check tied to painting alone would ring twice
    // here.
    window_->Invalidate();
    Settle();
    TickAt(Tokyo(7, 30, 1));
    TickAt(Tokyo(7, 31, 0));
    EXPECT_TRUE(log_.empty());
}

// The sound module's stand-in: a melody plays until the test ends it.
class HeldMelodyBackend final : public platform::SoundBackend {
public:
    explicit HeldMelodyBackend(CallLog& log) : log_(log) {}

    void PlayTones(std::vector<platform::Tone> tones, std::function<void()> started,
                   std::function<void()> done) override {
        log_.push_back("tones " + std::to_string(tones.size()));
        // Reports the start at once, then keeps `done`: whoever waits for the melody stays waiting
        // until End.
        started();
        done_ = std::move(done);
    }
    void StopTones() override { log_.push_back("stop tones"); }
    void PlayWave(std::filesystem::path, std::filesystem::path) override {}
    bool Close() override { return true; }

    bool Playing() const { return static_cast<bool>(done_); }
    // Empties done_ before calling it, so Playing is already false while the callback runs. Call
    // it only while Playing is true, since an empty std::function throws.
    void End() { std::exchange(done_, nullptr)(); }

private:
    CallLog& log_;
    std::function<void()> done_;
};

TEST_F(ClockEventsTest, ClockTicksAndPaintsWhileAMelodyPlaysAndItsMessageFollowsTheMelody) {
    WriteSettings("[Form]\nShowSecond=YES\n", "ALARM0=1,450,wake\n");
    // Filled in by the factory below when SoundOutput asks for a backend; the timer therefore
    // checks for null first.
    HeldMelodyBackend* backend = nullptr;
    Start(nullptr,
          std::make_unique<platform::SoundOutput>(dir_.path().toStdString(), dir_.path().toStdString(), [&] {
              auto made = std::make_unique<HeldMelodyBackend>(log_);
              backend = made.get();
              return made;
          }));
    TickAt(Tokyo(7, 29, 59));
    const std::string before = Text();

    // Once the melody plays: two more seconds tick and paint, and their checks fire nothing; then it ends.
    std::vector<std::string> shownWhilePlaying;
    CallLog logWhilePlaying;
    QTimer whilePlaying;
    // Runs inside the wait for the melody, while the outer TickAt for 7:30:00 has not returned. If
    // that wait ran no event loop, this would not fire in time and the melody would have nobody to
    // end it.
    QObject::connect(&whilePlaying, &QTimer::timeout, [&] {
        if (backend == nullptr || !backend->Playing()) {
            return;
        }
        // Stopped before the nested ticks, or a zero timer could fire again in any event loop they
        // run and enter this code a second time.
        whilePlaying.stop();
        for (int second = 1; second <= 2; ++second) {
            TickAt(Tokyo(7, 30, second));
            shownWhilePlaying.push_back(Text());
        }
        // Copied before End, so that it holds only what was logged during the melody.
        logWhilePlaying = log_;
        backend->End();
    });
    whilePlaying.start(0);
    TickAt(Tokyo(7, 30, 0));

    ASSERT_EQ(shownWhilePlaying.size(), 2u) << "the melody's wait ran no timer";
    EXPECT_NE(shownWhilePlaying[0], before);
    EXPECT_NE(shownWhilePlaying[1], shownWhilePlaying[0]);
    // The five notes arrive in a single call, and neither a second melody nor the message has come
    // yet.
    EXPECT_EQ(logWhilePlaying, CallLog{"tones 5"});
    EXPECT_EQ(log_, (CallLog{"tones 5", "stop tones", "message " + AlarmMessageCaption() + "|wake"}));
}

// Test in the sound dialog plays the melody as an event does: the clock ticks and paints meanwhile,
// and the dialog answers again once the melody has ended.
TEST_F(ClockEventsTest, ClockTicksWhileTheSoundDialogsTestPlaysAMelody) {
    WriteSettings("[Form]\nShowSecond=YES\n", "");
    HeldMelodyBackend* backend = nullptr;
    ClockWindow& window = Start(nullptr, std::make_unique<platform::SoundOutput>(
                                             dir_.path().toStdString(), dir_.path().toStdString(), [&] {
                                                 auto made = std::make_unique<HeldMelodyBackend>(log_);
                                                 backend = made.get();
                                                 return made;
                                             }));
    TickAt(Tokyo(7, 29, 50));
    const std::string before = Text();

    std::vector<std::string> shownWhilePlaying;
    QTimer whilePlaying;
    QObject::connect(&whilePlaying, &QTimer::timeout, [&] {
        if (backend == nullptr || !backend->Playing()) {
            return;
        }
        whilePlaying.stop();
        for (int second = 51; second <= 52; ++second) {
            TickAt(Tokyo(7, 29, second));
            shownWhilePlaying.push_back(Text());
        }
        backend->End();
    });
    platform::ModalAnswers answers;
    // Alt+S opens the sound dialog from within this answer, so the next answer runs nested in the
    // first key click; Escape then closes the timer dialog.
    answers.AnswerDialog([](platform::Dialog& timer) {
        QTest::keyClick(&timer, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(&timer, Qt::Key_Escape);
    });
    answers.AnswerDialog([&](platform::Dialog& sound) {
        // Started just before Test is pressed, because that key click returns only after the timer
        // has ended the melody.
        whilePlaying.start(0);
        QTest::keyClick(&sound, Qt::Key_T, Qt::AltModifier);
        EXPECT_FALSE(backend != nullptr && backend->Playing()) << "Test returned before the melody ended";
        QTest::keyClick(&sound, Qt::Key_Escape);
    });
    window.Command(resources::kCommandTimer);

    ASSERT_EQ(shownWhilePlaying.size(), 2u) << "the melody's wait ran no timer";
    EXPECT_NE(shownWhilePlaying[0], before);
    EXPECT_NE(shownWhilePlaying[1], shownWhilePlaying[0]);
    // No message follows, unlike an alarm: the log ends with the melody.
    EXPECT_EQ(log_, (CallLog{"tones 5", "stop tones"}));
    EXPECT_TRUE(answers.Problems().empty());
    EXPECT_EQ(answers.Pending(), 0u);
}

TEST_F(ClockEventsTest, CountdownShowsItsCaptionUntilItsMessageIsClosed) {
    WriteSettings("", "");
    Start();
    const TimeValue start = clock_.Now();
    events_->StartCountdown(1);
    TickAt(start);
    EXPECT_EQ(Text(), "TIMER [01:00]");
    // The full minute has passed, yet nothing fires at zero; melody and message come with the tick
    // at 61 seconds.
    TickAt(start + 60);
    EXPECT_EQ(Text(), "TIMER [00:00]");
    EXPECT_TRUE(log_.empty());

    // The clock ticks on inside the message; those ticks check nothing and keep the caption.
    std::vector<std::string> shownWhileOpen;
    // Called while the recorded message counts as open, which makes these ticks nest inside the
    // one at 61 seconds.
    box_->WhileOpen = [&] {
        for (int second = 62; second <= 64; ++second) {
            TickAt(start + second);
            shownWhileOpen.push_back(Text());
        }
    };
    TickAt(start + 61);
    EXPECT_EQ(log_,
              Then(kDefaultMelody, "message " + TimerMessageCaption() + "|" + Cp932FromUtf8("時間です.")));
    EXPECT_EQ(shownWhileOpen, std::vector<std::string>(3, "TIMER [00:00]"));
    EXPECT_FALSE(events_->State().Countdown.Running);

    // One second after the last tick inside the message, so the clock keeps moving forward.
    TickAt(start + 65);
    EXPECT_EQ(Text().find("TIMER"), std::string::npos) << Text();
}

TEST_F(ClockEventsTest, StoppedCountdownGivesTheClockTextBack) {
    WriteSettings("", "");
    Start();
    events_->StartCountdown(5);
    // One second off five minutes: 300 - 1 = 299 seconds, shown as 04:59.
    TickAt(clock_.Now() + 1);
    EXPECT_EQ(Text(), "TIMER [04:59]");
    events_->StopCountdown();
    // 401 seconds after the start, well past the 300 of the countdown, so an empty log shows that
    // stopping it also cancelled its melody and message.
    TickAt(clock_.Now() + 400);
    EXPECT_EQ(Text().find("TIMER"), std::string::npos) << Text();
    EXPECT_TRUE(log_.empty());
}

TEST_F(ClockEventsTest, HiddenClockLosesTheAlarmMinute) {
    WriteSettings("ScreenSaverCheck=YES\n", "ALARM0=1,450,wake\n");
    Start();
    desktop_.sessionSaver = true;
    TickAt(Tokyo(7, 30, 0));
    // Confirms that the clock was hidden at the alarm's second; without that the empty log would
    // prove nothing.
    ASSERT_TRUE(window_->ClockHidden());
    desktop_.sessionSaver = false;
    // Still within the alarm's minute, but the clock coming back does not make up for it.
    TickAt(Tokyo(7, 30, 1));
    ASSERT_FALSE(window_->ClockHidden());
    EXPECT_TRUE(log_.empty());
}

TEST_F(ClockEventsTest, HiddenForMinutesLosesTheAlarmButAStoppedClockRingsItLate) {
    WriteSettings("ScreenSaverCheck=YES\n", "ALARM0=1,450,wake\n");
    Start();
    TickAt(Tokyo(7, 29, 50));
    desktop_.sessionSaver = true;
    // Steps of 30 seconds touch every minute from 7:29 to 7:39, the last tick at 7:39:51. The
    // hidden clock thus keeps ticking, which sets this apart from the stopped one below.
    for (TimeValue t = Tokyo(7, 29, 51); t < Tokyo(7, 40, 0); t += 30) {
        TickAt(t);
    }
    ASSERT_TRUE(window_->ClockHidden());
    desktop_.sessionSaver = false;
    TickAt(Tokyo(7, 40, 30));
    ASSERT_FALSE(window_->ClockHidden());
    EXPECT_TRUE(log_.empty());

    // No tick at all from 07:40:31 to a day later (the program was stopped): the alarm rings late.
    TickAt(Tokyo(7, 40, 31));
    // Lands at 7:40:31 the next day, over ten minutes past 7:30, and still rings because no tick
    // fell in between.
    TickAt(Tokyo(7, 40, 31) + 86400);
    EXPECT_EQ(log_, Then(kDefaultMelody, "message " + AlarmMessageCaption() + "|wake"));
}

TEST_F(ClockEventsTest, ProgramMessageBoxHasNoOwnerAnOkButtonAndTheExclamationIcon) {
    WriteSettings("", "ALARM3=1,450," + Cp932FromUtf8("起きる") + "\n");
    platform::ModalAnswers answers;
    // Queued before the tick, since the real message box is modal and would hold TickAt until it
    // is answered.
    answers.AnswerMessageBox(platform::IDOK);
    Start(std::make_unique<DesktopEventMessageBox>());
    TickAt(Tokyo(7, 30, 0));

    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    const platform::MessageBoxShown& shown = answers.MessageBoxes()[0];
    EXPECT_EQ(shown.owner, nullptr);
    EXPECT_EQ(shown.caption, AlarmMessageCaption());
    EXPECT_EQ(shown.text, Cp932FromUtf8("起きる"));
    // The caller passes CP932 bytes, while the box on the screen must show them decoded to
    // Unicode.
    EXPECT_EQ(shown.shownText, QString::fromUtf8("起きる"));
    EXPECT_EQ(shown.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(shown.icon, static_cast<int>(QMessageBox::Warning));
    EXPECT_EQ(shown.buttons, QStringList{"OK"});
    EXPECT_TRUE(answers.Problems().empty());
    // Only the melody is logged: the program's own box does not write to the log, but the sound is
    // still the recorded one.
    EXPECT_EQ(log_, kDefaultMelody);
}

} // namespace
} // namespace kirandel
