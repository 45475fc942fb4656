// The alarm, chime and timer dialogs on the offscreen platform: what they show from the settings,
// what OK stores, the enabling, the timer's arrows, start and stop, the sound dialog each opens, and
// each dialog worked with the keyboard alone.
#include "tests/gui/dialog_harness.h"
#include "tests/gui/dialog_test_support.h"

#include "dialogs/alarm_dialog.h"
#include "dialogs/chime_dialog.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/sound_dialog.h"
#include "dialogs/timer_dialog.h"
#include "platform/dialogs/dialog_procedure.h"
#include "resources/dialog_templates.h"
#include "settings/settings_format.h"
#include "tests/gui/settle_events.h"
#include "tests/support/sjis.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kirandel::testing {
namespace {

namespace p = platform;

// Works the three event dialogs in two ways. EventDialogTest opens one through DialogHarness,
// which hands control back while the dialog is up, so a test can fill fields, send commands and
// then read Result(). RunAlarmDialog, RunChimeDialog and RunTimerDialog instead block until the
// dialog ends, so handlers playing the user are queued with answers.AnswerDialog beforehand, in
// the order the dialogs open. Either way the dialog works on a TestDialogContext, whose settings
// show what was stored and whose fake countdown records starts and stops.
void Type(p::Dialog& dialog, const char* utf8) {
    TypeText(dialog.focusWidget(), QString::fromUtf8(utf8));
}

// A dialog of the three on the test's context, driven by the harness.
template <typename State>
class EventDialogTest : public DialogTest {
protected:
    // Each call replaces the harness of the one before, so a dialog reference from an earlier Open
    // must not be used afterwards. The state is not replaced: all openings in one test share
    // `state_`.
    p::Dialog& Open(const p::DialogTemplate& dialogTemplate, p::StateProc<State> proc) {
        harness_ = std::make_unique<DialogHarness<State>>(dialogTemplate, state_, proc);
        harness_->Open();
        return harness_->Dialog();
    }
    // Needs an Open first; until then the pointer is null. Text() has the same precondition.
    DialogHarness<State>& Harness() { return *harness_; }
    std::string Text(int id) { return harness_->Dialog().GetItemText(id, 255); }

    // The order of these members matters. `settings_` and `dialogContext_` are taken from
    // `context_`, and `state_` is built on `dialogContext_`. The harness comes last so that it is
    // destroyed first, while the state it was given still exists.
    TestDialogContext context_;
    // A reference into the context, so assigning here before Open changes what the dialog shows.
    ClockSettings& settings_ = context_.settings;
    DialogContext dialogContext_ = context_.Context();
    State state_{dialogContext_};
    std::unique_ptr<DialogHarness<State>> harness_;
};

// --- AlarmDialog -------------------------------------------------------------------------------------

using AlarmDialogTest = EventDialogTest<AlarmDialogState>;

TEST_F(AlarmDialogTest, RowsShowEachAlarmAndOkStoresTheTimesAsTyped) {
    // Alarms count from 0 and rows from 1, so Alarms[0] is row 1 and Alarms[9] is row 10. The
    // minutes are chosen for their display: 450 is 7 * 60 + 30, shown 07:30; -60 loses its sign,
    // shown 01:00; 1500 passes the end of the day, shown 25:00.
    settings_.Alarms[0] = {true, 450, Sjis("起床")};
    settings_.Alarms[1] = {false, -60, "negative"};
    settings_.Alarms[2] = {true, 1500, ""};
    settings_.Alarms[9] = {true, 0, "last"};
    p::Dialog& dialog = Open(resources::AlarmDialog, AlarmDialogProc);
    struct Shown {
        // Counts from 1 and is added to the base id of each column of controls.
        int row;
        bool enabled;
        const char* time;
        const char* comment;
    };
    const Shown shown[] = {
        {1, true, "07:30", "起床"}, {2, false, "01:00", "negative"}, {3, true, "25:00", ""},
        {4, false, "12:00", ""},    {10, true, "00:00", "last"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kAlarmEnableBox + s.row), s.enabled);
        EXPECT_EQ(Text(kAlarmTimeField + s.row), s.time);
        EXPECT_EQ(Utf8(Text(kAlarmCommentField + s.row)), s.comment);
    }

    // Typed times are read as hours and minutes and never checked.
    struct Typed {
        int row;
        const char* text;
        std::int16_t minutes;
    };
    // Hours times 60 plus minutes, with no carry check: 7:75 gives 420 + 75 = 495. A lone number
    // is taken as hours, text without a number gives 0, and a minus sign carries through to -60.
    const Typed typed[] = {
        {1, "7:75", 495}, {3, "25:00", 1500}, {4, "7", 420}, {5, "", 0}, {6, "abc", 0}, {7, "-1:00", -60},
    };
    for (const Typed& t : typed) {
        dialog.SetItemText(kAlarmTimeField + t.row, t.text);
    }
    // Row 2 started switched off, so one click turns it on.
    Harness().Click(kAlarmEnableBox + 2);
    dialog.SetItemText(kAlarmCommentField + 2, Sjis("コメント"));
    EXPECT_EQ(settings_.Alarms[0].Minutes, 450) << "nothing is stored before OK";
    Harness().Command(p::IDOK);
    EXPECT_EQ(Harness().Result(), kDialogAccepted);
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        // Back from the row, counted from 1, to the array index.
        EXPECT_EQ(settings_.Alarms[static_cast<std::size_t>(t.row - 1)].Minutes, t.minutes);
    }
    // Row 2's time was not touched, yet it changes from -60 to 60: OK reads every time back from
    // its field, and the display had dropped the sign.
    EXPECT_EQ(settings_.Alarms[1], (AlarmEntry{true, 60, Sjis("コメント")})) << "«01:00» as shown is 60";
    EXPECT_EQ(settings_.Alarms[9], (AlarmEntry{true, 0, "last"}));

    // The next opening shows what OK stored.
    p::Dialog& again = Open(resources::AlarmDialog, AlarmDialogProc);
    // The 495 minutes typed as 7:75 come back in normal form, 8 * 60 + 15.
    EXPECT_EQ(again.GetItemText(kAlarmTimeField + 1, 255), "08:15");
    EXPECT_EQ(again.GetItemText(kAlarmTimeField + 2, 255), "01:00");
}

// What OK keeps of a comment is what the file gives back, the alarm's other fields in their places,
// and the dialog shows it so the next time.
TEST_F(AlarmDialogTest, WhatOkStoresOfACommentReadsBackFromTheFile) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Blanks at the ends go, and so does one pair of matching quotes around the text; a single
    // quote mark on its own stays. Reading a profile value strips the same things, so what is
    // stored matches what the file will return.
    const Case cases[] = {
        {"get up", "get up"}, {"  get up  ", "get up"}, {"'tea'", "tea"}, {"'", "'"}, {"   ", ""},
        {"\"\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        // Set again for each case, because the previous OK stored its own comment here.
        settings_.Alarms[1] = {true, 450, "old"};
        p::Dialog& dialog = Open(resources::AlarmDialog, AlarmDialogProc);
        Retype(dialog, kAlarmCommentField + 2, c.typed);
        Harness().Command(p::IDOK);
        ASSERT_EQ(Harness().Result(), kDialogAccepted);
        EXPECT_EQ(settings_.Alarms[1], (AlarmEntry{true, 450, c.stored}));

        // Starts from fresh settings, so what is compared below has come out of the file text.
        ClockSettings back;
        ReadSettings(Profile(WithSettingsWrites({}, GroupWrites(SettingsGroup::Alarm, settings_))), back);
        // Compares all the alarms: a comment that upset its line could also damage the fields
        // beside it.
        EXPECT_EQ(back.Alarms, settings_.Alarms) << FormatAlarmLine(settings_.Alarms[1]);
        Open(resources::AlarmDialog, AlarmDialogProc);
        EXPECT_EQ(Text(kAlarmCommentField + 2), c.stored);
    }
}

TEST_F(AlarmDialogTest, CancelAndHelpStoreNothing) {
    // Both ids must end the dialog with the same result and leave the settings alone; only Help
    // also opens a page.
    for (const int id : {p::IDCANCEL, kHelpButton}) {
        SCOPED_TRACE(id);
        // A new catcher each time round, so the count below belongs to this opening alone.
        HelpCatcher help;
        const ClockSettings before = settings_;
        p::Dialog& dialog = Open(resources::AlarmDialog, AlarmDialogProc);
        // Changes a box and a time first, so there is something that could wrongly be stored.
        Harness().Click(kAlarmEnableBox + 1);
        dialog.SetItemText(kAlarmTimeField + 1, "1:00");
        Harness().Command(id);
        EXPECT_EQ(Harness().Result(), kDialogCancelled);
        EXPECT_EQ(settings_, before);
        if (id == kHelpButton) {
            ASSERT_EQ(help.opened.size(), 1u);
            EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-106.html")));
        }
    }
}

TEST_F(AlarmDialogTest, TheFieldsTakeAtMostTheirBytesAndTheCommentNoComma) {
    p::Dialog& dialog = Open(resources::AlarmDialog, AlarmDialogProc);
    // Sent as typing because the comma is refused key by key; the blank after it is kept.
    TypeText(dialog.Item(kAlarmCommentField + 2), QStringLiteral("tea, then cake"));
    EXPECT_EQ(Text(kAlarmCommentField + 2), "tea then cake");
    // Emptied first, since text already in the field counts towards its limit.
    dialog.SetItemText(kAlarmTimeField + 1, "");
    // Eleven characters are typed and the first eight stay.
    TypeText(dialog.Item(kAlarmTimeField + 1), QStringLiteral("12:34:56:78"));
    EXPECT_EQ(Text(kAlarmTimeField + 1), "12:34:56");
    TypeText(dialog.Item(kAlarmCommentField + 1), QString(70, QLatin1Char('x')));
    EXPECT_EQ(Text(kAlarmCommentField + 1).size(), kCommentMaxBytes);
}

// As the menu opens it: Alt and a digit turns an alarm on and takes the focus, Tab moves into its
// time (selected whole) and comment, Alt+S opens the sound dialog, Enter is OK.
TEST_F(AlarmDialogTest, KeyboardAloneTurnsOnAnAlarmWithItsTimeAndComment) {
    answers.AnswerDialog([](p::Dialog& alarm) {
        Activate(alarm);
        for (const Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6,
                                    Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0}) {
            // Qt's digit keys have consecutive codes, so subtracting Key_0 gives rows 1 to 9; the
            // 0 key stands for row 10.
            const int row = digit == Qt::Key_0 ? 10 : digit - Qt::Key_0;
            QTest::keyClick(&alarm, digit, Qt::AltModifier);
            EXPECT_TRUE(alarm.IsDlgButtonChecked(kAlarmEnableBox + row)) << row;
            EXPECT_EQ(alarm.focusWidget(), alarm.Item(kAlarmEnableBox + row));
            // Row 2 is left on, which is why Alt+2 further down turns it off and the space after
            // it turns it on again.
            if (row != 2) {
                QTest::keyClick(alarm.focusWidget(), Qt::Key_Space); // off again
                EXPECT_FALSE(alarm.IsDlgButtonChecked(kAlarmEnableBox + row));
            }
        }
        QTest::keyClick(&alarm, Qt::Key_2, Qt::AltModifier); // to row 2 again, turning it off
        QTest::keyClick(alarm.focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(alarm.IsDlgButtonChecked(kAlarmEnableBox + 2));
        QTest::keyClick(alarm.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(alarm.focusWidget(), alarm.Item(kAlarmTimeField + 2));
        Type(alarm, "7:75");
        QTest::keyClick(alarm.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(alarm.focusWidget(), alarm.Item(kAlarmCommentField + 2));
        Type(alarm, "起床の時間");
        // The sound dialog opens and ends inside this key click, so the next line already finds
        // the alarm dialog active again.
        QTest::keyClick(&alarm, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(alarm.focusWidget(), Qt::Key_Return);
    });
    // Queued second because it answers the dialog that the first handler opens.
    answers.AnswerDialog([](p::Dialog& sound) {
        EXPECT_EQ(Utf8(sound.Caption()), "サウンドの設定");
        QTest::keyClick(&sound, Qt::Key_Escape);
    });
    EXPECT_EQ(RunAlarmDialog(dialogContext_), kDialogAccepted);
    EXPECT_EQ(settings_.Alarms[1], (AlarmEntry{true, 495, Sjis("起床の時間")}));
    // A sample of the rows that were switched on and off again: they must be stored as off.
    for (std::size_t i : {0u, 2u, 9u}) {
        EXPECT_FALSE(settings_.Alarms[i].Enabled) << i;
    }
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"dialog AlarmDialog", "dialog SoundDialog"}));
}

// Alt+H in each dialog: its help page, and the dialog ends like Cancel. In the chime dialog the letter
// is shared with the fixed-minute box, so it only moves the focus onto Help, which Enter presses.
TEST_F(AlarmDialogTest, HelpAnswersToItsMnemonicInEveryDialog) {
    struct Case {
        const char* name;
        // All three entry points share this signature, so one loop can run them.
        std::intptr_t (*run)(const DialogContext&);
        bool shared;
        const char* page;
    };
    const Case cases[] = {
        {"alarm", RunAlarmDialog, false, "/kirandel-106.html"},
        {"chime", RunChimeDialog, true, "/kirandel-107.html"},
        {"timer", RunTimerDialog, false, "/kirandel-108.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpCatcher help;
        answers.AnswerDialog([&c](p::Dialog& dialog) {
            Activate(dialog);
            QTest::keyClick(&dialog, Qt::Key_H, Qt::AltModifier);
            if (c.shared) {
                EXPECT_FALSE(dialog.Ended());
                EXPECT_EQ(dialog.focusWidget(), dialog.Item(kHelpButton));
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            }
        });
        // The handler queued above runs inside this call, while `c` and `help` are still alive.
        EXPECT_EQ(c.run(dialogContext_), kDialogCancelled);
        ASSERT_EQ(help.opened.size(), 1u);
        EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QString::fromUtf8(c.page)));
    }
}

// --- The sound of each event ---------------------------------------------------------------------------

// Each dialog's Sound button opens the sound dialog on its own event's SoundSpec, owned by the event
// dialog; what its OK stores stays after Cancel in the event dialog.
using EventSound = DialogTest;

TEST_F(EventSound, EachEventDialogsSoundKeepsItsNewSoundAfterCancel) {
    struct Case {
        const char* name;
        const p::DialogTemplate* dialogTemplate;
        std::intptr_t (*run)(const DialogContext&);
        // Points at the one member of the settings that this dialog's sound may change.
        SoundSpec ClockSettings::*sound;
    };
    const Case cases[] = {
        {"alarm", &resources::AlarmDialog, RunAlarmDialog, &ClockSettings::AlarmSound},
        {"chime", &resources::ChimeDialog, RunChimeDialog, &ClockSettings::ChimeSound},
        {"timer", &resources::TimerDialog, RunTimerDialog, &ClockSettings::TimerSound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own context; a sound stored by one would otherwise be the next one's
        // starting value.
        TestDialogContext context;
        const ClockSettings before = context.settings;
        // Filled in by the first handler and read by the second, which runs while the first is
        // still inside its click on the Sound button. The dialog is therefore alive when the owner
        // is compared.
        QWidget* eventDialog = nullptr;
        answers.AnswerDialog([&eventDialog](p::Dialog& dialog) {
            eventDialog = &dialog;
            // Returns only after the sound dialog has been answered, so Cancel comes after the new
            // sound has been stored.
            QTest::mouseClick(dialog.Item(kSoundButton), Qt::LeftButton);
            EXPECT_FALSE(dialog.Ended()) << "the event dialog stays open";
            QTest::mouseClick(dialog.Item(p::IDCANCEL), Qt::LeftButton);
        });
        answers.AnswerDialog([&eventDialog](p::Dialog& sound) {
            EXPECT_EQ(sound.Owner(), eventDialog);
            EXPECT_EQ(sound.GetItemText(kMelodyField, 255), "o5t24CCCCC");
            sound.SetItemText(kMelodyField, "CDE");
            QTest::mouseClick(sound.Item(kWaveSoundButton), Qt::LeftButton);
            QTest::mouseClick(sound.Item(p::IDOK), Qt::LeftButton);
        });
        EXPECT_EQ(c.run(context.Context()), kDialogCancelled);
        ClockSettings expected = before;
        // Choosing the wave button stores 1 as the kind, yet the melody typed beside it is kept as
        // well.
        expected.*c.sound = SoundSpec{1, "CDE", "tada.wav"};
        // Comparing the whole settings also proves that the other two events' sounds did not
        // change.
        EXPECT_EQ(context.settings, expected);
    }
}

// --- ChimeDialog -------------------------------------------------------------------------------------

using ChimeDialogTest = EventDialogTest<ChimeDialogState>;

TEST_F(ChimeDialogTest, OpensWithTheSettingsAndTheirEnabling) {
    struct Case {
        const char* name;
        bool enable;
        std::int16_t interval;
        bool hourly;
        std::int16_t minute;
        int checked; // 0 for none
        const char* shown;
    };
    // Intervals 0, 1 and 2 select 60, 30 and 15 minutes; 5 and -1 select no button at all. The
    // minute is shown as an unsigned 16-bit number, so -1 appears as 65535.
    const Case cases[] = {
        {"every hour", true, 0, false, 0, kChime60Button, "0"},
        {"every 30 minutes, fixed minute", true, 1, true, 45, kChime30Button, "45"},
        {"off, every 15 minutes", false, 2, true, 59, kChime15Button, "59"},
        {"interval outside 0-2", true, 5, false, -1, 0, "65535"},
        {"negative interval", false, -1, false, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.ChimeEnable = c.enable;
        settings_.ChimeInterval = c.interval;
        settings_.ChimeHourly = c.hourly;
        settings_.ChimeTime = c.minute;
        p::Dialog& dialog = Open(resources::ChimeDialog, ChimeDialogProc);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kChimeEnableBox), c.enable);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kChimeHourlyBox), c.hourly);
        for (const int id : {kChime60Button, kChime30Button, kChime15Button}) {
            // The stored interval is checked even when the chime is off; the button is then merely
            // disabled.
            EXPECT_EQ(dialog.IsDlgButtonChecked(id), id == c.checked) << id;
            EXPECT_EQ(dialog.IsItemEnabled(id), c.enable) << id;
        }
        EXPECT_EQ(Text(kChimeTimeField), c.shown);
        EXPECT_EQ(dialog.IsItemEnabled(kChimeTimeField), c.hourly);
        // Enabled in every case, whichever of the two boxes is checked.
        EXPECT_TRUE(dialog.IsItemEnabled(kSoundButton));
    }
}

TEST_F(ChimeDialogTest, TheBoxesEnableTheirControlsAndOkReadsThemEvenDisabled) {
    settings_.ChimeEnable = false;
    settings_.ChimeInterval = 1;
    settings_.ChimeHourly = false;
    p::Dialog& dialog = Open(resources::ChimeDialog, ChimeDialogProc);
    Harness().Click(kChimeEnableBox);
    for (const int id : {kChime60Button, kChime30Button, kChime15Button}) {
        EXPECT_TRUE(dialog.IsItemEnabled(id));
    }
    // Possible only while the chime is on, so the box is clicked on before this and off again
    // after it.
    Harness().Click(kChime15Button);
    Harness().Click(kChimeEnableBox);
    EXPECT_FALSE(dialog.IsItemEnabled(kChime15Button));
    Harness().Click(kChimeHourlyBox);
    EXPECT_TRUE(dialog.IsItemEnabled(kChimeTimeField));
    // Set as text, past any limit on typing. Reading it skips the leading blank and stops at the
    // x, which leaves 75.
    dialog.SetItemText(kChimeTimeField, " 75x");
    Harness().Click(kChimeHourlyBox);
    EXPECT_FALSE(dialog.IsItemEnabled(kChimeTimeField));
    Harness().Command(p::IDOK);
    EXPECT_EQ(Harness().Result(), kDialogAccepted);
    EXPECT_FALSE(settings_.ChimeEnable);
    EXPECT_EQ(settings_.ChimeInterval, 2) << "the selected interval, though disabled";
    EXPECT_FALSE(settings_.ChimeHourly);
    EXPECT_EQ(settings_.ChimeTime, 75) << "no range is enforced";
}

TEST_F(ChimeDialogTest, OkWithNoIntervalSelectedStoresFifteenMinutes) {
    // Outside 0 to 2, so the dialog opens with no interval selected. OK then falls to 2, which
    // means that merely confirming the dialog replaces the 7.
    settings_.ChimeInterval = 7;
    Open(resources::ChimeDialog, ChimeDialogProc);
    Harness().Command(p::IDOK);
    EXPECT_EQ(settings_.ChimeInterval, 2);
}

// Alt+C and the digits work the interval, Alt+H (shared by the fixed-minute box and Help) only moves
// the focus between them, space checks the box, Tab goes on into the minute, Enter is OK.
TEST_F(ChimeDialogTest, KeyboardAloneSetsBothChimes) {
    settings_.ChimeEnable = true;
    settings_.ChimeHourly = false;
    // Must stay empty: the focus passes over Help twice here, but the button is never pressed.
    HelpCatcher help;
    answers.AnswerDialog([](p::Dialog& chime) {
        Activate(chime);
        // The chime starts switched on, so the first Alt+C turns it off and the second turns it on
        // again.
        QTest::keyClick(&chime, Qt::Key_C, Qt::AltModifier);
        EXPECT_FALSE(chime.IsDlgButtonChecked(kChimeEnableBox));
        EXPECT_FALSE(chime.IsItemEnabled(kChime30Button));
        QTest::keyClick(&chime, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(chime.IsItemEnabled(kChime30Button));
        // Ends on the 30-minute button, which is the interval of 1 expected after OK.
        for (const auto& [key, id] :
             {std::pair{Qt::Key_1, kChime15Button}, std::pair{Qt::Key_6, kChime60Button},
              std::pair{Qt::Key_3, kChime30Button}}) {
            QTest::keyClick(&chime, key, Qt::AltModifier);
            EXPECT_TRUE(chime.IsDlgButtonChecked(id)) << id;
            EXPECT_EQ(chime.focusWidget(), chime.Item(id));
        }
        QTest::keyClick(&chime, Qt::Key_H, Qt::AltModifier);
        EXPECT_EQ(chime.focusWidget(), chime.Item(kChimeHourlyBox));
        EXPECT_FALSE(chime.IsDlgButtonChecked(kChimeHourlyBox)) << "a shared letter only moves the focus";
        QTest::keyClick(chime.focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(chime.IsItemEnabled(kChimeTimeField));
        // Tab reaches the minute field only because the space just enabled it.
        QTest::keyClick(chime.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(chime.focusWidget(), chime.Item(kChimeTimeField));
        // Replaces the minute that was there; the stored value is exactly 45.
        Type(chime, "45");
        QTest::keyClick(&chime, Qt::Key_H, Qt::AltModifier);
        EXPECT_EQ(chime.focusWidget(), chime.Item(kHelpButton)) << "on to the other control of the letter";
        QTest::keyClick(&chime, Qt::Key_H, Qt::AltModifier);
        EXPECT_EQ(chime.focusWidget(), chime.Item(kChimeHourlyBox));
        QTest::keyClick(&chime, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(chime.focusWidget(), Qt::Key_Return);
    });
    // Answers the sound dialog opened by Alt+S; Escape leaves the chime dialog up for the Enter
    // that follows.
    answers.AnswerDialog([](p::Dialog& sound) { QTest::keyClick(&sound, Qt::Key_Escape); });
    EXPECT_EQ(RunChimeDialog(dialogContext_), kDialogAccepted);
    EXPECT_TRUE(help.opened.empty());
    EXPECT_TRUE(settings_.ChimeEnable);
    EXPECT_EQ(settings_.ChimeInterval, 1);
    EXPECT_TRUE(settings_.ChimeHourly);
    EXPECT_EQ(settings_.ChimeTime, 45);
}

// --- TimerDialog -------------------------------------------------------------------------------------

using TimerDialogTest = EventDialogTest<TimerDialogState>;

TEST_F(TimerDialogTest, OpensWithTheMinutesSelectedAndStopOnlyWhileRunning) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        context_.countdown.running = running;
        settings_.TimerTime = 150; // more than typing allows
        settings_.TimerMessage = Sjis("お茶の時間");
        answers.AnswerDialog([running](p::Dialog& timer) {
            Activate(timer);
            auto* minutes = qobject_cast<QLineEdit*>(timer.Item(kTimerMinutesField));
            EXPECT_EQ(timer.focusWidget(), minutes);
            // All of the text is selected, so the first digit typed replaces the old minutes.
            EXPECT_EQ(minutes->selectedText(), QStringLiteral("150"));
            EXPECT_EQ(Utf8(timer.GetItemText(kTimerMessageField, 255)), "お茶の時間");
            EXPECT_EQ(timer.IsItemEnabled(kTimerStopButton), running);
            QTest::keyClick(&timer, Qt::Key_Escape);
        });
        EXPECT_EQ(RunTimerDialog(dialogContext_), kDialogCancelled);
        // Holds after both passes, and the second began with a countdown running: opening and
        // leaving the dialog starts none.
        EXPECT_TRUE(context_.countdown.started.empty());
    }
}

// The name also becomes part of the test's name, so it is limited to letters, digits and
// underscores.
struct SpinCase {
    const char* name;
    const char* text;
    unsigned code;
    const char* after;
};
// An arrow adds or takes 1 and keeps to 1 to 99, but the upper bound acts only on the way up: 150
// goes up to 99 and down to 149. Text without a number counts as 0, so one step up gives 1. The
// end of a scroll moves nothing, yet writes the number back, which turns " 7x" into 7.
const SpinCase kTimerSpinCases[] = {
    {"up_98", "98", p::SB_LINEUP, "99"},
    {"up_99", "99", p::SB_LINEUP, "99"},
    {"down_2", "2", p::SB_LINEDOWN, "1"},
    {"down_1", "1", p::SB_LINEDOWN, "1"},
    {"down_0", "0", p::SB_LINEDOWN, "1"},
    {"up_0", "0", p::SB_LINEUP, "1"},
    {"up_above_99", "150", p::SB_LINEUP, "99"},
    {"down_above_99", "150", p::SB_LINEDOWN, "149"},
    {"up_no_number", "x", p::SB_LINEUP, "1"},
    {"up_wrapped_65535", "65535", p::SB_LINEUP, "99"},
    {"end_of_scroll_rewrites", " 7x", p::SB_ENDSCROLL, "7"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in SpinCase's namespace;
// otherwise a failing case would be printed as raw bytes.
void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << c.name;
}

// TimerDialogTest already derives from the test base class, so only the parameter interface is
// added to it.
class TimerSpin : public TimerDialogTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(TimerSpin, ArrowsStepTheMinutesWithinOneTo99) {
    const SpinCase& c = GetParam();
    p::Dialog& dialog = Open(resources::TimerDialog, TimerDialogProc);
    dialog.SetItemText(kTimerMinutesField, c.text);
    // The scroll goes to the arrows' id, while the result is read from the minutes field they
    // serve.
    Harness().Scroll(kTimerMinutesSpin, c.code);
    EXPECT_EQ(Text(kTimerMinutesField), c.after);
}

INSTANTIATE_TEST_SUITE_P(TimerDialogTest, TimerSpin, ::testing::ValuesIn(kTimerSpinCases),
                         [](const ::testing::TestParamInfo<SpinCase>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(TimerDialogTest, TheArrowsAreClickedAsTheMouseClicksThem) {
    p::Dialog& dialog = Open(resources::TimerDialog, TimerDialogProc);
    QWidget* arrows = dialog.Item(kTimerMinutesSpin);
    // Two pixels below the top edge hits the upper arrow; two above the bottom edge, further down,
    // hits the lower one. The default of 3 goes to 5, then back to 4.
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
    EXPECT_EQ(Text(kTimerMinutesField), "5");
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, arrows->height() - 2));
    EXPECT_EQ(Text(kTimerMinutesField), "4");
    EXPECT_EQ(settings_.TimerTime, 3) << "only OK stores";
}

TEST_F(TimerDialogTest, OkStoresTheFieldsAndStartsTheCountdown) {
    struct Case {
        const char* name;
        std::int16_t stored;
        // Null leaves the field as it opened. That is how 150 gets through: OK applies no upper
        // limit.
        const char* typed; // null: as shown
        std::int16_t minutes;
    };
    const Case cases[] = {
        {"typed", 3, "5", 5},
        {"above 99 kept", 150, nullptr, 150},
        {"no number", 3, "x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh countdown, so `started` lists this case's starts alone.
        context_.countdown = FakeCountdown();
        settings_.TimerTime = c.stored;
        p::Dialog& dialog = Open(resources::TimerDialog, TimerDialogProc);
        if (c.typed != nullptr) {
            dialog.SetItemText(kTimerMinutesField, c.typed);
        }
        dialog.SetItemText(kTimerMessageField, Sjis("休憩終わり"));
        Harness().Command(p::IDOK);
        EXPECT_EQ(Harness().Result(), kDialogAccepted);
        // Text without a number is stored as 0, and the countdown is still started, with 0
        // minutes.
        EXPECT_EQ(settings_.TimerTime, c.minutes);
        EXPECT_EQ(Utf8(settings_.TimerMessage), "休憩終わり");
        EXPECT_EQ(context_.countdown.started,
                  (std::vector<std::uint16_t>{static_cast<std::uint16_t>(c.minutes)}));
        EXPECT_TRUE(context_.countdown.running);
    }
}

TEST_F(TimerDialogTest, StopEndsTheCountdownAndTheDialogLeavingTheFields) {
    // Set before Open because the Stop button is enabled only while a countdown runs.
    context_.countdown.running = true;
    p::Dialog& dialog = Open(resources::TimerDialog, TimerDialogProc);
    dialog.SetItemText(kTimerMinutesField, "42");
    dialog.SetItemText(kTimerMessageField, "changed");
    Harness().Click(kTimerStopButton);
    // Stop ends the dialog with the same result as OK, so the result alone does not tell whether
    // the fields were stored.
    EXPECT_EQ(Harness().Result(), kDialogAccepted);
    EXPECT_FALSE(context_.countdown.running);
    EXPECT_EQ(context_.countdown.stops, 1);
    // Still the default: the 42 typed above is dropped.
    EXPECT_EQ(settings_.TimerTime, 3);
    EXPECT_EQ(settings_.TimerMessage, DefaultTimerMessage());
}

TEST_F(TimerDialogTest, CancelAndHelpStartNothing) {
    for (const int id : {p::IDCANCEL, kHelpButton}) {
        SCOPED_TRACE(id);
        HelpCatcher help;
        p::Dialog& dialog = Open(resources::TimerDialog, TimerDialogProc);
        dialog.SetItemText(kTimerMinutesField, "9");
        Harness().Command(id);
        EXPECT_EQ(Harness().Result(), kDialogCancelled);
        EXPECT_EQ(settings_.TimerTime, 3);
        EXPECT_TRUE(context_.countdown.started.empty());
        // One page for Help and none for Cancel; the catcher is new on each pass.
        EXPECT_EQ(help.opened.size(), id == kHelpButton ? 1u : 0u);
    }
}

// The labels' mnemonics move the focus into their fields; the minutes take two digits; Enter is OK
// though OK is no default button here.
TEST_F(TimerDialogTest, KeyboardAloneStartsACountdown) {
    answers.AnswerDialog([](p::Dialog& timer) {
        Activate(timer);
        // The opening minutes are selected, so typing replaces them; the third digit is refused.
        Type(timer, "123");
        EXPECT_EQ(timer.GetItemText(kTimerMinutesField, 255), "12");
        QTest::keyClick(&timer, Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(timer.focusWidget(), timer.Item(kTimerMessageField));
        Type(timer, "お茶");
        QTest::keyClick(&timer, Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(timer.focusWidget(), timer.Item(kTimerMinutesField));
        // Alt+T has selected the 12, so this replaces it and the countdown starts with 1, not 12
        // or 121.
        Type(timer, "1");
        QTest::keyClick(&timer, Qt::Key_S, Qt::AltModifier);
        // Reaches the timer dialog, since the sound dialog opened by Alt+S was ended within the
        // previous key click.
        QTest::keyClick(timer.focusWidget(), Qt::Key_Return);
    });
    answers.AnswerDialog([](p::Dialog& sound) { QTest::keyClick(&sound, Qt::Key_Escape); });
    EXPECT_EQ(RunTimerDialog(dialogContext_), kDialogAccepted);
    EXPECT_EQ(settings_.TimerTime, 1);
    EXPECT_EQ(Utf8(settings_.TimerMessage), "お茶") << "the label's mnemonic selects the field's text";
    // Exactly one start, with the minutes just stored.
    EXPECT_EQ(context_.countdown.started, (std::vector<std::uint16_t>{1}));
}

} // namespace
} // namespace kirandel::testing
