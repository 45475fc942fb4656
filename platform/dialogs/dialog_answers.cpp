// The queue of modal answers: each answer runs from a zero timer inside the modal's own loop.
#include "platform/dialogs/dialog_answers.h"

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_messages.h"
#include "platform/dialogs/file_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace kirandel::platform {

namespace {

// Drives modal dialogs from prepared answers instead of a user. Opening modals are logged, then
// look at the front of one queue shared by all three kinds and take it if it is of their own kind.
// A zero timer applies the answer once the modal's loop runs, or falls back to a default ending
// after a problem is noted. This variable holds the thread's innermost instance, and previous_
// links back to the outer one.
thread_local ModalAnswers* current = nullptr;

} // namespace

// Instances form a stack through previous_, so they must be destroyed in reverse order of creation
// and on the thread that made them.
ModalAnswers::ModalAnswers() : previous_(current) {
    current = this;
}

ModalAnswers::~ModalAnswers() {
    current = previous_;
}

ModalAnswers* ModalAnswers::Current() {
    return current;
}

void ModalAnswers::AnswerDialog(DialogAnswer answer) {
    queue_.emplace_back(std::move(answer));
}

void ModalAnswers::AnswerMessageBox(int button) {
    queue_.emplace_back(button);
}

void ModalAnswers::AnswerFileDialog(FileDialogAnswer answer) {
    queue_.emplace_back(std::move(answer));
}

void ModalAnswers::AnswerFileDialog(const QString& path) {
    // The path is captured by value because the answer runs later, when the caller's string may be
    // gone.
    AnswerFileDialog([path](OpenFileDialog& dialog) {
        // What the list had selected gives way to the name, as when the user types it.
        dialog.selectFile(path);
        dialog.accept();
    });
}

void ModalAnswers::CancelFileDialog() {
    AnswerFileDialog([](OpenFileDialog& dialog) { dialog.reject(); });
}

// Takes the snapshot before the answer runs, so FileDialogs() tells what the dialog opened with
// and not what the answer made of it.
void ModalAnswers::FileDialogOpening(OpenFileDialog& dialog) {
    events_.emplace_back("file dialog");
    FileDialogShown shown;
    shown.owner = dialog.parentWidget();
    shown.title = dialog.windowTitle();
    shown.nameFilters = dialog.nameFilters();
    shown.selectedNameFilter = dialog.selectedNameFilter();
    shown.directory = dialog.directory().absolutePath();
    // fileName stays empty when the dialog has no child of this name.
    if (const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        shown.fileName = name->text();
    }
    shown.defaultSuffix = dialog.defaultSuffix();
    fileDialogs_.push_back(shown);

    FileDialogAnswer answer;
    // An answer of another kind stays at the front. With a message box answer queued first, a file
    // dialog notes a problem and leaves the queue as it was.
    if (!queue_.empty() && std::holds_alternative<FileDialogAnswer>(queue_.front())) {
        answer = std::get<FileDialogAnswer>(std::move(queue_.front()));
        queue_.pop_front();
    } else {
        problems_.push_back("no answer for file dialog");
    }
    QPointer<OpenFileDialog> target(&dialog);
    // The dialog as context drops the timer if the dialog is destroyed first. The lambda also uses
    // this instance, which must outlive the modal's loop.
    QTimer::singleShot(0, &dialog, [this, target, answer = std::move(answer)] {
        if (answer && target) {
            answer(*target);
        }
        // Rejecting ends the modal loop, which would otherwise wait for a user. The problem is
        // noted here only if there was an answer; a missing one was noted above.
        if (target && target->isVisible()) {
            if (answer) {
                problems_.push_back("file dialog left open by its answer");
            }
            target->reject();
        }
    });
}

void ModalAnswers::Beeped() {
    events_.emplace_back("beep");
}

void ModalAnswers::DialogOpening(Dialog& dialog) {
    // Copied into a string of its own because the timer's messages need it later.
    const std::string name(dialog.Template().name);
    events_.push_back("dialog " + name);
    DialogAnswer answer;
    if (!queue_.empty() && std::holds_alternative<DialogAnswer>(queue_.front())) {
        answer = std::get<DialogAnswer>(std::move(queue_.front()));
        queue_.pop_front();
    } else {
        problems_.push_back("no answer for dialog " + name);
    }
    QPointer<Dialog> target(&dialog);
    QTimer::singleShot(0, &dialog, [this, target, answer = std::move(answer), name] {
        if (answer) {
            answer(*target);
        }
        // An answer may have ended the dialog or destroyed it; otherwise it is ended here with
        // result 0.
        if (target && !target->Ended()) {
            if (answer) {
                problems_.push_back("dialog " + name + " left open by its answer");
            }
            target->EndDialog(0);
        }
    });
}

void ModalAnswers::MessageBoxOpening(QMessageBox& box, const MessageBoxShown& shown,
                                     const std::vector<std::pair<int, QAbstractButton*>>& buttons) {
    events_.emplace_back("message box");
    boxes_.push_back(shown);
    // With nothing to press, the box leaves the queue untouched and starts no timer.
    if (buttons.empty()) {
        return;
    }
    QAbstractButton* press = buttons.back().second;
    if (!queue_.empty() && std::holds_alternative<int>(queue_.front())) {
        const int button = std::get<int>(queue_.front());
        queue_.pop_front();
        // An answer that names no button is used up all the same. For buttons 1 and 2 and a queued
        // 6, the problem is noted and button 2, the last, is pressed.
        auto found = std::find_if(buttons.begin(), buttons.end(),
                                  [button](const auto& b) { return b.first == button; });
        if (found != buttons.end()) {
            press = found->second;
        } else {
            problems_.push_back("message box has no button " + std::to_string(button));
        }
    } else {
        problems_.push_back("no answer for message box");
    }
    QTimer::singleShot(0, &box, [target = QPointer<QAbstractButton>(press)] {
        if (target) {
            target->click();
        }
    });
}

} // namespace kirandel::platform
