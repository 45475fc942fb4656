// One control of a dialog as the dialog manager keeps it: its template entry, its widget and the
// parts the operations reach. Used inside the dialog manager only.
#pragma once

#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/list_adapter.h"

#include <QAbstractButton>
#include <QChar>
#include <QComboBox>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QLineEdit;

namespace kirandel::platform {

class EditFilter;

inline bool IsText(ControlKind kind) {
    return kind == ControlKind::LeftText || kind == ControlKind::CenteredText ||
           kind == ControlKind::RightText;
}

inline bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton ||
           kind == ControlKind::AutoCheckBox || kind == ControlKind::AutoRadioButton;
}

inline bool IsList(ControlKind kind) {
    return kind == ControlKind::ComboBox || kind == ControlKind::DropDownList || kind == ControlKind::ListBox;
}

// Controls that can hold the keyboard focus.
inline bool TakesFocus(ControlKind kind) {
    return !IsText(kind) && kind != ControlKind::GroupBox && kind != ControlKind::Icon &&
           kind != ControlKind::VScrollBar;
}

// Labels, buttons and group boxes keep the CP932 text they were given.
inline bool HoldsText(ControlKind kind) {
    return IsText(kind) || IsButton(kind) || kind == ControlKind::GroupBox;
}

struct DialogControl {
    const ControlTemplate* source = nullptr;
    int id = kNoControlId;
    ControlKind kind = ControlKind::LeftText;
    std::uint32_t style = 0;
    int group = 0;
    QWidget* widget = nullptr;
    QLineEdit* edit = nullptr; // edit fields and the edit field of a drop-down combo box
    EditFilter* filter = nullptr;
    std::unique_ptr<ListAdapter> list; // combo boxes, drop-down lists, list boxes
    std::string text;                  // CP932 as last set: buttons, labels, group boxes
    QChar mnemonic;
    bool focused = false;

    QComboBox* Combo() const { return qobject_cast<QComboBox*>(widget); }
    QAbstractButton* Button() const { return qobject_cast<QAbstractButton*>(widget); }
};

} // namespace kirandel::platform
