// The display format dialog FormDialog: the forms of the date and time, with a sample line.
#pragma once

#include "core/display_text.h"
#include "dialogs/dialog_context.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_messages.h"
#include "resources/control_ids.h"

#include <cstdint>

namespace kirandel {

// Asks the dialog to show the sample for the working copy again.
inline constexpr unsigned kRefreshSample = platform::WM_USER + 1;

// The working copy the controls edit; the settings change only on OK.
struct FormDialogState {
    DialogContext context;
    DisplayFormat form;
};

// Opens on a copy of the Form settings and shows the sample in the clock's font. Every change of a
// control reaches the copy at once and the sample one posted kRefreshSample later; a disabled
// control keeps its value, and a stored index outside its list stays until that list notifies
// (then it is CB_ERR). OK stores all sixteen fields (TimeFirst as it came) and ends with 1;
// Cancel, Esc and Help end with 0 and store nothing.
bool FormDialogProc(FormDialogState& state, platform::Dialog& dialog, const platform::DialogMessage& message);

// Runs FormDialog modally, owned by the context's owner; 1 after OK.
std::intptr_t RunFormDialog(const DialogContext& context);

} // namespace kirandel
