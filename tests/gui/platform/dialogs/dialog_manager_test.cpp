// The dialog manager: control operations by id, notifications, keys, focus and the modal loop.
#include "tests/gui/dialog_test_support.h"
#include "tests/gui/settle_events.h"

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_paint.h"
#include "tests/support/sjis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <array>

namespace kirandel::testing {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::Dialog;
using platform::DialogTemplate;
using K = platform::ControlKind;

// The flags split the controls into groups: one that carries kGroup starts a group, which runs up
// to the next control that carries it.
constexpr std::uint32_t kTab = platform::kTabStop;
constexpr std::uint32_t kGroup = platform::kGroup;

// The order of the entries matters to the tests. Group membership follows it: 1, 2 and 900 are one
// group because 10 is the next entry with kGroup, while 12 and 13 are another and 14 and 15 a
// third. The label without an id must stay directly before 19, since its mnemonic leads to the
// field after it. The text of 11 is written in pieces because \x1E followed by C would be read as
// one longer hex escape.
constexpr std::array kControls{
    ControlTemplate{1, K::DefPushButton, kGroup | kTab, "OK", {150, 6, 42, 14}, {}},
    ControlTemplate{2, K::PushButton, kTab, "ｷｬﾝｾﾙ", {150, 23, 42, 14}, {}},
    ControlTemplate{900, K::PushButton, kTab, "ﾍﾙﾌﾟ(&H)", {150, 40, 42, 14}, {}},
    ControlTemplate{
        10, K::Edit, platform::kBorder | platform::kAutoHScroll | kGroup | kTab, "", {8, 6, 100, 12}, {}},
    ControlTemplate{11,
                    K::AutoCheckBox,
                    kTab,
                    "チャイムの間隔(\x1E"
                    "C\x1F"
                    "ﾁ)",
                    {8, 22, 100, 10},
                    {}},
    ControlTemplate{12, K::AutoRadioButton, kGroup | kTab, "&60分", {8, 34, 40, 10}, {}},
    ControlTemplate{13, K::AutoRadioButton, 0, "&30分", {50, 34, 40, 10}, {}},
    ControlTemplate{14, K::AutoRadioButton, kGroup | kTab, "12時間", {8, 46, 40, 10}, {}},
    ControlTemplate{15, K::AutoRadioButton, 0, "24時間", {50, 46, 40, 10}, {}},
    ControlTemplate{16, K::ComboBox, platform::kSort | kGroup | kTab, "", {8, 58, 100, 50}, {}},
    ControlTemplate{17, K::DropDownList, kTab, "", {8, 74, 100, 50}, {}},
    ControlTemplate{18, K::ListBox, platform::kNotify | platform::kBorder | kTab, "", {8, 90, 100, 40}, {}},
    ControlTemplate{platform::kNoControlId, K::LeftText, 0, "ﾀｲﾏｰ(&T):", {112, 60, 34, 9}, {}},
    ControlTemplate{19, K::Edit, platform::kBorder | kTab, "", {112, 72, 30, 12}, {}},
    ControlTemplate{20, K::VScrollBar, 0, "", {143, 72, 8, 12}, {}},
    ControlTemplate{21, K::DropDownList, platform::kOwnerDrawFixed | kTab, "", {112, 90, 40, 50}, {}},
    ControlTemplate{22, K::LeftText, 0, "", {112, 110, 80, 9}, {}},
};
// The size is in dialog units, as are the rectangles of the controls, so pixel sizes follow from
// the font; tests that need pixels read them from the open dialog.
constexpr DialogTemplate kTestDialog{"TestDialog", "テスト", 200, 135, "ＭＳ ゴシック", 10, kControls};

using DialogManager = DialogTest;

// The answer is queued first and runs while DialogBox is in its modal loop, so its checks see an
// open dialog. The value it gives to EndDialog is what DialogBox then returns.
TEST_F(DialogManager, TextsGoInAndOutAsCp932AndReadsNeverSplitACharacter) {
    RecordingProc proc;
    answers.AnswerDialog([](Dialog& dialog) {
        // Each kanji takes two bytes in CP932, so this text is 6 + 3 = 9 bytes long. The second
        // argument of GetItemText counts such bytes, not characters.
        dialog.SetItemText(10, Sjis("日本語abc"));
        EXPECT_EQ(Utf8(dialog.GetItemText(10, 100)), "日本語abc");
        EXPECT_EQ(Utf8(dialog.GetItemText(10, 5)), "日本"); // 5 bytes would end inside 語
        // Nine is exactly the length of the text and gives all of it back, so the count leaves no
        // room for a terminator.
        EXPECT_EQ(Utf8(dialog.GetItemText(10, 9)), "日本語abc");
        EXPECT_EQ(dialog.GetItemText(10, 0), "");

        // Labels and buttons give back the bytes they were given, mnemonic marks included.
        const std::string pair = Sjis("表示形式(\x1E"
                                      "F\x1F"
                                      "ﾌ)...");
        dialog.SetItemText(22, pair);
        EXPECT_EQ(dialog.GetItemText(22, 100), pair);
        // The label shows the Latin half of the pair alone. The kana cannot be rebuilt from that,
        // so GetItemText has to answer from the bytes it was given and not from the widget's text.
        EXPECT_EQ(qobject_cast<QLabel*>(dialog.Item(22))->text(), QString::fromUtf8("表示形式(F)..."));
        // On a button the Latin letter becomes Qt's own & mnemonic, where the label above shows it
        // plain.
        EXPECT_EQ(qobject_cast<QAbstractButton*>(dialog.Item(11))->text(),
                  QString::fromUtf8("チャイムの間隔(&C)"));

        // A text set by the program shows its beginning, as long as it is.
        auto* edit = qobject_cast<QLineEdit*>(dialog.Item(10));
        dialog.SetItemText(10, std::string(200, 'x'));
        EXPECT_EQ(edit->cursorPosition(), 0);

        // The last argument chooses signed or not. Unsigned, -1 is written as its low 16 bits,
        // 0xFFFF = 65535, and not as a 32-bit number.
        dialog.SetItemInt(19, -1, false);
        EXPECT_EQ(dialog.GetItemText(19, 10), "65535");
        dialog.SetItemInt(19, -1, true);
        EXPECT_EQ(dialog.GetItemText(19, 10), "-1");

        dialog.SetCaption(Sjis("都市情報の追加"));
        EXPECT_EQ(Utf8(dialog.Caption()), "都市情報の追加");
        dialog.EndDialog(1);
    });
    EXPECT_EQ(platform::DialogBox(kTestDialog, nullptr, proc.Proc()), 1);
    // Every text the program sets in an edit field is a change the field reports.
    EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 10, platform::EN_CHANGE));
    // Field 19 was filled through SetItemInt alone, so this shows that a number set by the program
    // is reported just as a text is.
    EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 19, platform::EN_CHANGE));
}

// There is no EndDialog in this answer: the last click, on button 1, is what closes the dialog
// with 1.
TEST_F(DialogManager, ButtonsChecksAndRadioGroups) {
    RecordingProc proc;
    answers.AnswerDialog([&proc](Dialog& dialog) {
        // Checked by the program first, so the click that follows has to clear the box; a click
        // that only ever set the check would fail here.
        dialog.CheckDlgButton(11, true);
        EXPECT_TRUE(dialog.IsDlgButtonChecked(11));
        QTest::mouseClick(dialog.Item(11), Qt::LeftButton);
        EXPECT_FALSE(dialog.IsDlgButtonChecked(11)); // an auto check box toggles itself
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 11, platform::BN_CLICKED));

        // The first two arguments are the range that is cleared, the third the button to check.
        // Two calls with separate ranges leave one check in each group, 13 and 14, which the click
        // on 12 needs to show that 14 is left alone.
        dialog.CheckRadioButton(12, 13, 13);
        dialog.CheckRadioButton(14, 15, 14);
        EXPECT_FALSE(dialog.IsDlgButtonChecked(12));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(13));
        // A click moves the check within its own group only.
        QTest::mouseClick(dialog.Item(12), Qt::LeftButton);
        EXPECT_TRUE(dialog.IsDlgButtonChecked(12));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(13));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(14));
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 12, platform::BN_CLICKED));
        // A value outside the range leaves the whole range cleared.
        dialog.CheckRadioButton(12, 13, 17);
        EXPECT_FALSE(dialog.IsDlgButtonChecked(12));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(13));

        dialog.EnableItem(900, false);
        EXPECT_FALSE(dialog.IsItemEnabled(900));
        EXPECT_FALSE(dialog.Item(900)->isEnabled());
        // Enabled again before the click, because Qt gives no mouse clicks to a disabled widget
        // and the notification looked for would not come.
        dialog.EnableItem(900, true);
        QTest::mouseClick(dialog.Item(900), Qt::LeftButton);
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 900, platform::BN_CLICKED));
        QTest::mouseClick(dialog.Item(1), Qt::LeftButton);
    });
    EXPECT_EQ(platform::DialogBox(kTestDialog, nullptr, proc.Proc()), 1);
}

// Covers the four kinds of list in the template: 16 sorted with an edit field, 17 unsorted, 21
// with data in place of texts, and 18 a list box.
TEST_F(DialogManager, ListsSelectWithTheErrorValueForNone) {
    RecordingProc proc;
    answers.AnswerDialog([&proc](Dialog& dialog) {
        // Sorted: each text goes to its place, and the index it got is returned.
        EXPECT_EQ(dialog.AddString(16, "Mincho"), 0);
        // The order ignores case: by bytes "gothic" would come after "Mincho", as 'g' is 0x67 and
        // 'M' is 0x4D, and its index would be 1. At 0 it pushes "Mincho" to 1, so "Sans" lands at
        // 2.
        EXPECT_EQ(dialog.AddString(16, "gothic"), 0);
        EXPECT_EQ(dialog.AddString(16, "Sans"), 2);
        EXPECT_EQ(dialog.GetItemString(16, 1), "Mincho");
        EXPECT_EQ(dialog.GetCurSel(16), platform::CB_ERR); // adding selects nothing
        // The combo box's edit field takes a text that is not among its items.
        dialog.SetItemText(16, "NoSuchFont");
        EXPECT_EQ(dialog.GetItemText(16, 31), "NoSuchFont");
        EXPECT_EQ(dialog.AddString(16, "Zen"), 3);
        EXPECT_EQ(dialog.GetItemText(16, 31), "NoSuchFont"); // the edit field keeps its text

        // List 17 has no kSort, so the items stay in the order they are added and "H06" is at
        // index 2. Sorted, "1994" and "94" would come first too, but the caller may count on the
        // order here.
        for (const char* item : {"1994", "94", "H06"}) {
            dialog.AddString(17, Sjis(item));
        }
        EXPECT_EQ(dialog.GetCount(17), 3);
        EXPECT_EQ(dialog.SetCurSel(17, 2), 2);
        EXPECT_EQ(dialog.GetCurSel(17), 2);
        EXPECT_EQ(dialog.GetItemText(17, 10), "H06");
        // An index past the end does two things: it returns the error value and it clears the
        // selection, here the one left at 2.
        EXPECT_EQ(dialog.SetCurSel(17, 7), platform::CB_ERR);
        EXPECT_EQ(dialog.GetCurSel(17), platform::CB_ERR);
        dialog.ResetContent(17);
        EXPECT_EQ(dialog.GetCount(17), 0);

        // The owner-drawn list holds a number for each item, here a colour, and gives back the
        // item's index as AddString does.
        EXPECT_EQ(dialog.AddItemData(21, platform::Rgb(255, 0, 0)), 0);
        EXPECT_EQ(dialog.GetItemData(21, 0), platform::Rgb(255, 0, 0));

        for (const char* city : {"標準時刻", "ロンドン", "ニューヨーク"}) {
            dialog.AddString(18, Sjis(city));
        }
        EXPECT_EQ(dialog.GetCurSel(18), platform::LB_ERR);
        EXPECT_EQ(dialog.SetCurSel(18, 1), 1);
        EXPECT_EQ(dialog.GetCurSel(18), 1);
        // This has to be checked before the click below, which makes the list send the very
        // notification that must not have been seen yet.
        EXPECT_FALSE(proc.Got(platform::WM_COMMAND, 18, platform::LBN_SELCHANGE)); // the program's own choice
        auto* list = qobject_cast<QListWidget*>(dialog.Item(18));
        // Item rectangles of a QListWidget are in viewport coordinates, so the click goes to the
        // viewport and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        EXPECT_EQ(dialog.GetCurSel(18), 2);
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 18, platform::LBN_SELCHANGE));
        // The list box keeps the rule of the drop-down list: a bad index is an error and also
        // drops the selection made by the click.
        EXPECT_EQ(dialog.SetCurSel(18, 20), platform::LB_ERR);
        EXPECT_EQ(dialog.GetCurSel(18), platform::LB_ERR);
        dialog.EndDialog(1);
    });
    EXPECT_EQ(platform::DialogBox(kTestDialog, nullptr, proc.Proc()), 1);
}

TEST_F(DialogManager, SetTopIndexScrollsAListBoxSoTheItemIsItsTopLine) {
    answers.AnswerDialog([](Dialog& dialog) {
        // Thirty items leave enough lines below item 7 for it to scroll to the top; a list near
        // its end could not scroll that far.
        for (int i = 0; i < 30; ++i) {
            dialog.AddString(18, "item " + std::to_string(i));
        }
        auto* list = qobject_cast<QListWidget*>(dialog.Item(18));
        // The return value is 0 for success, not the index that was on top or is now.
        EXPECT_EQ(dialog.SetTopIndex(18, 7), 0);
        EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 7);
        // The items are 0 to 29, so 30 is the first bad index. It must leave the list where it
        // was, with 7 still on top.
        EXPECT_EQ(dialog.SetTopIndex(18, 30), platform::LB_ERR);
        EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 7);
        dialog.AddString(17, "94");
        EXPECT_EQ(dialog.SetTopIndex(17, 0), platform::LB_ERR); // a drop-down list has no top line
        dialog.EndDialog(0);
    });
    // The temporary RecordingProc lives until the end of the full expression, which is the whole
    // DialogBox call, so the procedure made from it can be used for as long as the dialog is open.
    platform::DialogBox(kTestDialog, nullptr, RecordingProc{}.Proc());
}

TEST_F(DialogManager, AMinimisedDialogComesBackAtOnce) {
    answers.AnswerDialog([](Dialog& dialog) {
        dialog.showMinimized();
        // The state is read only after the events set off by the minimising have run.
        SettleEvents();
        EXPECT_FALSE(dialog.isMinimized());
        EXPECT_TRUE(dialog.isVisible());
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTestDialog, nullptr, RecordingProc{}.Proc());
}

// Neither way calls EndDialog here. Both must reach the procedure as one IDCANCEL command and make
// DialogBox return 0, so a procedure need not tell them apart.
TEST_F(DialogManager, EscapeAndTheCloseButtonAreCommandTwo) {
    for (const bool close : {false, true}) {
        RecordingProc proc;
        answers.AnswerDialog([close](Dialog& dialog) {
            if (close) {
                dialog.close();
            } else {
                // The key goes to an edit field, which shows that Escape works while a field has
                // the focus and is not kept by it.
                QTest::keyClick(dialog.Item(10), Qt::Key_Escape);
            }
        });
        EXPECT_EQ(platform::DialogBox(kTestDialog, nullptr, proc.Proc()), 0) << close;
        // Exactly one message: a second one, such as a close message beside the command, would
        // fail. The ASSERT also guards the index below from an empty list.
        ASSERT_EQ(proc.received.size(), 1u) << close;
        EXPECT_EQ(proc.received[0],
                  (Received{platform::WM_COMMAND, platform::IDCANCEL, platform::BN_CLICKED}));
    }
}

TEST_F(DialogManager, EnterIsTheDefaultButtonAndADisabledCancelRefusesEscape) {
    RecordingProc proc;
    answers.AnswerDialog([&proc](Dialog& dialog) {
        // Escape stands for button 2, so while that is disabled the key neither ends the dialog
        // nor sends the procedure anything.
        dialog.EnableItem(2, false);
        QTest::keyClick(dialog.Item(10), Qt::Key_Escape);
        EXPECT_FALSE(dialog.Ended());
        EXPECT_TRUE(proc.received.empty());
        // Return is typed in the edit field, yet it is button 1, the DefPushButton of the
        // template, that is pressed; the dialog ends with 1.
        QTest::keyClick(dialog.Item(10), Qt::Key_Return);
    });
    EXPECT_EQ(platform::DialogBox(kTestDialog, nullptr, proc.Proc()), 1);
    EXPECT_TRUE(proc.Got(platform::WM_COMMAND, platform::IDOK, platform::BN_CLICKED));
}

TEST_F(DialogManager, TrueFromInitFocusesTheFirstTabStopFalseKeepsTheProceduresChoice) {
    RecordingProc first;
    // Runs for the dialog's first message, before the focus is given. Returning true leaves the
    // focus to the dialog manager, which passes the disabled 1 and takes 2, the next tab stop.
    first.init = [](Dialog& dialog) {
        dialog.EnableItem(1, false); // the first tab stop, now skipped
        return true;
    };
    answers.AnswerDialog([](Dialog& dialog) {
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(2));
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTestDialog, nullptr, first.Proc());

    RecordingProc own;
    own.init = [](Dialog& dialog) {
        dialog.SetItemText(19, "42");
        // The text is set before the selection, because setting a text in a QLineEdit drops the
        // selection it had. The range 0 to -1 selects the whole text.
        dialog.SetItemFocus(19);
        dialog.SetEditSelection(19, 0, -1);
        return false;
    };
    answers.AnswerDialog([](Dialog& dialog) {
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(19));
        EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Item(19))->selectedText(), "42");
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTestDialog, nullptr, own.Proc());
}

TEST_F(DialogManager, MnemonicsClickButtonsToggleBoxesAndLeadLabelsToTheirField) {
    RecordingProc proc;
    answers.AnswerDialog([&proc](Dialog& dialog) {
        // The two-way mnemonic acts on its Latin letter.
        QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(dialog.IsDlgButtonChecked(11));
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 11, platform::BN_CLICKED));
        // A label's mnemonic puts the focus on the field after it.
        QTest::keyClick(&dialog, Qt::Key_T, Qt::AltModifier);
        // The label has no id of its own to go by; 19 is found as the entry after it in the
        // template.
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(19));
        // Without Alt where the focused control takes no letters; in an edit field the letter is text.
        dialog.Item(11)->setFocus();
        // The check box takes no letters, so a plain H acts as the mnemonic of 900, whose text
        // holds (&H).
        QTest::keyClick(dialog.Item(11), Qt::Key_H);
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 900, platform::BN_CLICKED));
        // T is the label's mnemonic too, but typed in an edit field it must arrive as text and not
        // move on to 19.
        QTest::keyClick(dialog.Item(10), Qt::Key_T);
        EXPECT_EQ(dialog.GetItemText(10, 10), "t");
        // A digit mnemonic.
        QTest::keyClick(&dialog, Qt::Key_3, Qt::AltModifier);
        // The text of 13 is "&30分" and that of 12 "&60分", so Alt+3 picks 13.
        EXPECT_TRUE(dialog.IsDlgButtonChecked(13));
        dialog.EndDialog(1);
    });
    platform::DialogBox(kTestDialog, nullptr, proc.Proc());
}

TEST_F(DialogManager, ArrowsMoveRoundAButtonsGroupAndCheckTheRadioButtonTheyReach) {
    RecordingProc proc;
    answers.AnswerDialog([&proc](Dialog& dialog) {
        // A group with nothing checked: the arrow checks the button it reaches, whatever the layout.
        dialog.CheckRadioButton(12, 13, 0);
        // Buttons 12 and 13 lie side by side, yet Down goes from one to the other: the arrows
        // follow the order in the template, not the places on the screen.
        dialog.Item(12)->setFocus();
        QTest::keyClick(dialog.Item(12), Qt::Key_Down);
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(13));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(13));
        EXPECT_TRUE(proc.Got(platform::WM_COMMAND, 13, platform::BN_CLICKED));
        // Round the end of the group, and never into the next group.
        QTest::keyClick(dialog.Item(13), Qt::Key_Right);
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(12));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(12));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(13));
        // Up from the first button of the group goes round to its last, 13, and the check goes
        // with it. Button 14 of the next group keeps its state.
        QTest::keyClick(dialog.Item(12), Qt::Key_Up);
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(13));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(13));
        EXPECT_FALSE(dialog.IsDlgButtonChecked(14));
        // A disabled button is passed over.
        dialog.EnableItem(12, false);
        // Left from 13 would reach 12. That is disabled, so the search goes on round the group and
        // comes back to 13 itself, and the focus stays.
        QTest::keyClick(dialog.Item(13), Qt::Key_Left);
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(13));
        dialog.EnableItem(12, true);
        // Push buttons of one group: focus only, round the end.
        dialog.Item(1)->setFocus();
        // Up from 1 goes round to 900, the last of the group 1, 2, 900, and Down from there comes
        // back to 1.
        QTest::keyClick(dialog.Item(1), Qt::Key_Up);
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(900));
        QTest::keyClick(dialog.Item(900), Qt::Key_Down);
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(1));
        // Unlike a radio button, a push button reached by an arrow must not be clicked, or moving
        // the focus would run its command.
        EXPECT_FALSE(proc.Got(platform::WM_COMMAND, 900, platform::BN_CLICKED));
        dialog.EndDialog(1);
    });
    EXPECT_EQ(platform::DialogBox(kTestDialog, nullptr, proc.Proc()), 1);
}

TEST_F(DialogManager, SpinArrowsSendLineUpAndDownThenEndScroll) {
    RecordingProc proc;
    answers.AnswerDialog([](Dialog& dialog) {
        QWidget* arrows = dialog.Item(20);
        // The points are near the top and the bottom edge, well inside the two halves of the
        // control, so they hit the two arrows whatever its height in pixels.
        const QPoint upper(arrows->width() / 2, 2);
        const QPoint lower(arrows->width() / 2, arrows->height() - 3);
        // Press and release are sent apart because each has its message: the press moves by a
        // line, the release ends the scrolling.
        QTest::mousePress(arrows, Qt::LeftButton, {}, upper);
        QTest::mouseRelease(arrows, Qt::LeftButton, {}, upper);
        QTest::mousePress(arrows, Qt::LeftButton, {}, lower);
        QTest::mouseRelease(arrows, Qt::LeftButton, {}, lower);
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTestDialog, nullptr, proc.Proc());
    // The whole list is compared, so the order counts and an extra message, for instance a command
    // sent by the arrows, would fail.
    const std::vector<Received> expected{{platform::WM_VSCROLL, 20, platform::SB_LINEUP},
                                         {platform::WM_VSCROLL, 20, platform::SB_ENDSCROLL},
                                         {platform::WM_VSCROLL, 20, platform::SB_LINEDOWN},
                                         {platform::WM_VSCROLL, 20, platform::SB_ENDSCROLL}};
    EXPECT_EQ(proc.received, expected);
}

TEST_F(DialogManager, OwnerDrawnItemsAreDrawnByTheProcedureWithTheirData) {
    std::vector<platform::DrawItemStruct> drawn;
    auto proc = [&drawn](Dialog& dialog, const platform::DialogMessage& message) {
        if (message.message == platform::WM_INITDIALOG) {
            // Two colours with the second selected: red in the closed list shows that the selected
            // item's data is handed over, and not just that of the first item.
            dialog.AddItemData(21, platform::Rgb(0, 0, 255));
            dialog.AddItemData(21, platform::Rgb(255, 0, 0));
            dialog.SetCurSel(21, 1);
            return true;
        }
        if (message.message == platform::WM_DRAWITEM) {
            // The struct is copied so that the checks can read it after the message has been
            // handled.
            drawn.push_back(*message.drawItem);
            platform::FillRect(message.drawItem->hDC, message.drawItem->rcItem, message.drawItem->itemData);
            return true;
        }
        return false;
    };
    answers.AnswerDialog([&drawn](Dialog& dialog) {
        // Showing the dialog may already have drawn the item. Cleared here, the list's first entry
        // comes from the grab below, which paints the control at once.
        drawn.clear();
        const QImage image = dialog.Item(21)->grab().toImage();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front().CtlID, 21);
        EXPECT_EQ(drawn.front().itemID, 1);
        EXPECT_EQ(drawn.front().itemAction, platform::ODA_DRAWENTIRE);
        EXPECT_EQ(drawn.front().itemData, platform::Rgb(255, 0, 0));
        const platform::Rect r = drawn.front().rcItem;
        // The item's rectangle is used directly on the image of the control, so it must count from
        // the control's own corner. Its middle has the colour the procedure filled it with.
        EXPECT_EQ(image.pixelColor((r.left + r.right) / 2, (r.top + r.bottom) / 2), QColor(255, 0, 0));
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTestDialog, nullptr, proc);
}

TEST_F(DialogManager, PostedMessagesComeAfterTheCurrentOneSentOnesAtOnce) {
    std::vector<std::uintptr_t> order;
    auto proc = [&order](Dialog& dialog, const platform::DialogMessage& message) {
        if (message.message == platform::WM_USER + 1) {
            order.push_back(message.wParam);
            if (message.wParam == 3) {
                // The answer below never ends the dialog; the posted message does, with 5, so
                // DialogBox returning 5 shows that it was delivered.
                dialog.EndDialog(5);
            }
        }
        return false;
    };
    answers.AnswerDialog([&order](Dialog& dialog) {
        // Posted first, yet seen last. The sent 1 runs the procedure inside the call, then the
        // answer adds its own 2, and only processEvents lets the posted 3 through, which gives 1,
        // 2, 3.
        dialog.PostDialogMessage(platform::WM_USER + 1, 3, 0);
        dialog.SendDialogMessage(platform::WM_USER + 1, 1, 0);
        order.push_back(2);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(platform::DialogBox(kTestDialog, nullptr, proc), 5);
    EXPECT_EQ(order, (std::vector<std::uintptr_t>{1, 2, 3}));
}

TEST(DialogManagerLoop, TimersKeepFiringWhileADialogIsOpen) {
    // No queued answer: a timer of the program's own ends the dialog from inside its loop.
    int ticks = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&ticks] {
        // Compared with == so that EndDialog is called for the third tick alone, though the timer
        // goes on counting afterwards.
        if (++ticks == 3) {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                dialog->EndDialog(7);
            }
        }
    });
    tick.start();
    RecordingProc proc;
    EXPECT_EQ(platform::DialogBox(kTestDialog, nullptr, proc.Proc()), 7);
    // At least 3, since more ticks may come before the loop is left.
    EXPECT_GE(ticks, 3);
}

TEST_F(DialogManager, WindowMovesAndResizesFrameIncluded) {
    answers.AnswerDialog([](Dialog& dialog) {
        const platform::Rect before = dialog.GetWindowRect();
        // The size is taken from the open dialog and not written down, as it depends on the font
        // and on the frame around it.
        const int width = before.right - before.left;
        const int height = before.bottom - before.top;
        dialog.MoveWindow(24, 30, width, height / 2, true);
        const platform::Rect after = dialog.GetWindowRect();
        // MoveWindow takes a width and a height, GetWindowRect gives edges, so the right edge is
        // 24 + width. Both count the frame; if only one did, the two would differ by its extents.
        EXPECT_EQ(after, (platform::Rect{24, 30, 24 + width, 30 + height / 2}));
        dialog.EndDialog(0);
    });
    platform::DialogBox(kTestDialog, nullptr, RecordingProc{}.Proc());
}

} // namespace
} // namespace kirandel::testing
