// The one form of a dialog procedure: a plain function over the state it keeps while the dialog is
// open, bound to that state for the dialog manager.
#pragma once

#include "platform/dialogs/dialog.h"

#include <cstdint>

class QWidget;

namespace kirandel::platform {

// A procedure of the program: the state it keeps (the settings or record it edits, its working copy,
// what it was handed), the dialog, the message. TRUE and FALSE as DialogProc says.
template <typename State>
using StateProc = bool (*)(State& state, Dialog& dialog, const DialogMessage& message);

// The procedure as the dialog manager calls it; `state` must outlive the dialog.
template <typename State>
DialogProc BindProc(State& state, StateProc<State> proc) {
    return
        [&state, proc](Dialog& dialog, const DialogMessage& message) { return proc(state, dialog, message); };
}

// Runs the dialog modally on `state`; `param` reaches WM_INITDIALOG. Returns the EndDialog result.
template <typename State>
std::intptr_t RunDialog(const DialogTemplate& dialogTemplate, QWidget* owner, State& state,
                        StateProc<State> proc, DialogParam param = nullptr) {
    return DialogBoxParam(dialogTemplate, owner, BindProc(state, proc), param);
}

} // namespace kirandel::platform
