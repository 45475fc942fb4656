// Keys and mnemonics of the dialog manager: Esc, Enter, Close, Alt+letter and plain letters, and
// the focus notifications of edit fields and lists.
#include "platform/dialogs/dialog.h"

#include "platform/dialogs/dialog_control.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace kirandel::platform {

// Routes keyboard, shortcut, focus and close events of the dialog to CancelCommand, Command or a
// button's click(). eventFilter looks at the controls' events first, taking plain arrows on
// buttons and shortcuts for itself while only observing focus changes; keyPressEvent handles keys
// that reach the dialog. Both hand letters to MnemonicPressed, which activates a sole match or
// steps the focus through several. Positions in controls_ drive the searches, so their order
// decides which control follows a label. The ended_ flag separates a request to cancel from a
// dialog that has already finished.
bool Dialog::MnemonicPressed(QChar letter) {
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        // MnemonicLetter gives a null character for a text without a mnemonic, so a null letter
        // must not be compared: it would match such controls.
        if (!letter.isNull() && controls_[i].mnemonic == letter && controls_[i].widget->isEnabled() &&
            !controls_[i].widget->isHidden()) {
            matches.push_back(i);
        }
    }
    if (matches.empty()) {
        return false;
    }
    if (matches.size() == 1) {
        ActivateMnemonic(matches.front());
        return true;
    }
    // A letter that several controls share only moves the focus among them, from the focused one on.
    const int focused = IndexOfWidget(focusWidget());
    // The matches are in ascending order. With matches 2, 5 and 9, focus on 5 leads to 9 and focus
    // on 9 wraps to 2; a focused index of -1 leads to the first match.
    auto next = std::find_if(matches.begin(), matches.end(),
                             [focused](std::size_t i) { return static_cast<int>(i) > focused; });
    const std::size_t target = next != matches.end() ? *next : matches.front();
    if (TakesFocus(controls_[target].kind)) {
        controls_[target].widget->setFocus(Qt::ShortcutFocusReason);
    } else {
        FocusAfter(target);
    }
    return true;
}

void Dialog::ActivateMnemonic(std::size_t index) {
    DialogControl& control = controls_[index];
    if (!control.widget->isEnabled() || control.widget->isHidden()) {
        return;
    }
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        // click() does not move the focus, so a push button's mnemonic leaves it where it was.
        control.Button()->click();
        break;
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
        // The focus moves first, so an edit field being left reports its loss of focus before the
        // click takes effect.
        control.widget->setFocus(Qt::ShortcutFocusReason);
        control.Button()->click();
        break;
    case ControlKind::LeftText:
    case ControlKind::CenteredText:
    case ControlKind::RightText:
    case ControlKind::GroupBox:
        FocusAfter(index);
        break;
    default:
        control.widget->setFocus(Qt::ShortcutFocusReason);
        break;
    }
}

// Searches forward only, without wrapping; when no later control can take the focus, it stays
// where it is.
void Dialog::FocusAfter(std::size_t index) {
    for (std::size_t j = index + 1; j < controls_.size(); ++j) {
        DialogControl* target = &controls_[j];
        if (!TakesFocus(target->kind) || !target->widget->isEnabled() || target->widget->isHidden()) {
            continue;
        }
        if (target->kind == ControlKind::AutoRadioButton) {
            // Into a radio group at its checked button.
            for (std::size_t k = j; k < controls_.size() && controls_[k].group == target->group; ++k) {
                // With no button checked, the first usable one found above remains the target, and
                // focusing it does not check it.
                if (controls_[k].kind == ControlKind::AutoRadioButton && controls_[k].Button()->isChecked() &&
                    controls_[k].widget->isEnabled()) {
                    target = &controls_[k];
                    break;
                }
            }
        }
        target->widget->setFocus(Qt::ShortcutFocusReason);
        if (target->edit != nullptr) {
            target->edit->selectAll();
        }
        return;
    }
}

// An arrow on a button moves the focus to the next or the previous control of its group, round
// the group's ends, and checks an auto radio button it reaches, as the dialog manager of Windows does.
void Dialog::ArrowInGroup(std::size_t index, bool previous) {
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const DialogControl& control = controls_[i];
        if (control.group == controls_[index].group && TakesFocus(control.kind) &&
            control.widget->isEnabled() && !control.widget->isHidden()) {
            members.push_back(i);
        }
    }
    const auto at = std::find(members.begin(), members.end(), index);
    // The starting control is missing from its own list when it is disabled, hidden or of a kind
    // that takes no focus.
    if (at == members.end()) {
        return;
    }
    const std::size_t from = static_cast<std::size_t>(at - members.begin());
    // Stepping back adds size - 1 because the indices are unsigned. With four members, back from 0
    // gives (0 + 3) % 4 = 3 and forward from 3 gives (3 + 1) % 4 = 0.
    DialogControl& target = controls_[members[(from + (previous ? members.size() - 1 : 1)) % members.size()]];
    target.widget->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (target.edit != nullptr) {
        target.edit->selectAll();
    }
    // A button that is already checked gets the focus without another click.
    if (target.kind == ControlKind::AutoRadioButton && !target.Button()->isChecked()) {
        target.Button()->click();
    }
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int index = IndexOfWidget(watched);
        const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                           key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        // Arrows on the numeric keypad carry KeypadModifier, which must not count as a modifier
        // here.
        if (arrow && index >= 0 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            IsButton(controls_[static_cast<std::size_t>(index)].kind)) {
            ArrowInGroup(static_cast<std::size_t>(index),
                         key->key() == Qt::Key_Up || key->key() == Qt::Key_Left);
            return true;
        }
        break;
    }
    case QEvent::Shortcut: {
        const int index = IndexOfWidget(watched);
        // An index alone is not enough: the shortcut must have gone to the control's own widget,
        // not to a widget inside it.
        if (index >= 0 && controls_[static_cast<std::size_t>(index)].widget == watched) {
            MnemonicPressed(controls_[static_cast<std::size_t>(index)].mnemonic);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto* focus = static_cast<QFocusEvent*>(event);
        const int index = IndexOfWidget(watched);
        // A popup such as a context menu borrows the focus, which the procedure should not see as
        // leaving the field.
        if (index < 0 || focus->reason() == Qt::PopupFocusReason) {
            break;
        }
        DialogControl& control = controls_[static_cast<std::size_t>(index)];
        unsigned setCode = 0;
        unsigned killCode = 0;
        // The codes depend on the kind: 4 is CBN_KILLFOCUS for a combo box but LBN_SETFOCUS for a
        // list box.
        if (control.kind == ControlKind::Edit) {
            setCode = EN_SETFOCUS;
            killCode = EN_KILLFOCUS;
        } else if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::DropDownList) {
            setCode = CBN_SETFOCUS;
            killCode = CBN_KILLFOCUS;
        } else if (control.kind == ControlKind::ListBox && (control.style & kNotify) != 0) {
            setCode = LBN_SETFOCUS;
            killCode = LBN_KILLFOCUS;
        } else {
            break;
        }
        if (event->type() == QEvent::FocusIn) {
            if (!control.focused) {
                control.focused = true;
                Command(control.id, setCode);
            }
        } else {
            // The application already names the new focus widget when FocusOut arrives. A move
            // between a combo box and its inner field is not a loss; no focus widget at all is
            // one.
            const QWidget* now = QApplication::focusWidget();
            const bool stillInside =
                now != nullptr && (now == control.widget || control.widget->isAncestorOf(now));
            if (control.focused && !stillInside) {
                // Cleared before Command runs, so a procedure that moves the focus in response
                // cannot cause a second notification.
                control.focused = false;
                Command(control.id, killCode);
            }
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        CancelCommand();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        // The focused push button, else the default one, else OK.
        int id = IDOK;
        const int focused = IndexOfWidget(focusWidget());
        if (focused >= 0 &&
            (controls_[static_cast<std::size_t>(focused)].kind == ControlKind::PushButton ||
             controls_[static_cast<std::size_t>(focused)].kind == ControlKind::DefPushButton)) {
            id = controls_[static_cast<std::size_t>(focused)].id;
        } else {
            auto def = std::find_if(controls_.begin(), controls_.end(), [](const DialogControl& c) {
                return c.kind == ControlKind::DefPushButton;
            });
            if (def != controls_.end()) {
                id = def->id;
            }
        }
        // A disabled target only beeps. An id that no control has, such as IDOK in a dialog
        // without that button, is still sent.
        if (const DialogControl* target = Find(id); target != nullptr && !target->widget->isEnabled()) {
            QApplication::beep();
            return;
        }
        Command(id, BN_CLICKED);
        return;
    }
    // A letter that no control took works as a mnemonic, as it does with Alt.
    if ((modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) && event->text().size() == 1 &&
        event->text()[0].isLetterOrNumber()) {
        // Mnemonics are compared in upper case, the form MnemonicLetter returns.
        if (MnemonicPressed(event->text()[0].toUpper())) {
            return;
        }
    }
    // Goes past QDialog, whose own key handler has separate rules for Esc and Enter.
    QWidget::keyPressEvent(event);
}

void Dialog::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    // The window stays open at this point; closing is treated as a cancel request and is accepted
    // only once ended_ is set.
    event->ignore();
    CancelCommand();
}

void Dialog::reject() {
    if (!ended_) {
        CancelCommand();
    }
}

} // namespace kirandel::platform
