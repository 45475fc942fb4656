// Queued answers for the modal dialogs and message boxes, so that tests drive them without waiting.
#pragma once

#include <QPointer>
#include <QStringList>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace kirandel::platform {

class Dialog;
class OpenFileDialog;

// What a message box showed.
struct MessageBoxShown {
    QPointer<QWidget> owner;
    std::string text;    // CP932
    std::string caption; // CP932
    unsigned type = 0;   // MB_ flags
    QString shownText;   // the text as the box shows it
    int icon = 0;        // the box's QMessageBox::Icon
    QStringList buttons; // button texts as shown, in order
};

// What a file-open dialog showed when it opened.
struct FileDialogShown {
    QPointer<QWidget> owner;
    QString title;
    QStringList nameFilters; // as listed, details included ("WAVE ﾌｧｲﾙ (*.WAV) (*.WAV)")
    QString selectedNameFilter;
    QString directory; // absolute
    QString fileName;  // the name field's text
    QString defaultSuffix;
};

// While one lives on a thread, every modal dialog and message box opened there takes the next
// queued answer once its loop runs: a dialog answer acts on the open dialog and must end it; a
// message box answer names the button pressed. A modal that finds no answer of its kind is ended at
// once (Cancel, or the box's last button) and noted in Problems(). A file dialog answer acts on the
// open file dialog and must end it. Instances nest.
class ModalAnswers {
public:
    using DialogAnswer = std::function<void(Dialog& dialog)>;
    using FileDialogAnswer = std::function<void(OpenFileDialog& dialog)>;

    ModalAnswers();
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    void AnswerDialog(DialogAnswer answer);
    void AnswerMessageBox(int button); // IDOK, IDYES or IDNO
    void AnswerFileDialog(FileDialogAnswer answer);
    // Types `path` (absolute, or relative to the folder shown) into the name field and presses Open.
    void AnswerFileDialog(const QString& path);
    void CancelFileDialog();

    std::size_t Pending() const { return queue_.size(); }
    const std::vector<MessageBoxShown>& MessageBoxes() const { return boxes_; }
    const std::vector<FileDialogShown>& FileDialogs() const { return fileDialogs_; }
    // In order: "beep", "message box", "dialog <name>", "file dialog".
    const std::vector<std::string>& Events() const { return events_; }
    const std::vector<std::string>& Problems() const { return problems_; }

    // The one installed on this thread, or null.
    static ModalAnswers* Current();

    // Called by the platform when a modal is about to run its loop.
    void DialogOpening(Dialog& dialog);
    void MessageBoxOpening(QMessageBox& box, const MessageBoxShown& shown,
                           const std::vector<std::pair<int, QAbstractButton*>>& buttons);
    void FileDialogOpening(OpenFileDialog& dialog);
    void Beeped();

private:
    std::deque<std::variant<DialogAnswer, int, FileDialogAnswer>> queue_;
    std::vector<MessageBoxShown> boxes_;
    std::vector<FileDialogShown> fileDialogs_;
    std::vector<std::string> events_;
    std::vector<std::string> problems_;
    ModalAnswers* previous_ = nullptr;
};

} // namespace kirandel::platform
