// The alarm dialog AlarmDialog: the ten daily alarms and their shared sound.
#pragma once

#include "dialogs/dialog_context.h"
#include "platform/dialogs/dialog.h"
#include "resources/control_ids.h"

#include <cstdint>

namespace kirandel {

// What AlarmDialog keeps while it is open: the clock's settings, read at the start and written by
// OK alone; the alarms' sound, which the sound dialog writes at its own OK.
struct AlarmDialogState {
    const DialogContext& context;
};

// The rows show each alarm's switch, its time as «07:30» (a negative one without its sign) and its
// comment (no comma can be typed into it). OK stores every row as it stands (the time as ParseHourMinute
// reads it, nothing checked) and ends with 1; Sound opens the sound dialog on the alarms' SoundSpec; Cancel
// and Help end with 0.
bool AlarmDialogProc(AlarmDialogState& state, platform::Dialog& dialog,
                     const platform::DialogMessage& message);

// Command 103: AlarmDialog on the clock's settings, owned by the clock window. 1 after OK.
std::intptr_t RunAlarmDialog(const DialogContext& context);

} // namespace kirandel
