// The file-open dialog: the toolkit's own file dialog with Japanese texts, one filter matched
// without regard to case, a default extension and an initial name.
#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kirandel::platform {

// The only flag there is: this dialog never offers to open read-only.
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x00000004;

// What GetOpenFileName asks for. Texts in CP932.
struct OpenFileName {
    QWidget* hwndOwner = nullptr;
    // Pairs of description and pattern, each ended by a NUL, the list by an empty text. A pattern
    // may hold several, separated by ";" ("*.WAV;*.WAVE").
    std::string lpstrFilter;
    int nFilterIndex = 1; // which pair, from 1
    // In: the initial file name (a bare name, a relative or an absolute path, or empty). Out: the
    // chosen file's full path.
    std::string lpstrFile;
    std::size_t nMaxFile = 256;  // bytes lpstrFile may take, its terminating NUL included
    std::string lpstrInitialDir; // where relative names start; empty: the current folder
    std::string lpstrTitle;
    std::uint32_t Flags = OFN_HIDEREADONLY;
    std::string lpstrDefExt; // added to a name chosen without an extension ("WAV")
};

// Runs the dialog modally over its owner. True when the user chose a file, whose full path is then
// in lpstrFile; false for Cancel, lpstrFile unchanged. The file need not exist. A path that CP932
// cannot hold or that would not fit into nMaxFile is refused with a message and the dialog stays.
bool GetOpenFileName(OpenFileName& request);

// The dialog window behind GetOpenFileName, for tests and for the queued modal answers.
class OpenFileDialog : public QFileDialog {
    Q_OBJECT

public:
    // Opened in the detail view without the type column (whose names are the toolkit's, in English),
    // the name column taking the room the size and date leave, and no larger than the usable area
    // of the owner's screen.
    explicit OpenFileDialog(const OpenFileName& request);
    // The view as the toolkit's other file dialogs have it: the toolkit stores it for them all.
    ~OpenFileDialog() override;

    // The full path chosen, set when the dialog was accepted.
    const QString& ChosenPath() const { return chosen_; }

    void done(int result) override;

public slots:
    void accept() override;

private:
    void FitColumnsAndScreen();

    QString defaultExtension_;
    std::size_t maxBytes_;
    QString chosen_;
    // What the toolkit restored for its file dialogs, put back before it stores them again.
    QByteArray toolkitHeader_;
    QFileDialog::ViewMode toolkitViewMode_ = QFileDialog::Detail;
    QList<int> toolkitSplitter_;
    QPointer<QWidget> returnTo_; // the owner's window, which takes the keyboard back at the end
};

// The parent folder of `path` holding a file whose name equals `path`'s name but for case, or
// `path` itself when it exists or no such file is there. Several such files: the first by name.
QString MatchFileNameCase(const QString& path);

} // namespace kirandel::platform
