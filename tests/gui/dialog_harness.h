// A dialog procedure driven without a modal loop: the dialog is built from its template and state,
// WM_INITDIALOG sent by Open(), then messages sent straight to the procedure or raised by the
// controls as the user works them. EndDialog only marks the dialog ended. What the procedure opens
// itself (a message box, a nested dialog) runs modally and takes its answer from the test's
// ModalAnswers.
#pragma once

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_procedure.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace kirandel::testing {

template <typename State>
class DialogHarness {
public:
    // `state` and `owner` must outlive the harness.
    DialogHarness(const platform::DialogTemplate& dialogTemplate, State& state,
                  platform::StateProc<State> proc, QWidget* owner = nullptr)
        : state_(state), proc_(proc),
          dialog_(new platform::Dialog(dialogTemplate, owner, platform::BindProc(state, proc))) {}
    ~DialogHarness() { delete dialog_.data(); }
    DialogHarness(const DialogHarness&) = delete;
    DialogHarness& operator=(const DialogHarness&) = delete;

    // WM_INITDIALOG with `param` (a record's address, or none); the focus placed as its answer asks.
    void Open(platform::DialogParam param = nullptr) { dialog_->Initialize(param); }

    platform::Dialog& Dialog() { return *dialog_; }
    State& GetState() { return state_; }

    // The message straight to the procedure; its answer.
    bool Send(const platform::DialogMessage& message) { return proc_(state_, *dialog_, message); }
    bool Command(int id, unsigned code = platform::BN_CLICKED) {
        platform::DialogMessage message;
        message.message = platform::WM_COMMAND;
        message.id = id;
        message.code = code;
        return Send(message);
    }
    bool Scroll(int id, unsigned code) {
        platform::DialogMessage message;
        message.message = platform::WM_VSCROLL;
        message.id = id;
        message.code = code;
        return Send(message);
    }

    // A button, check box or radio button clicked as the user clicks it: an automatic one changes its
    // state first, then the dialog manager notifies the procedure.
    void Click(int id) {
        if (auto* button = qobject_cast<QAbstractButton*>(dialog_->Item(id))) {
            button->click();
        }
    }

    bool Ended() const { return dialog_->Ended(); }
    std::intptr_t Result() const { return dialog_->Result(); }

private:
    State& state_;
    platform::StateProc<State> proc_;
    QPointer<platform::Dialog> dialog_; // an owner that goes first takes it along
};

} // namespace kirandel::testing
