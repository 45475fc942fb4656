// The timer dialog TimerDialog: the countdown's minutes and message, its start and its stop.
#pragma once

#include "dialogs/dialog_context.h"
#include "platform/dialogs/dialog.h"
#include "resources/control_ids.h"

#include <cstdint>
#include <string_view>

namespace kirandel {

// What TimerDialog keeps while it is open: the clock's settings and countdown, changed by OK and the
// stop button alone; the timer's sound, which the sound dialog writes at its own OK.
struct TimerDialogState {
    const DialogContext& context;
};

// Opens with the minutes selected and the stop button enabled only while the countdown runs. The
// spin arrows step the minutes within 1-99. OK stores the minutes (a number of more than two digits
// from the file is kept) and the message, starts the countdown from now and ends with 1; the stop
// button stops it and ends with 1, the fields unread. Sound opens the sound dialog on the timer's
// SoundSpec; Cancel and Help end with 0.
bool TimerDialogProc(TimerDialogState& state, platform::Dialog& dialog,
                     const platform::DialogMessage& message);

// The minutes field read as an unsigned number: leading blanks skipped, the digits up to the first
// other character, 16 bits; 0 when it holds no number.
std::uint16_t ReadTimerMinutes(std::string_view text);

// The arrows: SB_LINEUP adds 1 up to 99 (a larger number becomes 99), SB_LINEDOWN takes 1 away down
// to 1; other codes leave the number.
std::uint16_t SpinTimerMinutes(std::uint16_t minutes, unsigned code);

// Command 105: TimerDialog on the clock's settings and countdown, owned by the clock window. 1 after
// OK and after the stop button.
std::intptr_t RunTimerDialog(const DialogContext& context);

} // namespace kirandel
