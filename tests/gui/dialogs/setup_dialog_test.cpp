// SetupDialog: what it opens with, what each control stores on OK, the empty class name, Cancel,
// Esc and Help, the colour items by pixel, and the dialog worked from the keyboard.
#include "tests/gui/dialog_harness.h"
#include "tests/gui/dialog_test_support.h"

#include "dialogs/setup_dialog.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/help.h"
#include "platform/dialogs/message_box.h"
#include "resources/colors.h"
#include "resources/dialog_templates.h"
#include "tests/gui/settle_events.h"
#include "tests/support/sjis.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kirandel::testing {
namespace {

using Harness = DialogHarness<SetupDialogState>;

// Shared by the tests of this file: each puts the settings it wants into context.settings, opens
// the dialog on them and reads the same object afterwards to see what was stored.
class SetupDialogTest : public DialogTest {
protected:
    // Must stay declared before state, which is built from it: members are initialised in the
    // order of their declaration.
    TestDialogContext context;
    // Built once for each test, before the test fills in context.settings. A loop that opens
    // several dialogs hands the same state to each of them, so what one dialog starts with has to
    // come from the settings as they are when it opens.
    SetupDialogState state{context.Context()};
};

// Gives the item as a Qt combo box, for tests that need its popup. The cast yields null for an id
// whose control is of another class.
QComboBox* Combo(platform::Dialog& dialog, int id) {
    return qobject_cast<QComboBox*>(dialog.Item(id));
}

// For each case the dialog is opened on prepared settings, compared control by control with them,
// and left by OK without a change. The settings must then equal the ones it opened with, apart
// from what afterOk corrects.
TEST_F(SetupDialogTest, OpensOnTheSettingsAndOkWithoutChangesStoresWhatItShowed) {
    // 63 bytes is four more than the 59 that can be typed into the field, so a limit applied to
    // stored text as well would show as a shortened name.
    const std::string longName(63, 'L');
    struct Case {
        const char* name;
        std::function<void(ClockSettings&)> stored;
        // The item expected to be selected in each colour list, which is the stored index itself
        // or CB_ERR when nothing is selected.
        int foreSelected;
        int backSelected;
        // What OK gives back when it differs from what was stored.
        std::function<void(ClockSettings&)> afterOk;
    };
    // Every case starts from default settings, whose colours are 0 and 7. That is why cases that
    // leave the colours alone expect these two selections.
    const Case cases[] = {
        {"defaults", [](ClockSettings&) {}, 0, 7, nullptr},
        {"flags mixed, the check off: the field disabled but showing the name",
         [](ClockSettings& s) {
             // Attract is left on while the others go off, so a box wired to the wrong flag would
             // be noticed.
             s.TopMost = false;
             s.AntiCascade = false;
             s.ScreenSaverCheck = false;
             s.ScreenSaverName = "Saver";
         },
         0, 7, nullptr},
        {"a stored font no family has", [](ClockSettings& s) { s.FontName = Sjis("ＭＳ 明朝"); }, 0, 7,
         nullptr},
        {"the last colours of the table",
         [](ClockSettings& s) {
             // Both ends of the sixteen entries: 15 is the last valid index and 0 the first.
             s.ForeColor = 15;
             s.BackColor = 0;
         },
         15, 0, nullptr},
        {"colours outside the table select nothing and store what the clock paints",
         [](ClockSettings& s) {
             // The nearest values on either side of the valid range 0 to 15: one past its end and
             // one before its start.
             s.ForeColor = 16;
             s.BackColor = -1;
         },
         platform::CB_ERR, platform::CB_ERR,
         [](ClockSettings& s) {
             // With nothing selected OK has no index to store, so 16 becomes 0 and -1 becomes 7,
             // the same pair the default settings hold.
             s.ForeColor = 0;
             s.BackColor = 7;
         }},
        {"a stored class name longer than typing gives stays whole",
         [&longName](ClockSettings& s) { s.ScreenSaverName = longName; }, 0, 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The OK of the previous case wrote into this object, so it is reset before the case makes
        // its own changes.
        context.settings = ClockSettings();
        c.stored(context.settings);
        // A copy taken before the dialog opens. OK writes to context.settings, and comparing that
        // object with itself would prove nothing.
        const ClockSettings opened = context.settings;
        Harness setup(resources::SetupDialog, state, SetupDialogProc);
        setup.Open();
        platform::Dialog& dialog = setup.Dialog();

        EXPECT_EQ(dialog.IsDlgButtonChecked(kSetupTopMost), opened.TopMost);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kSetupAttract), opened.Attract);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kSetupAntiCascade), opened.AntiCascade);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kSetupScreenSaverCheck), opened.ScreenSaverCheck);
        EXPECT_EQ(dialog.GetItemText(kSetupClassName, 100), opened.ScreenSaverName);
        // The field's enabling follows the screen saver flag, while the line before expects the
        // name to be shown either way.
        EXPECT_EQ(dialog.IsItemEnabled(kSetupClassName), opened.ScreenSaverCheck);
        EXPECT_EQ(dialog.GetItemText(kSetupFontName, 100), opened.FontName);
        EXPECT_EQ(dialog.GetCurSel(kSetupForeColor), c.foreSelected);
        EXPECT_EQ(dialog.GetCurSel(kSetupBackColor), c.backSelected);
        // The focus starts on OK and not on the first box, so Enter or space right after opening
        // accepts the settings.
        EXPECT_TRUE(Focused(dialog, platform::IDOK));

        EXPECT_TRUE(setup.Command(platform::IDOK));
        EXPECT_TRUE(setup.Ended());
        EXPECT_EQ(setup.Result(), 1);
        ClockSettings expected = opened;
        // A case that gives nullptr leaves the function empty, and calling an empty std::function
        // throws.
        if (c.afterOk) {
            c.afterOk(expected);
        }
        EXPECT_EQ(context.settings, expected);
    }
}

// Checks the filling of the three lists. The font list is sorted for reading, while the colour
// lists must keep the order of the table because an item's position is the index that gets stored.
TEST_F(SetupDialogTest, ListsTheFontsAsAUserReadsThemAndTheSixteenColoursInTableOrder) {
    // The order is chosen to tell sorting rules apart. Plain byte order would put "Zeta" before
    // "alpha", and "Arial" comes before "ARIAL" here so that a sort which swaps equal names is
    // caught.
    context.fontNames.names = {"Zeta",  "b font",    "Arial", Sjis("ＭＳ ゴシック"),
                               "alpha", "IPAGothic", "ARIAL"};
    context.settings.FontName = "IPAGothic";
    Harness setup(resources::SetupDialog, state, SetupDialogProc);
    setup.Open();
    platform::Dialog& dialog = setup.Dialog();

    std::vector<std::string> listed;
    for (int i = 0; i < dialog.GetCount(kSetupFontName); ++i) {
        listed.push_back(dialog.GetItemString(kSetupFontName, i));
    }
    // Letters without regard to case, names that compare equal in the order they came.
    const std::vector<std::string> expected{
        "alpha", "Arial", "ARIAL", "b font", "IPAGothic", "Zeta", Sjis("ＭＳ ゴシック")};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(dialog.GetItemText(kSetupFontName, 100), "IPAGothic");

    for (const int list : {kSetupForeColor, kSetupBackColor}) {
        SCOPED_TRACE(list);
        // Stops the test on a wrong count, since the loop below asks for sixteen items by
        // position.
        ASSERT_EQ(dialog.GetCount(list), 16);
        for (int i = 0; i < 16; ++i) {
            // The colour value travels as item data. The drawn swatch is checked by a test of its
            // own further down.
            EXPECT_EQ(dialog.GetItemData(list, i), resources::ColorTable[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(dialog.GetItemString(list, i), "") << "colour items have no text";
        }
    }
}

// Each case works a single control and names the one setting it may change. Comparing the whole
// settings object also catches a control that writes into a neighbour's field.
TEST_F(SetupDialogTest, EachControlStoresItsSettingOnOk) {
    struct Case {
        const char* name;
        // The user's action on the open dialog, and beside it the same change made by hand to
        // default settings.
        std::function<void(Harness&)> act;
        std::function<void(ClockSettings&)> changed;
    };
    // The boxes start checked by default, so one click turns each off. For colours the picked
    // position is the stored value: item 4 gives ForeColor 4. Item 0 of the font list has to be
    // "DejaVu Sans" in the fonts the test context offers.
    const Case cases[] = {
        {"box 101", [](Harness& h) { h.Click(kSetupTopMost); }, [](ClockSettings& s) { s.TopMost = false; }},
        {"box 102", [](Harness& h) { h.Click(kSetupAttract); }, [](ClockSettings& s) { s.Attract = false; }},
        {"box 103", [](Harness& h) { h.Click(kSetupAntiCascade); },
         [](ClockSettings& s) { s.AntiCascade = false; }},
        {"box 104", [](Harness& h) { h.Click(kSetupScreenSaverCheck); },
         [](ClockSettings& s) { s.ScreenSaverCheck = false; }},
        {"class name typed", [](Harness& h) { Retype(h.Dialog(), kSetupClassName, "xscreensaver"); },
         [](ClockSettings& s) { s.ScreenSaverName = "xscreensaver"; }},
        {"class name typed in Japanese", [](Harness& h) { Retype(h.Dialog(), kSetupClassName, "ｾｰﾊﾞｰ窓"); },
         [](ClockSettings& s) { s.ScreenSaverName = Sjis("ｾｰﾊﾞｰ窓"); }},
        {"font picked from the list", [](Harness& h) { Pick(h.Dialog(), kSetupFontName, 0); },
         [](ClockSettings& s) { s.FontName = "DejaVu Sans"; }},
        {"font no family has, typed", [](Harness& h) { Retype(h.Dialog(), kSetupFontName, "No Such Face"); },
         [](ClockSettings& s) { s.FontName = "No Such Face"; }},
        {"text colour", [](Harness& h) { Pick(h.Dialog(), kSetupForeColor, 4); },
         [](ClockSettings& s) { s.ForeColor = 4; }},
        {"background colour", [](Harness& h) { Pick(h.Dialog(), kSetupBackColor, 9); },
         [](ClockSettings& s) { s.BackColor = 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the change stored by the case before would still be there and the
        // comparison before OK would fail.
        context.settings = ClockSettings();
        Harness setup(resources::SetupDialog, state, SetupDialogProc);
        setup.Open();
        c.act(setup);
        // Looks at the settings between the action and OK, which a comparison at the end alone
        // could not tell from storing at once.
        EXPECT_EQ(context.settings, ClockSettings()) << "nothing changes before OK";
        setup.Command(platform::IDOK);
        ClockSettings expected;
        c.changed(expected);
        EXPECT_EQ(context.settings, expected);
    }
}

// The box is clicked three times from the unchecked state, and the name must survive each change
// of enabling. A field emptied while disabled would lose the user's text.
TEST_F(SetupDialogTest, TheScreenSaverBoxEnablesTheClassNameWhichKeepsItsText) {
    context.settings.ScreenSaverCheck = false;
    context.settings.ScreenSaverName = "Saver";
    Harness setup(resources::SetupDialog, state, SetupDialogProc);
    setup.Open();
    platform::Dialog& dialog = setup.Dialog();
    ASSERT_FALSE(dialog.IsItemEnabled(kSetupClassName));
    // The state expected after each click: the box starts off, so the clicks turn it on, off and
    // on again.
    for (const bool enabled : {true, false, true}) {
        setup.Click(kSetupScreenSaverCheck);
        EXPECT_EQ(dialog.IsItemEnabled(kSetupClassName), enabled);
        EXPECT_EQ(dialog.GetItemText(kSetupClassName, 100), "Saver");
    }
    // The command is sent directly here because its answer is what is being looked at. OK in the
    // first test answers TRUE instead.
    EXPECT_FALSE(setup.Command(kSetupScreenSaverCheck)) << "the box's command answers FALSE";
}

// The limits count bytes of the CP932 text, 59 for the class name and 31 for the face name, and a
// double-byte character is taken whole or not at all.
TEST_F(SetupDialogTest, TypedNamesStopAtTheirLimitAndOkStoresThemWhole) {
    struct Case {
        const char* name;
        int field;
        // Held as UTF-8 to stay readable in the source. The text read from the dialog and the
        // settings goes through Utf8 before it is compared.
        std::string typed;  // UTF-8
        std::string stored; // UTF-8
    };
    // Each 窓 takes two bytes: 57 letters and one of them make exactly 59, and a second would make
    // 61, so it is left out. For the font, 30 letters and 字 would make 32, so the field stops at
    // 30 and does not keep half a character.
    const Case cases[] = {
        {"60 bytes into the class name", kSetupClassName, std::string(60, 'a'), std::string(59, 'a')},
        {"a double-byte character that would pass byte 59", kSetupClassName, std::string(57, 'a') + "窓窓",
         std::string(57, 'a') + "窓"},
        {"32 bytes into the face name", kSetupFontName, std::string(32, 'f'), std::string(31, 'f')},
        {"a double-byte character that would pass byte 31", kSetupFontName, std::string(30, 'f') + "字",
         std::string(30, 'f')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.settings = ClockSettings();
        Harness setup(resources::SetupDialog, state, SetupDialogProc);
        setup.Open();
        Retype(setup.Dialog(), c.field, c.typed);
        // Asking for up to 100 is more than either limit allows, so a shortened text here was
        // shortened by the field and not by reading it.
        EXPECT_EQ(Utf8(setup.Dialog().GetItemText(c.field, 100)), c.stored) << "what the field shows";
        setup.Command(platform::IDOK);
        const std::string& stored =
            c.field == kSetupClassName ? context.settings.ScreenSaverName : context.settings.FontName;
        EXPECT_EQ(Utf8(stored), c.stored);
    }
}

// OK with no class name must be refused whether or not the screen saver check is on. The refusal
// has to come before anything is stored, which the changed TopMost box would reveal.
TEST_F(SetupDialogTest, AnEmptyClassNameWarnsKeepsTheDialogOpenAndStoresNothing) {
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "screen saver check on" : "screen saver check off");
        context.settings = ClockSettings();
        context.settings.ScreenSaverCheck = check;
        Harness setup(resources::SetupDialog, state, SetupDialogProc);
        setup.Open();
        platform::Dialog& dialog = setup.Dialog();
        // A second change, valid in itself. It must stay visible in the dialog yet not reach the
        // settings when OK is refused.
        setup.Click(kSetupTopMost);
        // Set directly and not typed, because in the pass with the check off the field is
        // disabled.
        dialog.SetItemText(kSetupClassName, "");
        // The record of message boxes goes on through both passes, so the test compares with the
        // count before OK.
        const std::size_t boxes = answers.MessageBoxes().size();
        // The answer has to be given beforehand: the box opens and is closed again while Command
        // is still running.
        answers.AnswerMessageBox(platform::IDOK);

        EXPECT_FALSE(setup.Command(platform::IDOK));

        ASSERT_EQ(answers.MessageBoxes().size(), boxes + 1);
        const platform::MessageBoxShown& shown = answers.MessageBoxes().back();
        EXPECT_EQ(Utf8(shown.text), "クラス名を入力してください.");
        EXPECT_EQ(Utf8(shown.caption), "環境設定");
        EXPECT_EQ(shown.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        EXPECT_EQ(shown.owner, &dialog);
        EXPECT_FALSE(setup.Ended());
        // Default settings with this pass's check flag are what the dialog was opened on, so
        // TopMost is expected to be still set.
        ClockSettings unchanged;
        unchanged.ScreenSaverCheck = check;
        EXPECT_EQ(context.settings, unchanged);
        // A disabled field cannot take the focus, so the focus is looked at only in the pass where
        // the field is enabled.
        if (check) {
            EXPECT_TRUE(Focused(dialog, kSetupClassName));
        }
        EXPECT_FALSE(dialog.IsDlgButtonChecked(kSetupTopMost)) << "what was changed stays shown";
    }
    // Both passes together, in order: each refusal beeps first and then shows its box.
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"beep", "message box", "beep", "message box"}));
}

// The file gives a name back without the blanks around it and without one pair of quotes: a name
// that would come back empty is refused as the empty one is, since it would hide the clock after the
// next start. What comes back with something in it is stored as typed.
TEST_F(SetupDialogTest, ANameTheFileWouldGiveBackEmptyIsRefused) {
    struct Case {
        const char* typed;
        bool refused;
    };
    // The outer blanks go first, then one pair of quotes. "  ''  " becomes '' and then nothing, so
    // it is refused. "' '" loses its quotes but keeps the blank between them, so it is accepted,
    // and it is stored with the quotes still on.
    const Case cases[] = {
        {" ", true},      {"   ", true},  {"''", true},       {"\"\"", true},
        {"  ''  ", true}, {"' '", false}, {"'Saver'", false}, {" Saver ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        context.settings = ClockSettings();
        Harness setup(resources::SetupDialog, state, SetupDialogProc);
        setup.Open();
        platform::Dialog& dialog = setup.Dialog();
        Retype(dialog, kSetupClassName, c.typed);
        const std::size_t boxes = answers.MessageBoxes().size();
        // An answer is prepared just for the cases that expect a box; an accepted name must end
        // the dialog without one.
        if (c.refused) {
            answers.AnswerMessageBox(platform::IDOK);
        }
        setup.Command(platform::IDOK);
        if (!c.refused) {
            EXPECT_EQ(setup.Result(), 1);
            // The quotes and outer blanks are still there: the check looks at what would remain of
            // the name but does not alter what is stored.
            EXPECT_EQ(context.settings.ScreenSaverName, c.typed);
            continue;
        }
        EXPECT_FALSE(setup.Ended());
        ASSERT_EQ(answers.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(Utf8(answers.MessageBoxes().back().text), "クラス名を入力してください.");
        EXPECT_EQ(Utf8(answers.MessageBoxes().back().caption), "環境設定");
        EXPECT_TRUE(Focused(dialog, kSetupClassName));
        EXPECT_EQ(context.settings, ClockSettings()) << "nothing stored";
    }
}

// Every control changed: the box to leave by is all that differs between the cases.
void ChangeEverything(platform::Dialog& dialog) {
    Retype(dialog, kSetupClassName, "Other"); // before box 104 disables the field
    for (const int box : {kSetupTopMost, kSetupAttract, kSetupAntiCascade, kSetupScreenSaverCheck}) {
        // Only the dialog is passed in, without a harness, so the boxes are clicked through Qt.
        // Each id listed must belong to a button, or the cast gives null.
        qobject_cast<QAbstractButton*>(dialog.Item(box))->click();
    }
    Retype(dialog, kSetupFontName, "Other Face");
    Pick(dialog, kSetupForeColor, 3);
    Pick(dialog, kSetupBackColor, 12);
}

// Runs the dialog through RunSetupDialog and leaves it by each way that must act like Cancel. All
// give the result 0 and unchanged settings, and those with a help page open it as well.
TEST_F(SetupDialogTest, CancelEscapeAndHelpAfterChangesLeaveTheSettingsAsTheyWere) {
    context.settings.ScreenSaverName = "Saver";
    // Outside the colour table on purpose. OK would replace such a value by one the clock can
    // paint, so finding 20 afterwards shows that nothing was written back, not even a corrected
    // value.
    context.settings.BackColor = 20;
    const ClockSettings before = context.settings;
    for (const LeaveCase& c : LeavesLikeCancel()) {
        SCOPED_TRACE(c.name);
        // A new catcher for each case, so the pages counted below belong to that case alone.
        HelpCatcher help;
        // Registered before RunSetupDialog, which does not return until the dialog has ended. The
        // function works the dialog while it is open.
        answers.AnswerDialog([&c](platform::Dialog& dialog) {
            ChangeEverything(dialog);
            c.leave(dialog);
        });
        EXPECT_EQ(RunSetupDialog(context.Context()), 0);
        EXPECT_EQ(context.settings, before);
        // Ends the test on a wrong count, so that the access to the first page below cannot run on
        // an empty list.
        ASSERT_EQ(help.opened.size(), c.helpPages);
        if (c.helpPages > 0) {
            EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-103.html")));
        }
    }
}

// Grabs the closed list and the open one as images and compares single pixels with the colour
// table, since the items have no text that could be read instead.
TEST_F(SetupDialogTest, ColourItemsAreDrawnAsSwatchesOfTheirColours) {
    context.settings.ForeColor = 4;
    answers.AnswerDialog([](platform::Dialog& dialog) {
        // The closed list shows its selection; the dropped list every colour in table order.
        const QImage closed = dialog.Item(kSetupForeColor)->grab().toImage();
        // Taken a third of the way across, on the swatch and away from the arrow at the right end
        // of the list.
        EXPECT_EQ(closed.pixel(closed.width() / 3, closed.height() / 2), ToRgb(resources::ColorTable[4]));

        QComboBox* combo = Combo(dialog, kSetupBackColor);
        combo->showPopup();
        // The popup needs its events handled before its items have their final places and can be
        // grabbed.
        SettleEvents();
        QAbstractItemView* view = combo->view();
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(i);
            const QModelIndex index = view->model()->index(i, 0);
            // The popup may not have room for all sixteen items at once, and an item outside the
            // viewport would not be in the grabbed image.
            view->scrollTo(index);
            const QRect item = view->visualRect(index);
            // With the frame three pixels in on every side, an item 9 high has frame rows 3 and 5
            // and the middle row 4 between them. At 8 the rows are 3 and 4, and the middle pixel
            // would hit the frame.
            ASSERT_GT(item.height(), 8);
            const QImage image = view->viewport()->grab(item).toImage();
            EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2),
                      ToRgb(resources::ColorTable[static_cast<std::size_t>(i)]));
            // The swatch's black frame three pixels inside the item.
            EXPECT_EQ(image.pixel(image.width() / 2, 3), qRgb(0, 0, 0));
            EXPECT_EQ(image.pixel(3, image.height() / 2), qRgb(0, 0, 0));
        }
        combo->hidePopup();
        dialog.EndDialog(0);
    });
    RunSetupDialog(context.Context());
}

// A key pressed where the dialog's focus is, as the user presses it.
TEST_F(SetupDialogTest, WorksFromTheKeyboardAlone) {
    // Starts with the check off, so the class name is disabled and takes no part in the tab order
    // until S turns the box on.
    context.settings.ScreenSaverCheck = false;
    answers.AnswerDialog([](platform::Dialog& dialog) {
        // Active, as a dialog the user works in is: shortcuts of the window take effect.
        dialog.activateWindow();
        SettleEvents();
        ASSERT_TRUE(dialog.isActiveWindow());
        EXPECT_TRUE(Focused(dialog, platform::IDOK)) << "the first tab stop";
        // Each step names a key and the control that must have the focus after it. From a button a
        // plain letter is enough, while from a list the step uses Alt. The order matters: S
        // enables the class name, which the next Tab then reaches.
        const KeyStep steps[] = {
            {"T toggles box 101", Qt::Key_T, Qt::NoModifier, kSetupTopMost},
            {"space toggles it back", Qt::Key_Space, Qt::NoModifier, kSetupTopMost},
            {"space again", Qt::Key_Space, Qt::NoModifier, kSetupTopMost},
            {"A", Qt::Key_A, Qt::NoModifier, kSetupAttract},
            {"C", Qt::Key_C, Qt::NoModifier, kSetupAntiCascade},
            {"S checks box 104", Qt::Key_S, Qt::NoModifier, kSetupScreenSaverCheck},
            {"Tab into the enabled class name", Qt::Key_Tab, Qt::NoModifier, kSetupClassName},
            {"Tab to the font", Qt::Key_Tab, Qt::NoModifier, kSetupFontName},
            {"Tab to the text colour", Qt::Key_Tab, Qt::NoModifier, kSetupForeColor},
            {"Down picks the next colour", Qt::Key_Down, Qt::NoModifier, kSetupForeColor},
            {"Tab to the background", Qt::Key_Tab, Qt::NoModifier, kSetupBackColor},
            {"Tab wraps to OK", Qt::Key_Tab, Qt::NoModifier, platform::IDOK},
            {"Tab to Cancel", Qt::Key_Tab, Qt::NoModifier, platform::IDCANCEL},
            {"F, the text colour's label", Qt::Key_F, Qt::NoModifier, kSetupForeColor},
            {"Alt+B from a list, the background's label", Qt::Key_B, Qt::AltModifier, kSetupBackColor},
            {"Down picks the next background", Qt::Key_Down, Qt::NoModifier, kSetupBackColor},
            {"Shift+Tab back to the text colour", Qt::Key_Backtab, Qt::ShiftModifier, kSetupForeColor},
        };
        WalkKeys(dialog, steps);
        EXPECT_TRUE(dialog.IsItemEnabled(kSetupClassName));
        // Pressed while a colour list has the focus, so the result 1 below shows that Enter means
        // OK from there too.
        Press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(RunSetupDialog(context.Context()), 1);
    // The keys replayed on default settings: T and two spaces toggle TopMost three times and leave
    // it off, and each Down moves a colour by one, from 0 to 1 and from 7 to 8. The check is on
    // again through S, as in the defaults.
    ClockSettings expected;
    expected.TopMost = false;
    expected.Attract = false;
    expected.AntiCascade = false;
    expected.ForeColor = 1;
    expected.BackColor = 8;
    EXPECT_EQ(context.settings, expected);
}

// T changes a box first, so there is something to discard when H opens the help and ends the
// dialog with 0.
TEST_F(SetupDialogTest, TheHelpMnemonicOpensContext103AndEndsLikeCancel) {
    HelpCatcher help;
    answers.AnswerDialog([](platform::Dialog& dialog) {
        Press(dialog, Qt::Key_T);
        Press(dialog, Qt::Key_H);
        EXPECT_TRUE(dialog.Ended());
    });
    EXPECT_EQ(RunSetupDialog(context.Context()), 0);
    EXPECT_EQ(context.settings, ClockSettings());
    ASSERT_EQ(help.opened.size(), 1u);
    EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-103.html")));
}

} // namespace
} // namespace kirandel::testing
