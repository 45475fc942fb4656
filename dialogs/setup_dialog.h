// The environment settings dialog SetupDialog: the window options, the screen saver's class name,
// the clock's font and colours.
#pragma once

#include "dialogs/dialog_context.h"
#include "platform/dialogs/dialog.h"
#include "resources/control_ids.h"

#include <cstddef>
#include <cstdint>

namespace kirandel {

// Bytes the class-name field takes by typing: OK stores what was typed, whole.
inline constexpr std::size_t kSetupClassNameTyping = 59;

// The dialog keeps no copy of the settings: the controls are its working state until OK.
struct SetupDialogState {
    DialogContext context;
};

// Opens on the ENV settings of the context. OK with a class name the settings file gives back empty
// (nothing, blanks, a pair of quotes; whether the screen saver is checked or not) warns with string 3
// and keeps the dialog open with the focus on the field; otherwise it stores every field at once, the
// name as typed, and ends with 1. A colour without a selection (an index
// outside the table when the dialog opened, never changed) is stored as the index the clock paints
// with for it. Cancel, Esc and Help end with 0 and store nothing.
bool SetupDialogProc(SetupDialogState& state, platform::Dialog& dialog,
                     const platform::DialogMessage& message);

// Runs SetupDialog modally, owned by the context's owner; 1 after OK.
std::intptr_t RunSetupDialog(const DialogContext& context);

} // namespace kirandel
