// The timer dialog: minutes with spin arrows, the message, start and stop.
#include "dialogs/timer_dialog.h"

#include "core/numbers.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/sound_dialog.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/help.h"
#include "resources/dialog_templates.h"

#include <algorithm>

namespace kirandel {

namespace {

namespace p = platform;

// Two digits are typed.
constexpr std::size_t kMinutesFieldBytes = 2;
// Bounds the up arrow only; OK stores a larger number as it is read.
constexpr std::uint16_t kMostMinutes = 99;

// Reads up to kNumberReadBytes, not the two digits typing allows, so that a longer number from the
// settings, such as 150, is not cut to 15.
std::uint16_t FieldMinutes(const p::Dialog& dialog) {
    return ReadTimerMinutes(dialog.GetItemText(kTimerMinutesField, kNumberReadBytes));
}

bool InitTimerDialog(const TimerDialogState& state, p::Dialog& dialog) {
    CenterDialog(dialog);
    const ClockSettings& settings = state.context.settings;
    dialog.LimitText(kTimerMinutesField, kMinutesFieldBytes);
    dialog.LimitText(kTimerMessageField, kTimerMessageMaxBytes);
    dialog.SetItemInt(kTimerMinutesField, settings.TimerTime, false);
    dialog.SetItemText(kTimerMessageField, settings.TimerMessage);
    dialog.SetItemFocus(kTimerMinutesField);
    // From 0 to -1 is the whole text, so the first digit typed replaces the old number.
    dialog.SetEditSelection(kTimerMinutesField, 0, -1);
    dialog.EnableItem(kTimerStopButton, state.context.countdown.CountdownRunning());
    // False because the focus was set above; true would let the dialog move it to the first tab
    // stop.
    return false;
}

bool TimerCommand(const TimerDialogState& state, p::Dialog& dialog, int id) {
    ClockSettings& settings = state.context.settings;
    switch (id) {
    case p::IDOK:
        settings.TimerTime = static_cast<std::int16_t>(FieldMinutes(dialog));
        settings.TimerMessage = dialog.GetItemText(kTimerMessageField, kTimerMessageMaxBytes);
        // The setting is signed, so the cast back restores the number read: 40000 is stored as
        // -25536 and starts the countdown with 40000 again.
        state.context.countdown.StartCountdown(static_cast<std::uint16_t>(settings.TimerTime));
        dialog.EndDialog(kDialogAccepted);
        return true;
    case p::IDCANCEL:
        dialog.EndDialog(kDialogCancelled);
        return true;
    case kTimerStopButton:
        state.context.countdown.StopCountdown();
        dialog.EndDialog(kDialogAccepted);
        return true;
    case kSoundButton:
        // The sound dialog writes straight into the settings at its own OK, so a Cancel here
        // afterwards does not take the new sound back.
        RunSoundDialog(state.context, dialog, settings.TimerSound);
        return true;
    case kHelpButton:
        DialogHelp(dialog, p::HELP_CONTEXT, kHelpTimerDialog);
        return true;
    default:
        return false;
    }
}

} // namespace

std::uint16_t ReadTimerMinutes(std::string_view text) {
    // The decimal reading of every number field, but without a sign: one reads as no number.
    const std::size_t start = text.find_first_not_of(" \t");
    // Without this, "-5" narrowed to 16 bits would be 65531 minutes. Text of blanks alone has no
    // start to look at and goes on to the parser.
    if (start != std::string_view::npos && (text[start] == '+' || text[start] == '-')) {
        return 0;
    }
    return static_cast<std::uint16_t>(ParseDecimalNumber(text));
}

std::uint16_t SpinTimerMinutes(std::uint16_t minutes, unsigned code) {
    if (code == p::SB_LINEUP) {
        // The sum is wider than 16 bits, so 65535 goes to 65536 and is then cut to 99 instead of
        // wrapping to 0.
        return static_cast<std::uint16_t>(std::min(minutes + 1u, static_cast<unsigned>(kMostMinutes)));
    }
    if (code == p::SB_LINEDOWN) {
        // 0 goes up to 1 here, since taking 1 from it would wrap to 65535. A number above 99 just
        // steps down: 150 becomes 149.
        return minutes <= 1 ? 1 : static_cast<std::uint16_t>(minutes - 1u);
    }
    return minutes;
}

bool TimerDialogProc(TimerDialogState& state, p::Dialog& dialog, const p::DialogMessage& message) {
    switch (message.message) {
    case p::WM_INITDIALOG:
        return InitTimerDialog(state, dialog);
    case p::WM_COMMAND:
        return TimerCommand(state, dialog, message.id);
    case p::WM_VSCROLL:
        // Every scroll message writes the field again, the end of a scroll too.
        if (message.id == kTimerMinutesSpin) {
            // The step starts from the field's present text, so a number just typed counts. With a
            // code other than the two arrows, the number read is written back unchanged: "7x"
            // becomes 7.
            dialog.SetItemInt(kTimerMinutesField, SpinTimerMinutes(FieldMinutes(dialog), message.code),
                              false);
        }
        return false;
    default:
        return false;
    }
}

// Needs no dialog parameter, unlike the sound dialog: the settings and the countdown are both
// reached through the context.
std::intptr_t RunTimerDialog(const DialogContext& context) {
    TimerDialogState state{context};
    return p::RunDialog(resources::TimerDialog, context.owner, state, TimerDialogProc);
}

} // namespace kirandel
