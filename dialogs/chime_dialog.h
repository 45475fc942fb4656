// The chime dialog ChimeDialog: the interval chime, the fixed-minute chime and their sound.
#pragma once

#include "dialogs/dialog_context.h"
#include "platform/dialogs/dialog.h"
#include "resources/control_ids.h"

#include <cstdint>

namespace kirandel {

// What ChimeDialog keeps while it is open: the clock's settings, written by OK alone; the chime's
// sound, which the sound dialog writes at its own OK.
struct ChimeDialogState {
    const DialogContext& context;
};

// The interval buttons are enabled with their box, the minute field with its box. OK stores the
// boxes, the interval (0, 1, else 2: an interval the file held outside 0-2 shows no button and is
// stored as 2) and the minute as a decimal number, disabled or not, nothing checked; ends with 1.
// Sound opens the sound dialog on the chime's SoundSpec; Cancel and Help end with 0.
bool ChimeDialogProc(ChimeDialogState& state, platform::Dialog& dialog,
                     const platform::DialogMessage& message);

// Command 104: ChimeDialog on the clock's settings, owned by the clock window. 1 after OK.
std::intptr_t RunChimeDialog(const DialogContext& context);

} // namespace kirandel
