// What a screen reader gets of every template's controls: each named by its label (the mnemonic's "&"
// left out) with its role, labels leading only to what they name, and the check boxes, radio buttons and
// spin arrows worked through their actions as a click works them.
#include "tests/gui/dialog_harness.h"
#include "tests/gui/dialog_test_support.h"

#include "dialogs/setup_dialog.h"
#include "dialogs/sound_dialog.h"
#include "dialogs/timer_dialog.h"
#include "platform/dialogs/dialog.h"
#include "resources/dialog_templates.h"
#include "tests/gui/settle_events.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kirandel::testing {
namespace {

using platform::ControlKind;
using platform::DialogTemplate;
using R = QAccessible::Role;

// The tests that loop over the templates see only those listed here, so a new template has to be
// added to be checked.
const DialogTemplate* const kAll[] = {
    &resources::SetupDialog,  &resources::FormDialog,  &resources::LocalDialog,
    &resources::UpdateDialog, &resources::AlarmDialog, &resources::ChimeDialog,
    &resources::TimerDialog,  &resources::SoundDialog, &resources::AboutBox};

// The handler declines every message, so no dialog procedure fills or changes the controls: what
// the tests read comes from the template and the Dialog class alone.
std::unique_ptr<platform::Dialog> Build(const DialogTemplate& t) {
    return std::make_unique<platform::Dialog>(
        t, nullptr, [](platform::Dialog&, const platform::DialogMessage&) { return false; });
}

// The control's interface as an assistive technology gets it.
QAccessibleInterface* Accessible(platform::Dialog& dialog, int id) {
    // The toolkit keeps the interface, so callers don't delete it. An id without a widget gives
    // null, and most callers use the result unchecked, so the id must exist in the template.
    return QAccessible::queryAccessibleInterface(dialog.Item(id));
}

std::string Name(QAccessibleInterface* iface) {
    return iface->text(QAccessible::Name).toStdString();
}

// The expected role is stated here independently of the dialog code. There is no default case, so
// a compiler can warn when a new kind is missing; such a kind falls through to NoRole, and the
// comparison fails for a control with a real role.
R RoleOfKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return R::Button;
    case ControlKind::AutoCheckBox:
        return R::CheckBox;
    case ControlKind::AutoRadioButton:
        return R::RadioButton;
    case ControlKind::GroupBox:
        return R::Grouping;
    case ControlKind::LeftText:
    case ControlKind::CenteredText:
    case ControlKind::RightText:
        return R::StaticText;
    case ControlKind::Icon:
        return R::Graphic;
    case ControlKind::Edit:
        return R::EditableText;
    case ControlKind::ComboBox:
    case ControlKind::DropDownList:
        return R::ComboBox;
    case ControlKind::ListBox:
        return R::List;
    case ControlKind::VScrollBar:
        // The arrows beside a number field are a VScrollBar in the template, yet they are
        // announced as a spin box because they step a value.
        return R::SpinBox;
    }
    return R::NoRole;
}

// Every control of every template: its role by its kind; every control but the icon is named, and no
// two that take the focus share a name.
TEST(DialogAccessibility, EveryControlHasItsRoleAndANameOfItsOwn) {
    for (const DialogTemplate* t : kAll) {
        SCOPED_TRACE(std::string(t->name));
        auto dialog = Build(*t);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog.get());
        // Fatal, since the window is used on the next line; it ends the whole test, not only the
        // turn of this template.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->role(), R::Dialog);
        // Fresh for each dialog: an "OK" in two dialogs is no clash, but two within one dialog
        // are.
        std::set<std::string> focusNames;
        std::size_t i = 0;
        for (const platform::ControlTemplate& control : t->controls) {
            // The index counts from 0 and is advanced before the `continue` below, so it is the
            // control's position in the template even after skipped labels.
            SCOPED_TRACE("control " + std::to_string(i++) + " " + std::string(control.text));
            QWidget* widget = control.id != platform::kNoControlId ? dialog->Item(control.id) : nullptr;
            if (widget == nullptr) {
                continue; // labels and the icon: covered by the tables below
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            EXPECT_EQ(iface->role(), RoleOfKind(control.kind));
            const std::string name = Name(iface);
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name.find('&'), std::string::npos);
            // Controls that the keyboard cannot reach may repeat a name, as the arrows next to a
            // field do: 701 and 702 are both "ﾀｲﾏｰ(T):" in the table below. insert().second is
            // false when the name is already in the set.
            if (widget->focusPolicy() != Qt::NoFocus) {
                EXPECT_TRUE(focusNames.insert(name).second) << name << " twice";
            }
        }
    }
}

// The names, by control id, as a screen reader reads them.
TEST(DialogAccessibility, FieldsAreNamedByTheirLabels) {
    struct Case {
        const DialogTemplate* dialog;
        std::map<int, std::string> names;
    };
    // Built by a loop because the rows differ only in their number. For n = 3 the ids are 503, 513
    // and 523, named "ｱﾗｰﾑ3", "ｱﾗｰﾑ3 時間" and "ｱﾗｰﾑ3 コメント". With n up to 10 the three ranges
    // 501-510, 511-520 and 521-530 meet but do not overlap.
    std::map<int, std::string> alarms;
    for (int n = 1; n <= 10; ++n) {
        const std::string row = "ｱﾗｰﾑ" + std::to_string(n);
        alarms[500 + n] = row;
        alarms[510 + n] = row + " 時間";
        alarms[520 + n] = row + " コメント";
    }
    alarms[800] = "ｻｳﾝﾄﾞ(S)";
    // Names are compared exactly, half-width katakana, colon and mnemonic letter in brackets
    // included. Where a field sits in a grid, its row and column texts are joined by a space, row
    // first: 406 and 408 share "指定月:" and differ in "開始日" and "終了日". A control left out here is
    // still covered by the general test above.
    const Case cases[] = {
        {&resources::SetupDialog,
         {{1, "OK"},
          {2, "ｷｬﾝｾﾙ"},
          {900, "ﾍﾙﾌﾟ(H)"},
          {101, "常に手前に表示する(T)"},
          {104, "ｽｸﾘｰﾝｾｰﾊﾞｰのチェックを行う(S)"},
          {105, "ｸﾗｽ名:"},
          {106, "フォント名"},
          {107, "文字色(F):"},
          {108, "背景色(B):"}}},
        {&resources::FormDialog,
         {{201, "年の形式(Y):"},
          {205, "日付の並び(O):"},
          {208, "区切記号３(3):"},
          {209, "12時間"},
          {212, "09:45"},
          {213, "午前午後(A):"},
          {217, "都市名の略語を表示(N)"}}},
        {&resources::LocalDialog, {{304, "都市名:"}, {301, "追加(A)"}}},
        {&resources::UpdateDialog,
         {{401, "都市名:"},
          {402, "時差:"},
          {403, "時差:"},
          {404, "略称:"},
          {405, "サマータイムあり(S)"},
          {406, "指定月: 開始日"},
          {407, "指定月: 開始日"},
          {408, "指定月: 終了日"},
          {409, "指定月: 終了日"},
          {410, "指定日: 開始日"},
          {413, "指定日: 終了日"},
          {414, "指定週: 開始日"},
          {415, "指定週: 終了日"},
          {416, "指定曜日: 開始日"},
          {417, "指定曜日: 終了日"}}},
        {&resources::AlarmDialog, alarms},
        {&resources::ChimeDialog,
         {{601, "チャイムの間隔(C)"}, {602, "60分"}, {605, "決まった時間(H)"}, {606, "毎時"}}},
        {&resources::TimerDialog,
         {{701, "ﾀｲﾏｰ(T):"}, {702, "ﾀｲﾏｰ(T):"}, {703, "ｺﾒﾝﾄ(C):"}, {704, "タイマーの停止"}}},
        {&resources::SoundDialog,
         {{801, "ＢＥＥＰサウンド(B)"}, {803, "参照(S)"}, {804, "ﾒﾛﾃﾞｨ"}, {805, "ﾌｧｲﾙ"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog->name));
        auto dialog = Build(*c.dialog);
        for (const auto& [id, name] : c.names) {
            EXPECT_EQ(Name(Accessible(*dialog, id)), name) << "control " << id;
        }
    }
}

// A label tells the control it labels (the toolkit's label relation); a column heading leads nowhere.
TEST(DialogAccessibility, LabelsLeadOnlyToWhatTheyName) {
    // Collects the texts of the widgets that the toolkit reports as labels of the control. A set
    // makes the order in which the relations come irrelevant.
    const auto labelsOf = [](platform::Dialog& dialog, int id) {
        std::set<std::string> texts;
        for (const auto& [other, relation] : Accessible(dialog, id)->relations(QAccessible::Label)) {
            texts.insert(Name(other));
        }
        return texts;
    };
    auto update = Build(resources::UpdateDialog);
    EXPECT_EQ(labelsOf(*update, 401), (std::set<std::string>{"都市名:"}));
    // 406 has both its row and its column text as labels. 408 has no label relation although the
    // table above expects "指定月: 終了日" for it, so a name must not depend on the relation alone.
    EXPECT_EQ(labelsOf(*update, 406), (std::set<std::string>{"開始日", "指定月:"}));
    EXPECT_TRUE(labelsOf(*update, 408).empty());
    auto alarm = Build(resources::AlarmDialog);
    EXPECT_TRUE(labelsOf(*alarm, 501).empty());
    // The same for an alarm row: named, but with no label leading to it.
    EXPECT_EQ(Name(Accessible(*alarm, 501)), "ｱﾗｰﾑ1");
    auto setup = Build(resources::SetupDialog);
    EXPECT_EQ(labelsOf(*setup, 107), (std::set<std::string>{"文字色(F):"}));
    // The mnemonics still lead where they did.
    for (const QLabel* label : setup->findChildren<QLabel*>()) {
        // A mnemonic in a label moves the focus to the label's buddy; without one the key would do
        // nothing useful.
        if (label->text().contains(u'&')) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
}

// An editable combo box is named by its label, not by the face name it shows, which is its value.
TEST(DialogAccessibility, AComboBoxShowsItsItemAsItsValue) {
    TestDialogContext context;
    // Set before Open, so that the dialog starts out showing this face.
    context.settings.FontName = "FixedSys";
    SetupDialogState state{context.Context()};
    DialogHarness<SetupDialogState> setup(resources::SetupDialog, state, SetupDialogProc);
    setup.Open();
    QAccessibleInterface* fonts = Accessible(setup.Dialog(), 106);
    EXPECT_EQ(Name(fonts), "フォント名");
    EXPECT_EQ(fonts->text(QAccessible::Value).toStdString(), "FixedSys");
    // Fatal, because child(1) is used right after. That child is the edit field inside the combo
    // box, and it must carry the label's name too, since the focus of a screen reader may land on
    // it.
    ASSERT_EQ(fonts->childCount(), 2);
    EXPECT_EQ(fonts->child(1)->role(), R::EditableText);
    EXPECT_EQ(Name(fonts->child(1)), "フォント名");
    EXPECT_TRUE(fonts->state().editable);
}

// The ASSERTs return from this helper only; the calling test goes on, and its later expectations
// then fail as well. Events are settled after the action so that the dialog has reacted before the
// caller looks.
void DoAction(QAccessibleInterface* iface, const QString& action) {
    ASSERT_NE(iface->actionInterface(), nullptr);
    ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action));
    iface->actionInterface()->doAction(action);
    SettleEvents();
}

// Toggled by a screen reader, the check box is clicked: the dialog follows as it does for the mouse.
TEST(DialogAccessibility, ToggleClicksTheCheckBoxAndTheDialogFollows) {
    TestDialogContext context;
    // Starts checked, so the first toggle must clear the box and disable 105, and the second must
    // bring both back.
    context.settings.ScreenSaverCheck = true;
    SetupDialogState state{context.Context()};
    DialogHarness<SetupDialogState> setup(resources::SetupDialog, state, SetupDialogProc);
    setup.Open();
    QAccessibleInterface* check = Accessible(setup.Dialog(), 104);
    EXPECT_TRUE(check->state().checkable);
    EXPECT_TRUE(check->state().checked);

    DoAction(check, QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(setup.Dialog().IsDlgButtonChecked(104));
    EXPECT_FALSE(check->state().checked);
    EXPECT_FALSE(setup.Dialog().IsItemEnabled(105)); // the class name follows the check

    DoAction(check, QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(setup.Dialog().IsDlgButtonChecked(104));
    EXPECT_TRUE(setup.Dialog().IsItemEnabled(105));
}

TEST(DialogAccessibility, ARadioButtonChosenBySpeechChoosesItsKind) {
    TestDialogContext context;
    SoundSpec sound;
    // Kind 0 opens with 804 enabled, which the ASSERT below confirms; otherwise finding it
    // disabled after the choice would prove nothing.
    sound.SoundType = 0;
    const DialogContext shared = context.Context();
    SoundDialogState state{shared};
    DialogHarness<SoundDialogState> dialog(resources::SoundDialog, state, SoundDialogProc);
    dialog.Open(&sound);
    ASSERT_TRUE(dialog.Dialog().IsItemEnabled(804));

    // Choosing 802 must do three things: clear 801, disable 804 and enable 805. The last line asks
    // the accessibility interface again, so that what is announced agrees with the dialog.
    DoAction(Accessible(dialog.Dialog(), 802), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(dialog.Dialog().IsDlgButtonChecked(802));
    EXPECT_FALSE(dialog.Dialog().IsDlgButtonChecked(801));
    EXPECT_FALSE(dialog.Dialog().IsItemEnabled(804));
    EXPECT_TRUE(dialog.Dialog().IsItemEnabled(805));
    EXPECT_TRUE(Accessible(dialog.Dialog(), 802)->state().checked);
}

TEST(DialogAccessibility, SpinArrowsIncreaseAndDecreaseTheirField) {
    TestDialogContext context;
    // The field goes 5, 6, 5, 4: the second decrease takes it below the start, so decreasing is
    // shown to do more than undo the increase.
    context.settings.TimerTime = 5;
    const DialogContext shared = context.Context();
    TimerDialogState state{shared};
    DialogHarness<TimerDialogState> timer(resources::TimerDialog, state, TimerDialogProc);
    timer.Open();
    ASSERT_EQ(timer.Dialog().GetItemText(701, 10), "5");
    // The action goes to the arrows, 702, while the number is read from the field beside them,
    // 701.
    QAccessibleInterface* arrows = Accessible(timer.Dialog(), 702);

    DoAction(arrows, QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(timer.Dialog().GetItemText(701, 10), "6");
    DoAction(arrows, QAccessibleActionInterface::decreaseAction());
    DoAction(arrows, QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(timer.Dialog().GetItemText(701, 10), "4");
}

} // namespace
} // namespace kirandel::testing
