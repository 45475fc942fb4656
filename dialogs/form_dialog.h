// The display format dialog FormDialog: the forms of the date and time, with a sample line.
#pragma once

#include "core/display_text.h"
#include "dialog_context.h"
#include "platform/dialogs/dialog_box.h"
#include "platform/dialogs/dialog_messages.h"

#include <cstdint>

namespace kirandel {

// Controls of FormDialog.
inline constexpr int kFormYear = 201;
inline constexpr int kFormMonth = 202;
inline constexpr int kFormDay = 203;
inline constexpr int kFormWeek = 204;
inline constexpr int kFormDateOrder = 205;
inline constexpr int kFormSeparator1 = 206;
inline constexpr int kFormSeparator2 = 207;
inline constexpr int kFormSeparator3 = 208;
inline constexpr int kFormTime12 = 209;
inline constexpr int kFormTime24 = 210;
inline constexpr int kFormNoZero = 211;
inline constexpr int kFormTimeZero = 212;
inline constexpr int kFormPrefix = 213;
inline constexpr int kFormPrefixTop = 214;
inline constexpr int kFormShowSecond = 215;
inline constexpr int kFormBlinkColon = 216;
inline constexpr int kFormShowCity = 217;
inline constexpr int kFormSample = 218;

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
