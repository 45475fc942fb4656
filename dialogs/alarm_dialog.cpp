// The alarm dialog: ten rows of switch, time and comment.
#include "dialogs/alarm_dialog.h"

#include "core/numbers.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/sound_dialog.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/help.h"
#include "resources/dialog_templates.h"

namespace kirandel {

namespace {

namespace p = platform;

// A time is typed in at most 8 bytes and read from at most 15.
constexpr std::size_t kTimeFieldBytes = 8;
// This leaves room for what the dialog itself writes: the longest time a 16-bit minute count can
// show is six bytes, such as "546:07" for 32767.
constexpr std::size_t kTimeReadBytes = 15;

// Settings count alarms from 0 and the controls from 1: alarm 0 uses kAlarmTimeField + 1. The ids
// of each group must therefore be consecutive, in row order.
int Row(std::size_t alarm) {
    return static_cast<int>(alarm) + 1;
}

bool InitAlarmDialog(const AlarmDialogState& state, p::Dialog& dialog) {
    CenterDialog(dialog);
    for (std::size_t i = 0; i < kAlarmCount; ++i) {
        const AlarmEntry& alarm = state.context.settings.Alarms[i];
        const int n = Row(i);
        dialog.LimitText(kAlarmTimeField + n, kTimeFieldBytes);
        LimitLineField(dialog, kAlarmCommentField + n, kCommentMaxBytes);
        dialog.CheckDlgButton(kAlarmEnableBox + n, alarm.Enabled);
        // «+07:30» without its sign.
        dialog.SetItemText(kAlarmTimeField + n, FormatHourMinute(alarm.Minutes).substr(1));
        dialog.SetItemText(kAlarmCommentField + n, alarm.Comment);
    }
    return true;
}

// The const state only holds a reference, so each row is written straight into the clock's
// settings, without a working copy. No row can be refused, so the dialog always ends here.
void AcceptAlarms(const AlarmDialogState& state, p::Dialog& dialog) {
    for (std::size_t i = 0; i < kAlarmCount; ++i) {
        AlarmEntry& alarm = state.context.settings.Alarms[i];
        const int n = Row(i);
        alarm.Enabled = dialog.IsDlgButtonChecked(kAlarmEnableBox + n);
        // "7:30" is stored as 7 * 60 + 30 = 450 and an empty field as 0. A number without a colon
        // counts as hours, so "7" gives 420.
        alarm.Minutes = ParseHourMinute(dialog.GetItemText(kAlarmTimeField + n, kTimeReadBytes));
        alarm.Comment = ReadLineField(dialog, kAlarmCommentField + n, kCommentMaxBytes);
    }
    dialog.EndDialog(kDialogAccepted);
}

bool AlarmCommand(const AlarmDialogState& state, p::Dialog& dialog, int id) {
    switch (id) {
    case p::IDOK:
        AcceptAlarms(state, dialog);
        return true;
    case p::IDCANCEL:
        dialog.EndDialog(kDialogCancelled);
        return true;
    case kSoundButton:
        // AlarmSound is passed from the live settings, so a sound accepted there remains even when
        // this dialog is then cancelled.
        RunSoundDialog(state.context, dialog, state.context.settings.AlarmSound);
        return true;
    case kHelpButton:
        DialogHelp(dialog, p::HELP_CONTEXT, kHelpAlarmDialog);
        return true;
    default:
        return false;
    }
}

} // namespace

bool AlarmDialogProc(AlarmDialogState& state, p::Dialog& dialog, const p::DialogMessage& message) {
    switch (message.message) {
    case p::WM_INITDIALOG:
        return InitAlarmDialog(state, dialog);
    case p::WM_COMMAND:
        return AlarmCommand(state, dialog, message.id);
    default:
        return false;
    }
}

// The state refers to the caller's context instead of copying it, so the context must live until
// RunDialog returns.
std::intptr_t RunAlarmDialog(const DialogContext& context) {
    AlarmDialogState state{context};
    return p::RunDialog(resources::AlarmDialog, context.owner, state, AlarmDialogProc);
}

} // namespace kirandel
