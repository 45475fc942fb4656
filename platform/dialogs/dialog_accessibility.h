// What a screen reader gets of a dialog's controls: each named by its label, with its role, and
// the check boxes, radio buttons, combo boxes and spin arrows worked through their actions as the
// user works them. Used inside the dialog manager only.
#pragma once

#include "platform/dialogs/dialog_control.h"
#include "platform/dialogs/dialog_template.h"

#include <QString>

#include <cstddef>
#include <span>
#include <vector>

namespace kirandel::platform {

// The name of a control and the static texts (their indexes) it is made of. Buttons, check boxes,
// radio buttons, group boxes and static texts are named by their own text. A field, list, combo box or
// spin arrows takes the static text before it in template order with nothing that takes the focus
// between (the label its mnemonic leads from), else the nearest static text, check box or radio
// button to its left on its row; and, when the nearest static text above it labels no control, that
// column heading too ("指定月: 終了日", "ｱﾗｰﾑ1 時間"). The "&" of a mnemonic is left out.
struct ControlNaming {
    QString name;
    std::vector<std::size_t> labels;
};
std::vector<ControlNaming> NameControls(std::span<const ControlTemplate> controls);

// Gives the built controls (template order) their names and interfaces for assistive technology, and
// lets a label without a mnemonic lead only to a control it names.
void ExposeControls(std::vector<DialogControl>& controls);

} // namespace kirandel::platform
