// The version box: the program's name, version and icon.
#include "dialogs/about_box.h"

#include "dialogs/dialog_conventions.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/help.h"
#include "resources/dialog_templates.h"

namespace kirandel {

// The state parameter stays unnamed because the box keeps nothing. The result tells the dialog
// manager whether the message was handled here; other messages and ids give false.
bool AboutBoxProc(AboutBoxState& /*state*/, platform::Dialog& dialog,
                  const platform::DialogMessage& message) {
    switch (message.message) {
    case platform::WM_INITDIALOG:
        CenterDialog(dialog);
        return true;
    case platform::WM_COMMAND:
        switch (message.id) {
        case platform::IDOK:
            dialog.EndDialog(kDialogAccepted);
            return true;
        case platform::IDCANCEL:
            dialog.EndDialog(kDialogCancelled);
            return true;
        // There is no EndDialog here, unlike the two cases above: DialogHelp itself ends the box.
        case kHelpButton:
            DialogHelp(dialog, platform::HELP_INDEX, 0);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// The state can live on this stack frame because the box is modal: RunDialog returns only once the
// box has ended.
std::intptr_t ShowAboutBox(QWidget* owner) {
    AboutBoxState state;
    return platform::RunDialog(resources::AboutBox, owner, state, AboutBoxProc);
}

} // namespace kirandel
