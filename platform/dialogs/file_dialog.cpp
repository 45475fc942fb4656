// The file-open dialog on the toolkit's own QFileDialog (never the desktop's, so it looks and
// behaves the same everywhere and the tests can drive it).
#include "platform/dialogs/file_dialog.h"

#include "platform/dialogs/dialog_answers.h"
#include "platform/dialogs/dialog_frame.h"
#include "platform/dialogs/dialog_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_codec.h"

#include "platform/desktop/screen_metrics.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace kirandel::platform {

namespace {

QString Japanese(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Description and pattern pairs of a filter list; an odd text at the end has no pattern and is left.
std::vector<std::pair<QString, QString>> FilterPairs(std::string_view list) {
    std::vector<QString> texts;
    while (!list.empty()) {
        const std::size_t end = list.find('\0');
        const std::string_view text = list.substr(0, end);
        if (text.empty()) {
            break;
        }
        texts.push_back(FromCp932(text));
        if (end == std::string_view::npos) {
            break;
        }
        list.remove_prefix(end + 1);
    }
    std::vector<std::pair<QString, QString>> pairs;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
        pairs.emplace_back(texts[i], texts[i + 1]);
    }
    return pairs;
}

// The toolkit's form of a filter: "description (patterns)", patterns separated by blanks. The
// dialog hides the part in parentheses, so the list shows the description as it was given.
QString ToolkitFilter(const QString& description, const QString& pattern) {
    QStringList patterns = pattern.split(u';', Qt::SkipEmptyParts);
    for (QString& one : patterns) {
        one = one.trimmed();
    }
    return description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

// Where the dialog opens and what its name field shows, from the initial name.
struct StartPlace {
    QString directory;
    QString name;
};

StartPlace StartPlaceOf(const QString& initial, const QString& initialDir) {
    const QString base = initialDir.isEmpty() ? QDir::currentPath() : QDir(initialDir).absolutePath();
    if (initial.isEmpty()) {
        return {base, {}};
    }
    const QFileInfo info(QDir(base), initial);
    if (info.isDir()) {
        return {info.absoluteFilePath(), {}};
    }
    if (info.absoluteDir().exists()) {
        return {info.absolutePath(), info.fileName()};
    }
    // A folder that is not there: the name stays as it was given, to be corrected.
    return {base, initial};
}

// The columns of the toolkit's file list.
enum FileColumn { kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3 };

// The date a file was changed as the clock writes dates (2026/03/10 08:14), not in the system
// locale's words.
class FileDateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const auto* files = qobject_cast<const QFileSystemModel*>(index.model())) {
            option->text = files->lastModified(index).toString(QStringLiteral("yyyy/MM/dd hh:mm"));
        }
    }
};

} // namespace

QString MatchFileNameCase(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) {
        return path;
    }
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const auto found = std::find_if(names.begin(), names.end(), [&info](const QString& name) {
        return name.compare(info.fileName(), Qt::CaseInsensitive) == 0;
    });
    return found != names.end() ? folder.filePath(*found) : path;
}

OpenFileDialog::OpenFileDialog(const OpenFileName& request)
    : QFileDialog(request.hwndOwner), defaultExtension_(FromCp932(request.lpstrDefExt)),
      maxBytes_(request.nMaxFile) {
    returnTo_ = FocusReturnsTo(request.hwndOwner);
    setObjectName(QStringLiteral("OpenFileDialog"));
    RefuseMinimize(*this);
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails | QFileDialog::ReadOnly);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Any name is taken, as typed: a file that is not there is noticed where it is played.
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(FromCp932(request.lpstrTitle));
    setLabelText(QFileDialog::LookIn, Japanese("場所:"));
    setLabelText(QFileDialog::FileName, Japanese("ファイル名(&N):"));
    setLabelText(QFileDialog::FileType, Japanese("ファイルの種類:"));
    setLabelText(QFileDialog::Accept, Japanese("開く(&O)"));
    setLabelText(QFileDialog::Reject, Japanese("キャンセル"));

    QStringList filters;
    for (const auto& [description, pattern] : FilterPairs(request.lpstrFilter)) {
        filters.append(ToolkitFilter(description, pattern));
    }
    if (!filters.isEmpty()) {
        setNameFilters(filters);
        const qsizetype index = std::clamp<qsizetype>(request.nFilterIndex - 1, 0, filters.size() - 1);
        selectNameFilter(filters[index]);
    }
    // "*.WAV" finds a.wav and b.Wav too: file names of this kind were once written in any case.
    setFilter(filter() & ~QDir::CaseSensitive);
    setDefaultSuffix(defaultExtension_);

    const StartPlace start = StartPlaceOf(FromCp932(request.lpstrFile), FromCp932(request.lpstrInitialDir));
    setDirectory(start.directory);
    if (!start.name.isEmpty()) {
        selectFile(start.name);
    }
    FitColumnsAndScreen();
}

OpenFileDialog::~OpenFileDialog() {
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view != nullptr && !toolkitHeader_.isEmpty()) {
        view->header()->restoreState(toolkitHeader_);
    }
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
        splitter != nullptr && !toolkitSplitter_.isEmpty()) {
        splitter->setSizes(toolkitSplitter_);
    }
    setViewMode(toolkitViewMode_);
}

void OpenFileDialog::FitColumnsAndScreen() {
    toolkitViewMode_ = viewMode();
    setViewMode(QFileDialog::Detail);
    if (auto* view = findChild<QTreeView*>(QStringLiteral("treeView")); view != nullptr) {
        QHeaderView* header = view->header();
        toolkitHeader_ = header->saveState();
        header->setSectionHidden(kTypeColumn, true);
        header->setStretchLastSection(false);
        header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
        header->setSectionResizeMode(kSizeColumn, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(kDateColumn, QHeaderView::ResizeToContents);
        view->setItemDelegateForColumn(kDateColumn, new FileDateDelegate(view));
    }
    // The places beside the list as wide as their names.
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* places = findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    if (splitter != nullptr && places != nullptr && splitter->count() == 2) {
        toolkitSplitter_ = splitter->sizes();
        const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 4;
        QList<int> sizes = toolkitSplitter_;
        if (sizes[0] < wanted) {
            sizes[1] = std::max(0, sizes[1] - (wanted - sizes[0]));
            sizes[0] = wanted;
            splitter->setSizes(sizes);
        }
    }

    // No larger than the usable part of the screen it opens on, frame included.
    const QWidget* owner = parentWidget();
    const QPoint centre = owner != nullptr ? owner->frameGeometry().center()
                                           : QGuiApplication::primaryScreen()->geometry().center();
    const ScreenRect area = ScreenAt(centre.x(), centre.y());
    const FrameExtents frame = WindowFrameExtents(*this);
    const QSize room(area.width - frame.left - frame.right, area.height - frame.top - frame.bottom);
    if (room.isValid() && !room.isEmpty()) {
        resize(size().boundedTo(room));
    }
}

void OpenFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (files.size() != 1 || QFileInfo(files.front()).isDir()) {
        QFileDialog::accept(); // a folder is opened, not chosen
        return;
    }
    const QString path = QDir::cleanPath(MatchFileNameCase(QFileInfo(files.front()).absoluteFilePath()));
    const std::optional<std::string> bytes = ToCp932(path);
    const std::string caption = Cp932Lossy(windowTitle());
    if (!bytes) {
        MessageBox(this,
                   Cp932Lossy(Japanese("このファイルの名前には扱えない文字があります.\n"
                                       "別のファイルを選んでください.")),
                   caption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (bytes->size() + 1 > maxBytes_) {
        MessageBox(this,
                   Cp932Lossy(Japanese("パス名が長すぎます (%1 バイトまで).\n"
                                       "別のファイルを選んでください.")
                                  .arg(maxBytes_ > 0 ? maxBytes_ - 1 : 0)),
                   caption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    chosen_ = path;
    QDialog::accept();
}

void OpenFileDialog::done(int result) {
    ReturnFocus(*this, returnTo_);
    QFileDialog::done(result);
}

bool GetOpenFileName(OpenFileName& request) {
    UseJapaneseToolkitTexts();
    QPointer<OpenFileDialog> dialog = new OpenFileDialog(request);
    if (ModalAnswers* answers = ModalAnswers::Current()) {
        answers->FileDialogOpening(*dialog);
    }
    const int result = dialog->exec();
    if (!dialog) {
        return false; // the owner went away with it
    }
    bool chosen = false;
    if (result == QDialog::Accepted && !dialog->ChosenPath().isEmpty()) {
        if (const std::optional<std::string> path = ToCp932(dialog->ChosenPath())) {
            request.lpstrFile = *path;
            chosen = true;
        }
    }
    delete dialog;
    return chosen;
}

} // namespace kirandel::platform
