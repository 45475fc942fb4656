// The chime dialog: every 60, 30 or 15 minutes, and at a fixed minute of every hour.
#include "dialogs/chime_dialog.h"

#include "core/numbers.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/sound_dialog.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/help.h"
#include "resources/dialog_templates.h"

namespace kirandel {

namespace {

namespace p = platform;

// Only the enabling changes. Which button is checked stays as it was, so AcceptChime can still
// read the interval while the buttons are disabled.
void EnableIntervals(p::Dialog& dialog, bool enable) {
    for (const int id : {kChime60Button, kChime30Button, kChime15Button}) {
        dialog.EnableItem(id, enable);
    }
}

// The interval is added to kChime60Button to find its button: 0 is 60 minutes, 1 is 30 and 2 is
// 15. The three ids must stay consecutive in that order, and AcceptChime must map them back the
// same way.
bool InitChimeDialog(const ChimeDialogState& state, p::Dialog& dialog) {
    CenterDialog(dialog);
    const ClockSettings& settings = state.context.settings;
    dialog.CheckDlgButton(kChimeEnableBox, settings.ChimeEnable);
    // An interval outside 0-2 names no button, and none is checked.
    dialog.CheckRadioButton(kChime60Button, kChime15Button, kChime60Button + settings.ChimeInterval);
    dialog.CheckDlgButton(kChimeHourlyBox, settings.ChimeHourly);
    dialog.SetItemInt(kChimeTimeField, settings.ChimeTime, false);
    // The initial enabling comes from the settings; later clicks on the boxes repeat it from the
    // boxes' own state in ChimeCommand.
    EnableIntervals(dialog, settings.ChimeEnable);
    dialog.EnableItem(kChimeTimeField, settings.ChimeHourly);
    return true;
}

void AcceptChime(const ChimeDialogState& state, p::Dialog& dialog) {
    ClockSettings& settings = state.context.settings;
    settings.ChimeEnable = dialog.IsDlgButtonChecked(kChimeEnableBox);
    settings.ChimeInterval = dialog.IsDlgButtonChecked(kChime60Button)   ? 0
                             : dialog.IsDlgButtonChecked(kChime30Button) ? 1
                                                                         : 2;
    settings.ChimeHourly = dialog.IsDlgButtonChecked(kChimeHourlyBox);
    // Reading stops at the first character that is no digit: "15x" stores 15, an empty field 0,
    // and "75" is kept as 75.
    settings.ChimeTime = ParseDecimalNumber(dialog.GetItemText(kChimeTimeField, kNumberReadBytes));
    dialog.EndDialog(kDialogAccepted);
}

bool ChimeCommand(const ChimeDialogState& state, p::Dialog& dialog, int id) {
    switch (id) {
    case p::IDOK:
        AcceptChime(state, dialog);
        return true;
    case p::IDCANCEL:
        dialog.EndDialog(kDialogCancelled);
        return true;
    case kChimeEnableBox:
        // The box is read, not toggled, so it must already have its new state when the command
        // arrives. The settings stay untouched until OK.
        EnableIntervals(dialog, dialog.IsDlgButtonChecked(kChimeEnableBox));
        return true;
    case kChimeHourlyBox:
        dialog.EnableItem(kChimeTimeField, dialog.IsDlgButtonChecked(kChimeHourlyBox));
        return true;
    case kSoundButton:
        // This edits the live ChimeSound, so cancelling the chime dialog afterwards does not bring
        // the former sound back.
        RunSoundDialog(state.context, dialog, state.context.settings.ChimeSound);
        return true;
    case kHelpButton:
        DialogHelp(dialog, p::HELP_CONTEXT, kHelpChimeDialog);
        return true;
    default:
        return false;
    }
}

} // namespace

// Setup must come first, since the commands read back controls that InitChimeDialog has filled.
bool ChimeDialogProc(ChimeDialogState& state, p::Dialog& dialog, const p::DialogMessage& message) {
    switch (message.message) {
    case p::WM_INITDIALOG:
        return InitChimeDialog(state, dialog);
    case p::WM_COMMAND:
        return ChimeCommand(state, dialog, message.id);
    default:
        return false;
    }
}

std::intptr_t RunChimeDialog(const DialogContext& context) {
    ChimeDialogState state{context};
    return p::RunDialog(resources::ChimeDialog, context.owner, state, ChimeDialogProc);
}

} // namespace kirandel
