// The widgets of a template's controls: one small factory for each kind of control, the edit
// filters, placement in dialog units, labels' buddies and the tab order.
#pragma once

#include "platform/dialogs/dialog_control.h"
#include "platform/dialogs/dialog_messages.h"
#include "platform/dialogs/dialog_units.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QButtonGroup;
class QDialog;
class QFont;

namespace kirandel::platform {

// What the controls report to their dialog, by the control's index in template order.
struct ControlEvents {
    std::function<void(std::size_t index, unsigned code)> notify;      // WM_COMMAND notifications
    std::function<void(std::size_t index, unsigned code)> scroll;      // WM_VSCROLL of the spin arrows
    std::function<void(std::size_t index, DrawItemStruct& item)> draw; // owner-drawn items
};

// The controls of `dialogTemplate` in template order, as children of `dialog`, which also filters
// their events. Radio buttons of one group share a button group, kept in `radioGroups`. Each sits at
// its rectangle in dialog units (a combo box's height includes its dropped list); the tab order is
// template order, and a control with kTabStop takes the focus by Tab, the others by a click alone.
std::vector<DialogControl> BuildControls(QDialog& dialog, const DialogTemplate& dialogTemplate,
                                         DialogBaseUnits units, const QFont& font,
                                         const ControlEvents& events,
                                         std::vector<QButtonGroup*>& radioGroups);

// Shows `text` on a button, label or group box with its mnemonic, and notes the mnemonic's letter.
void ShowControlText(DialogControl& control, const QString& text);

} // namespace kirandel::platform
