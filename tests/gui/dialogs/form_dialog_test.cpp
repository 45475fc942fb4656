// FormDialog: what it opens with, each change and the sample it gives, the enabling rules, indexes
// outside their lists, Cancel, Esc and Help, and the dialog worked from the keyboard.
#include "tests/gui/dialog_harness.h"
#include "tests/gui/dialog_test_support.h"

#include "dialogs/form_dialog.h"
#include "platform/dialogs/dialog.h"
#include "resources/dialog_templates.h"
#include "tests/gui/settle_events.h"
#include "tests/support/sjis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kirandel::testing {
namespace {

using Harness = DialogHarness<FormDialogState>;

// Each test gets its own context and dialog state. Tests that loop over cases reuse both, so they
// put the settings back at the start of each round.
class FormDialogTest : public DialogTest {
protected:
    // Must stay declared before state: members are built in declaration order, and state is
    // initialised from context.Context().
    TestDialogContext context;
    FormDialogState state{context.Context(), {}};
};

// The sample as the dialog shows it, in UTF-8.
std::string Sample(platform::Dialog& dialog) {
    // The control has to be a QLabel, since the cast result is used without a null check. The text
    // comes back as it was set, which is how the ampersand case below can compare it directly.
    return qobject_cast<QLabel*>(dialog.Item(kFormSample))->text().toStdString();
}

TEST_F(FormDialogTest, ListsHoldTheirFixedItemsInIndexOrder) {
    Harness form(resources::FormDialog, state, FormDialogProc);
    form.Open();
    // The position of a string here is the number stored in DisplayFormat. YearForm 5, for
    // example, is "平成6", and the last year entry, index 6, leaves the year out.
    const struct {
        int id;
        std::vector<std::string> items;
    } lists[] = {
        {kFormYear, {"1994", "94", "H06", "H6", "平成06", "平成6", "なし"}},
        {kFormMonth, {"03", "3", "Mar", "March", "なし"}},
        {kFormDay, {"07", "7", "なし"}},
        {kFormWeek, {"(日)", "日曜日", "(Sun)", "Sun", "Sunday", "なし"}},
        {kFormDateOrder, {"年月日曜", "月日年曜", "日月年曜", "曜年月日", "曜月日年", "曜日月年"}},
        {kFormPrefix, {"am/pm", "AM/PM", "午前/午後", "なし"}},
    };
    // The items are collected as far as GetCount goes and then compared as one vector, so a
    // missing, extra or misplaced item fails as well as a wrong one.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.id);
        std::vector<std::string> items;
        for (int i = 0; i < form.Dialog().GetCount(list.id); ++i) {
            items.push_back(Utf8(form.Dialog().GetItemString(list.id, i)));
        }
        EXPECT_EQ(items, list.items);
    }
}

TEST_F(FormDialogTest, OpensOnTheFormSettingsAndOkWithoutChangesStoresThemAsTheyWere) {
    // One set of stored settings and the state the controls must show for it right after opening.
    // The entries of selected follow the order of the lists array in the loop below, so the two
    // have to be changed together.
    struct Case {
        const char* name;
        std::function<void(DisplayFormat&)> stored;
        std::vector<int> selected; // 201 to 205, then 213
        std::vector<int> checked;  // of 209 to 217
        bool prefixEnabled;
        bool blinkEnabled;
        const char* sample;
    };
    const Case cases[] = {
        {"defaults",
         [](DisplayFormat&) {},
         {0, 0, 0, 0, 0, 0},
         {kFormTime12, kFormNoZero, kFormBlinkColon},
         true,
         true,
         "1994/03/07(日) 9:15 am"},
        {"24 hours with seconds: the AM/PM controls and the blinking disabled, their values kept",
         [](DisplayFormat& f) {
             // Prefix 2 and PrefixTop still show in their controls although 24 hours disables
             // them, and the sample has no "午前". The blinking is disabled by ShowSecond and not by
             // the 24 hours, as the "24 hours" case of the next test shows.
             f.Time12 = false;
             f.TimeZero = true;
             f.Prefix = 2;
             f.PrefixTop = true;
             f.ShowSecond = true;
             f.ShowCity = true;
         },
         {0, 0, 0, 0, 0, 2},
         {kFormTime24, kFormTimeZero, kFormPrefixTop, kFormShowSecond, kFormBlinkColon, kFormShowCity},
         false,
         false,
         "1994/03/07(日) 09:15:40 [JST]"},
        {"stored indexes outside their lists select nothing",
         [](DisplayFormat& f) {
             // The year list ends at 6, the date orders at 5 and the AM/PM forms at 3, so these
             // values lie past the end, before the start, or just one past the end. In the sample
             // the year goes together with the separator after it, the weekday and the AM/PM text
             // are left out, and the order falls back to month before day.
             f.YearForm = 9;
             f.WeekForm = -1;
             f.DateOrder = 6;
             f.Prefix = 4;
         },
         {platform::CB_ERR, 0, 0, platform::CB_ERR, platform::CB_ERR, platform::CB_ERR},
         {kFormTime12, kFormNoZero, kFormBlinkColon},
         true,
         true,
         "03/07 9:15"},
        {"separators of eight bytes, TimeFirst carried",
         [](DisplayFormat& f) {
             // 年 takes two bytes in Shift_JIS, so four of them fill the eight bytes. The sample
             // joins 1994, the first separator, 03, the second, 07, the third and the weekday.
             // TimeFirst does not move the time to the front of the sample, but it has to come
             // through OK unchanged.
             f.Separator1 = Sjis("年年年年");
             f.Separator2 = "12345678";
             f.Separator3 = " ";
             f.TimeFirst = true;
             f.BlinkColon = false;
         },
         {0, 0, 0, 0, 0, 0},
         {kFormTime12, kFormNoZero},
         true,
         true,
         "1994年年年年031234567807 (日) 9:15 am"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are shared by the rounds, so each case starts again from the defaults
        // before its own values go in.
        context.settings.Form = DisplayFormat();
        c.stored(context.settings.Form);
        // A copy taken before the dialog opens. The separators are compared with it, and at the
        // end all the settings are.
        const ClockSettings opened = context.settings;
        // The same state object serves each round, so every opening has to load its working copy
        // anew from the settings.
        Harness form(resources::FormDialog, state, FormDialogProc);
        form.Open();
        platform::Dialog& dialog = form.Dialog();

        // Index i here pairs with selected[i] in the case, so the order matters.
        const int lists[] = {kFormYear, kFormMonth, kFormDay, kFormWeek, kFormDateOrder, kFormPrefix};
        for (std::size_t i = 0; i < std::size(lists); ++i) {
            EXPECT_EQ(dialog.GetCurSel(lists[i]), c.selected[i]) << lists[i];
        }
        // Compared as stored bytes, without conversion to UTF-8. The length of 20 leaves room
        // beyond the eight bytes a separator can hold, so extra text would show up in the
        // comparison.
        EXPECT_EQ(dialog.GetItemText(kFormSeparator1, 20), opened.Form.Separator1);
        EXPECT_EQ(dialog.GetItemText(kFormSeparator2, 20), opened.Form.Separator2);
        EXPECT_EQ(dialog.GetItemText(kFormSeparator3, 20), opened.Form.Separator3);
        // Relies on the ids from kFormTime12 to kFormShowCity being consecutive. The AM/PM list
        // has an id in the middle of that range and is skipped because it is not a button.
        for (int id = kFormTime12; id <= kFormShowCity; ++id) {
            if (id != kFormPrefix) {
                EXPECT_EQ(dialog.IsDlgButtonChecked(id),
                          std::count(c.checked.begin(), c.checked.end(), id) == 1)
                    << id;
            }
        }
        EXPECT_EQ(dialog.IsItemEnabled(kFormPrefix), c.prefixEnabled);
        EXPECT_EQ(dialog.IsItemEnabled(kFormPrefixTop), c.prefixEnabled);
        EXPECT_EQ(dialog.IsItemEnabled(kFormBlinkColon), c.blinkEnabled);
        EXPECT_EQ(Sample(dialog), c.sample);
        // The sample has to be complete as soon as the dialog is open, and messages still waiting
        // from the opening must not alter it.
        SettleEvents();
        EXPECT_EQ(Sample(dialog), c.sample);

        EXPECT_TRUE(form.Command(platform::IDOK));
        EXPECT_EQ(form.Result(), 1);
        // In the case with indexes outside their lists, the lists report CB_ERR while the settings
        // still hold 9, -1, 6 and 4. That holds only if OK stores the working copy and does not
        // read the selections back from the controls.
        EXPECT_EQ(context.settings, opened);
    }
}

TEST_F(FormDialogTest, EachChangeReachesTheWorkingCopyAndTheSampleFollowsOnePostedMessageLater) {
    // One user action, the same change written directly to a default DisplayFormat, and the sample
    // that must result. Most actions leave the AM/PM controls and the blinking enabled, hence the
    // defaults of the last two fields.
    struct Case {
        const char* name;
        std::function<void(Harness&)> act;
        std::function<void(DisplayFormat&)> changed;
        const char* sample;
        bool prefixEnabled = true;
        bool blinkEnabled = true;
    };
    const Case cases[] = {
        {"year", [](Harness& h) { Pick(h.Dialog(), kFormYear, 5); }, [](DisplayFormat& f) { f.YearForm = 5; },
         "平成6/03/07(日) 9:15 am"},
        {"year none", [](Harness& h) { Pick(h.Dialog(), kFormYear, 6); },
         [](DisplayFormat& f) { f.YearForm = 6; }, "03/07(日) 9:15 am"},
        {"month", [](Harness& h) { Pick(h.Dialog(), kFormMonth, 3); },
         [](DisplayFormat& f) { f.MonthForm = 3; }, "1994/March/07(日) 9:15 am"},
        {"day", [](Harness& h) { Pick(h.Dialog(), kFormDay, 1); }, [](DisplayFormat& f) { f.DayForm = 1; },
         "1994/03/7(日) 9:15 am"},
        {"weekday none", [](Harness& h) { Pick(h.Dialog(), kFormWeek, 5); },
         [](DisplayFormat& f) { f.WeekForm = 5; }, "1994/03/07 9:15 am"},
        {"order", [](Harness& h) { Pick(h.Dialog(), kFormDateOrder, 3); },
         [](DisplayFormat& f) { f.DateOrder = 3; }, "(日)/1994/0307 9:15 am"},
        {"first separator", [](Harness& h) { Retype(h.Dialog(), kFormSeparator1, "年"); },
         [](DisplayFormat& f) { f.Separator1 = Sjis("年"); }, "1994年03/07(日) 9:15 am"},
        {"second separator emptied", [](Harness& h) { Retype(h.Dialog(), kFormSeparator2, ""); },
         [](DisplayFormat& f) { f.Separator2 = ""; }, "1994/0307(日) 9:15 am"},
        {"third separator, an ampersand shown as itself",
         [](Harness& h) { Retype(h.Dialog(), kFormSeparator3, "&"); },
         [](DisplayFormat& f) { f.Separator3 = "&"; }, "1994/03/07&(日) 9:15 am"},
        {"24 hours", [](Harness& h) { h.Click(kFormTime24); }, [](DisplayFormat& f) { f.Time12 = false; },
         "1994/03/07(日) 9:15", false},
        {"24 hours and back",
         [](Harness& h) {
             // The round trip must restore the enabled state and the sample, so changed is empty
             // and the AM/PM controls are expected to be enabled again.
             h.Click(kFormTime24);
             h.Click(kFormTime12);
         },
         [](DisplayFormat&) {}, "1994/03/07(日) 9:15 am"},
        {"leading zero", [](Harness& h) { h.Click(kFormTimeZero); },
         [](DisplayFormat& f) { f.TimeZero = true; }, "1994/03/07(日) 09:15 am"},
        {"AM/PM form", [](Harness& h) { Pick(h.Dialog(), kFormPrefix, 2); },
         [](DisplayFormat& f) { f.Prefix = 2; }, "1994/03/07(日) 9:15 午前"},
        {"AM/PM before", [](Harness& h) { h.Click(kFormPrefixTop); },
         [](DisplayFormat& f) { f.PrefixTop = true; }, "1994/03/07(日) am 9:15"},
        {"AM/PM before, then 24 hours: kept while disabled",
         [](Harness& h) {
             // The order matters: 24 hours disables the AM/PM position box, so it has to be
             // clicked while 12 hours is still selected.
             h.Click(kFormPrefixTop);
             h.Click(kFormTime24);
         },
         [](DisplayFormat& f) {
             f.PrefixTop = true;
             f.Time12 = false;
         },
         "1994/03/07(日) 9:15", false},
        {"seconds: the blinking disabled, its check kept", [](Harness& h) { h.Click(kFormShowSecond); },
         [](DisplayFormat& f) { f.ShowSecond = true; }, "1994/03/07(日) 9:15:40 am", true, false},
        {"no blinking, the sample the same", [](Harness& h) { h.Click(kFormBlinkColon); },
         [](DisplayFormat& f) { f.BlinkColon = false; }, "1994/03/07(日) 9:15 am"},
        {"city", [](Harness& h) { h.Click(kFormShowCity); }, [](DisplayFormat& f) { f.ShowCity = true; },
         "1994/03/07(日) 9:15 am [JST]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.settings = ClockSettings();
        Harness form(resources::FormDialog, state, FormDialogProc);
        form.Open();
        // Clears whatever the opening has posted, so that an update seen later can only come from
        // the action under test.
        SettleEvents();
        platform::Dialog& dialog = form.Dialog();
        const std::string first = Sample(dialog);
        c.act(form);
        // Built from the defaults plus the one change, so a control that also altered another
        // field would fail the comparison.
        DisplayFormat expected;
        c.changed(expected);
        EXPECT_EQ(state.form, expected) << "the working copy at once";
        EXPECT_EQ(context.settings, ClockSettings()) << "the settings only on OK";
        // Where the final sample equals the first, as with the blinking, nothing visible could
        // tell an immediate update from a posted one, so the check is left to the other cases.
        if (std::string(c.sample) != first) {
            EXPECT_EQ(Sample(dialog), first) << "the sample is posted";
        }
        // Lets the posted update run. Before this call the label still has the old text, after it
        // the new one.
        SettleEvents();
        EXPECT_EQ(Sample(dialog), c.sample);
        EXPECT_EQ(dialog.IsItemEnabled(kFormPrefix), c.prefixEnabled);
        EXPECT_EQ(dialog.IsItemEnabled(kFormPrefixTop), c.prefixEnabled);
        EXPECT_EQ(dialog.IsItemEnabled(kFormBlinkColon), c.blinkEnabled);
        // Checked against the expected value even where the box is disabled: showing the seconds
        // greys the blinking box but does not clear its check.
        EXPECT_EQ(dialog.IsDlgButtonChecked(kFormBlinkColon), expected.BlinkColon);
        form.Command(platform::IDOK);
        EXPECT_EQ(context.settings.Form, expected);
    }
}

// The limit counts Shift_JIS bytes, not characters and not UTF-8 bytes. 年月日曜日 is five characters
// and ten bytes, so four characters are kept. Half-width katakana take one byte each, so eight of
// the nine fit.
TEST_F(FormDialogTest, SeparatorsTakeEightBytesOfTyping) {
    const struct {
        const char* name;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"nine letters", "123456789", "12345678"},
        {"a double-byte character past the eighth byte", "年月日曜日", "年月日曜"},
        {"half-width katakana are one byte", "ｱｲｳｴｵｶｷｸｹ", "ｱｲｳｴｵｶｷｸ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context.settings = ClockSettings();
        Harness form(resources::FormDialog, state, FormDialogProc);
        form.Open();
        Retype(form.Dialog(), kFormSeparator1, c.typed);
        // OK is needed here because the comparison reads the settings, which the working copy
        // reaches only then.
        form.Command(platform::IDOK);
        EXPECT_EQ(Utf8(context.settings.Form.Separator1), c.kept);
    }
}

// Both stored values lie past the end of their lists, but only the year list sends a notification,
// so the two show what a notification changes and what stays untouched without one.
TEST_F(FormDialogTest, AStoredIndexOutsideItsListStaysUntilTheListNotifies) {
    context.settings.Form.YearForm = 9;
    context.settings.Form.Prefix = 7;
    Harness form(resources::FormDialog, state, FormDialogProc);
    form.Open();
    // The notification is only that the list got the focus, with no selection made, yet it makes
    // the dialog read the selection again. With nothing selected, that replaces the stored 9.
    EXPECT_FALSE(form.Command(kFormYear, platform::CBN_SETFOCUS));
    EXPECT_EQ(state.form.YearForm, platform::CB_ERR) << "no selection is read as CB_ERR";
    EXPECT_EQ(state.form.Prefix, 7);
    form.Command(platform::IDOK);
    // The value read from the empty selection is stored by OK like any other. Prefix keeps its 7,
    // since its list never notified.
    EXPECT_EQ(context.settings.Form.YearForm, -1);
    EXPECT_EQ(context.settings.Form.Prefix, 7);
}

TEST_F(FormDialogTest, TheSampleIsDrawnWholeInTheClocksFont) {
    // Set before the dialog opens. The family and the pixel size are compared below with the font
    // the label really uses.
    context.clockFont = QFont(QStringLiteral("DejaVu Sans Mono"));
    context.clockFont.setPixelSize(16);
    struct Case {
        const char* name;
        std::function<void(DisplayFormat&)> stored;
        int lines;
    };
    const Case cases[] = {
        {"defaults", [](DisplayFormat&) {}, 1},
        {"the longest forms and separators",
         [](DisplayFormat& f) {
             // The wide entries are chosen by index: "平成06", "March", "日曜日" and the "午前/午後" form.
             // With three separators of eight bytes, the seconds and the city, the text no longer
             // fits on one line.
             f.YearForm = 4;
             f.MonthForm = 3;
             f.WeekForm = 1;
             f.Separator1 = f.Separator2 = f.Separator3 = Sjis("年年年年");
             f.Prefix = 2;
             f.TimeZero = f.ShowSecond = f.ShowCity = true;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.settings = ClockSettings();
        c.stored(context.settings.Form);
        Harness form(resources::FormDialog, state, FormDialogProc);
        form.Open();
        const QWidget* sample = form.Dialog().Item(kFormSample);
        const QFont shown = sample->font();
        EXPECT_EQ(shown.family(), context.clockFont.family());
        EXPECT_EQ(shown.pixelSize(), 16);
        // As many lines as the text needs, inside its group box.
        EXPECT_GE(sample->height(), c.lines * QFontMetrics(shown).height());
        // The upper bound is what makes the height exact to a line: a label for one line has to be
        // at least one line high and less than two, so it neither cuts the text nor leaves a spare
        // line.
        EXPECT_LT(sample->height(), (c.lines + 1) * QFontMetrics(shown).height());
        // The group box is given in dialog units and the label's geometry in pixels, so the
        // rectangle is converted with this dialog's own base units before the two are compared.
        const platform::Rect group = platform::MapDialogRect({5, 137, 248, 36}, form.Dialog().BaseUnits());
        EXPECT_GT(sample->geometry().top(), group.top);
        EXPECT_LT(sample->geometry().bottom(), group.bottom);
    }
}

// Takes the second entry of each list, replaces each separator and clicks five buttons, then lets
// the posted sample update run so that the caller can read the new sample at once.
void ChangeEverything(platform::Dialog& dialog) {
    for (const int list : {kFormYear, kFormMonth, kFormDay, kFormWeek, kFormDateOrder, kFormPrefix}) {
        Pick(dialog, list, 1);
    }
    Retype(dialog, kFormSeparator1, "-");
    Retype(dialog, kFormSeparator2, "");
    Retype(dialog, kFormSeparator3, "x");
    // 24 hours comes last because it disables the AM/PM position box, and click() does nothing on
    // a disabled button.
    for (const int button : {kFormTimeZero, kFormPrefixTop, kFormShowSecond, kFormShowCity, kFormTime24}) {
        qobject_cast<QAbstractButton*>(dialog.Item(button))->click();
    }
    SettleEvents();
}

TEST_F(FormDialogTest, CancelEscapeAndHelpAfterChangesLeaveTheSettingsAsTheyWere) {
    // An index that no list entry stands for. If leaving the dialog wrote anything back from the
    // controls, this 9 would be lost and the comparison with before would show it.
    context.settings.Form.YearForm = 9;
    context.settings.Form.TimeFirst = true;
    const ClockSettings before = context.settings;
    // The ways of leaving come from a shared helper. One more is added here, the Help button
    // reached by its letter.
    std::vector<LeaveCase> cases = LeavesLikeCancel();
    cases.push_back({"H, Help's mnemonic",
                     [](platform::Dialog& d) {
                         // The focus goes to a button first, because a plain letter works as a
                         // mnemonic there. In a separator field it would be typed as text.
                         d.Item(platform::IDOK)->setFocus();
                         QTest::keyClick(d.focusWidget(), Qt::Key_H);
                     },
                     1});
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        HelpCatcher help;
        // Has to be set up before RunFormDialog, which returns only once the dialog is closed. The
        // capture of c by reference holds for the same reason: the call ends within this round of
        // the loop.
        answers.AnswerDialog([&c](platform::Dialog& dialog) {
            ChangeEverything(dialog);
            // The sample the dialog opens with, without a year because of the index 9. A different
            // text shows that the changes took hold, so the unchanged settings below mean
            // something.
            EXPECT_NE(Sample(dialog), "03/07(日) 9:15 am");
            c.leave(dialog);
        });
        EXPECT_EQ(RunFormDialog(context.Context()), 0);
        EXPECT_EQ(context.settings, before);
        // Stops the test on a wrong count, since the next lines index into the list.
        ASSERT_EQ(help.opened.size(), c.helpPages);
        if (c.helpPages > 0) {
            EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-104.html")));
        }
    }
}

TEST_F(FormDialogTest, WorksFromTheKeyboardAlone) {
    answers.AnswerDialog([](platform::Dialog& dialog) {
        // Key focus needs an active window, so the test waits for the activation and stops if it
        // does not come.
        dialog.activateWindow();
        SettleEvents();
        ASSERT_TRUE(dialog.isActiveWindow());
        EXPECT_TRUE(Focused(dialog, platform::IDOK)) << "the first tab stop";
        // Each step names a key and the control that must have the focus after it. A step starts
        // where the one before it ended, so inserting or moving one changes the meaning of those
        // that follow. Plain letters are used only while a button has the focus; from lists and
        // text fields the mnemonics need Alt.
        const KeyStep steps[] = {
            {"Y, the year's label", Qt::Key_Y, Qt::NoModifier, kFormYear},
            {"Down: the next year form", Qt::Key_Down, Qt::NoModifier, kFormYear},
            {"Alt+M from a list", Qt::Key_M, Qt::AltModifier, kFormMonth},
            {"Alt+D", Qt::Key_D, Qt::AltModifier, kFormDay},
            {"Alt+W", Qt::Key_W, Qt::AltModifier, kFormWeek},
            {"Alt+O", Qt::Key_O, Qt::AltModifier, kFormDateOrder},
            {"Down: the next order", Qt::Key_Down, Qt::NoModifier, kFormDateOrder},
            {"Alt+1", Qt::Key_1, Qt::AltModifier, kFormSeparator1},
            {"typed over: the label selects the field's text", Qt::Key_Minus, Qt::NoModifier,
             kFormSeparator1},
            {"Alt+2", Qt::Key_2, Qt::AltModifier, kFormSeparator2},
            {"Alt+3", Qt::Key_3, Qt::AltModifier, kFormSeparator3},
            {"Tab passes the buttons without a tab stop", Qt::Key_Tab, Qt::NoModifier, kFormPrefix},
            {"Down: the next AM/PM form", Qt::Key_Down, Qt::NoModifier, kFormPrefix},
            {"Alt+P toggles its box", Qt::Key_P, Qt::AltModifier, kFormPrefixTop},
            {"space toggles it back", Qt::Key_Space, Qt::NoModifier, kFormPrefixTop},
            {"A, the AM/PM label", Qt::Key_A, Qt::NoModifier, kFormPrefix},
            {"Alt+F, the form group, at its checked button", Qt::Key_F, Qt::AltModifier, kFormNoZero},
            {"Down checks the leading zero", Qt::Key_Down, Qt::NoModifier, kFormTimeZero},
            {"T, the time group, at its checked button", Qt::Key_T, Qt::NoModifier, kFormTime12},
            {"Down checks 24 hours", Qt::Key_Down, Qt::NoModifier, kFormTime24},
            {"C stops the blinking", Qt::Key_C, Qt::NoModifier, kFormBlinkColon},
            {"S shows the seconds", Qt::Key_S, Qt::NoModifier, kFormShowSecond},
            {"C: the blinking box is disabled, nothing moves", Qt::Key_C, Qt::NoModifier, kFormShowSecond},
            {"N shows the city", Qt::Key_N, Qt::NoModifier, kFormShowCity},
        };
        WalkKeys(dialog, steps);
        SettleEvents();
        // Year form 1 is "94" and order 1 puts month, day, year and weekday in a row. With "-"
        // typed into the first separator and the second still "/", that gives 03-07/94(日). The
        // AM/PM form chosen on the way does not show, because of the 24 hours.
        EXPECT_EQ(Sample(dialog), "03-07/94(日) 09:15:40 [JST]");
        Press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(RunFormDialog(context.Context()), 1);
    // What the walk must leave behind. PrefixTop is absent because Alt+P and the space bar cancel
    // each other out. BlinkColon stays false: the second C finds its box disabled and changes
    // nothing.
    DisplayFormat expected;
    expected.YearForm = 1;
    expected.DateOrder = 1;
    expected.Separator1 = "-";
    expected.Prefix = 1;
    expected.TimeZero = true;
    expected.Time12 = false;
    expected.ShowSecond = true;
    expected.ShowCity = true;
    expected.BlinkColon = false;
    EXPECT_EQ(context.settings.Form, expected);
}

} // namespace
} // namespace kirandel::testing
