// The file-open dialog: its texts and filter, where it opens, what it gives back, what it refuses.
#include "tests/gui/dialog_test_support.h"

#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "tests/gui/settle_events.h"
#include "tests/support/sjis.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kirandel::testing {
namespace {

using platform::OpenFileDialog;
using platform::OpenFileName;

// Runs platform::GetOpenFileName on a throwaway folder of empty files and checks both what the
// dialog showed and what came back in the request. The fixture fills the request anew for each
// test, and the parameterised fixtures below inherit that. An answer has to be queued before the
// call, because it drives the dialog while GetOpenFileName is still running; the records in
// `answers` are read once it has returned. The last test opens no dialog and checks the file name
// matching alone.
class FileDialog : public DialogTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Three spellings of the wanted extension, one other type and one file in a subfolder;
        // creating sub/e.wav also makes the folder `sub` that later cases open.
        for (const char* name : {"a.wav", "b.Wav", "c.WAV", "d.mp3", "sub/e.wav"}) {
            Touch(name);
        }
        // Description and pattern each end in a NUL, and one more NUL ends the list. They are
        // added as single characters because a literal with a NUL inside would be cut there.
        request.lpstrFilter = Sjis("WAVE ﾌｧｲﾙ (*.WAV)") + '\0' + "*.WAV" + '\0' + '\0';
        request.lpstrTitle = Sjis("WAVEファイルの参照");
        request.lpstrDefExt = "WAV";
        request.lpstrInitialDir = Sjis(folder.path().toStdString());
    }

    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // Makes the parent folders first, since QFile::open does not create them. It returns void
    // because ASSERT_TRUE cannot be used in a function that returns a value.
    void Touch(const QString& name) const {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir folder;
    OpenFileName request;
};

// The names the dialog lists in its folder, once the file system model has read it.
QStringList Listed(OpenFileDialog& dialog) {
    // An empty list comes back when the dialog has no such model, so a comparison with expected
    // names then fails instead of crashing.
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) {
        return {};
    }
    const QString path = dialog.directory().absolutePath();
    QModelIndex root = model->index(path);
    // No rows means a folder not read yet or an empty one; the wait ends after five seconds at the
    // latest.
    if (model->rowCount(root) == 0) {
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        loaded.wait(5000); // the model reads folders on a thread of its own
        // A model index is not to be kept across changes to its model, so it is fetched again
        // after the load.
        root = model->index(path);
    }
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row) {
        names.append(model->index(row, 0, root).data().toString());
    }
    names.sort();
    return names;
}

TEST_F(FileDialog, ShowsJapaneseTextsAndItsFilterMatchesAnyCase) {
    QWidget owner;
    request.hwndOwner = &owner;
    answers.AnswerFileDialog([&owner](OpenFileDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &owner);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QString::fromUtf8("ファイル名(&N):"));
        EXPECT_EQ(dialog.labelText(QFileDialog::FileType), QString::fromUtf8("ファイルの種類:"));
        EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QString::fromUtf8("場所:"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QStringList texts;
        for (QAbstractButton* button : buttons->buttons()) {
            texts.append(button->text());
        }
        // Button order depends on the platform's style; sorted, the katakana of Cancel come before
        // the kanji of Open.
        texts.sort();
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[0], QString::fromUtf8("キャンセル"));
        EXPECT_TRUE(texts[1].startsWith(QString::fromUtf8("開く"))) << texts[1].toStdString();
        // The pattern is `*.WAV`, yet a.wav and b.Wav are listed too. d.mp3 is filtered out, while
        // the folder `sub` stays.
        EXPECT_EQ(Listed(dialog), (QStringList{"a.wav", "b.Wav", "c.WAV", "sub"}));
        dialog.reject();
    });
    EXPECT_FALSE(platform::GetOpenFileName(request));
    ASSERT_EQ(answers.FileDialogs().size(), 1u);
    const platform::FileDialogShown& shown = answers.FileDialogs()[0];
    EXPECT_EQ(shown.owner, &owner);
    EXPECT_EQ(shown.title, QString::fromUtf8("WAVEファイルの参照"));
    // The description as given; the pattern in the toolkit's parentheses, which the list hides.
    EXPECT_EQ(shown.nameFilters, QStringList{QString::fromUtf8("WAVE ﾌｧｲﾙ (*.WAV) (*.WAV)")});
    EXPECT_EQ(shown.defaultSuffix, "WAV");
    // The dialog is the only event recorded: cancelling brings up no message box.
    EXPECT_EQ(answers.Events(), std::vector<std::string>{"file dialog"});
}

// `initial` goes into lpstrFile; `directory` and `field` are the folder and the file name the
// dialog must then open with.
struct StartCase {
    const char* name;
    const char* initial; // "@" stands for the test folder
    const char* directory;
    const char* field;
};

// googletest finds this by its argument type and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class FileDialogStart : public FileDialog, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FileDialogStart, OpensWhereTheInitialNameSaysWithItsNameFilledIn) {
    const StartCase& c = GetParam();
    // The temporary folder's path is known only at run time, hence the mark in the table: "@/sub"
    // becomes that path followed by "/sub".
    const auto expand = [this](const char* text) {
        return QString::fromUtf8(text).replace(u'@', folder.path());
    };
    request.lpstrFile = Sjis(expand(c.initial).toStdString());
    answers.CancelFileDialog();
    EXPECT_FALSE(platform::GetOpenFileName(request));
    EXPECT_EQ(request.lpstrFile, Sjis(expand(c.initial).toStdString())); // Cancel changes nothing
    ASSERT_EQ(answers.FileDialogs().size(), 1u);
    EXPECT_EQ(answers.FileDialogs()[0].directory, QDir(expand(c.directory)).absolutePath());
    EXPECT_EQ(answers.FileDialogs()[0].fileName, expand(c.field));
}

// A path is split only if its folder exists: "sub/e.wav" opens `sub` with "e.wav" in the field,
// but "nowhere/x.wav" stays in the initial folder with the whole text in the field. "sub" alone is
// an existing folder, so it is opened and the field is empty.
const StartCase kStartCases[] = {
    {"Empty", "", "@", ""},
    {"BareName", "tada.wav", "@", "tada.wav"},
    {"RelativePath", "sub/e.wav", "@/sub", "e.wav"},
    {"AbsolutePath", "@/sub/e.wav", "@/sub", "e.wav"},
    {"Folder", "sub", "@/sub", ""},
    {"MissingFolder", "nowhere/x.wav", "@", "nowhere/x.wav"},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Names, FileDialogStart, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& tested) { return tested.param.name; });

struct ChoiceCase {
    const char* name;
    const char* typed;
    const char* chosen; // relative to the test folder
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class FileDialogChoice : public FileDialog, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(FileDialogChoice, GivesTheFullPathWithTheFilesOwnCaseAndTheDefaultExtension) {
    const ChoiceCase& c = GetParam();
    // An earlier name in the request shows that the choice replaces it.
    request.lpstrFile = "old.wav";
    answers.AnswerFileDialog(QString::fromUtf8(c.typed));
    EXPECT_TRUE(platform::GetOpenFileName(request));
    EXPECT_EQ(Utf8(request.lpstrFile), Path(QString::fromUtf8(c.chosen)).toStdString());
}

// The extension is added first, then the case is matched: "a" becomes "a.WAV", which finds a.wav.
// "new" and "音.wav" match no file and are still accepted, the first with the extension spelled as
// in lpstrDefExt.
const ChoiceCase kChoiceCases[] = {
    {"AsTyped", "a.wav", "a.wav"},      {"OtherCase", "B.WAV", "b.Wav"},
    {"DefaultExtension", "c", "c.WAV"}, {"DefaultExtensionOtherCase", "a", "a.wav"},
    {"NotThere", "new", "new.WAV"},     {"OtherFolder", "sub/e", "sub/e.wav"},
    {"Japanese", "音.wav", "音.wav"},
};

INSTANTIATE_TEST_SUITE_P(Names, FileDialogChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& tested) {
                             return tested.param.name;
                         });

TEST_F(FileDialog, RefusesPathsThatCannotBeStoredAndStaysOpen) {
    Touch(QString::fromUtf8("café.wav"));
    // One more than the path's length leaves room for the terminating NUL, so "ab.wav", one
    // character longer, no longer fits.
    request.nMaxFile = static_cast<std::size_t>(Path("a.wav").toUtf8().size()) + 1; // just room for a.wav
    answers.AnswerFileDialog([](OpenFileDialog& dialog) {
        // "café.wav" is too long as well, but the first box must complain of its characters, so
        // that check comes before the one for length.
        for (const char* refused : {"café.wav", "ab.wav"}) {
            dialog.selectFile(QString::fromUtf8(refused));
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible()) << refused;
        }
        dialog.selectFile("a.wav");
        dialog.accept();
    });
    // One answer for each refused name, queued ahead because the boxes appear inside accept().
    answers.AnswerMessageBox(platform::IDOK);
    answers.AnswerMessageBox(platform::IDOK);
    EXPECT_TRUE(platform::GetOpenFileName(request));
    EXPECT_EQ(Utf8(request.lpstrFile), Path("a.wav").toStdString());
    ASSERT_EQ(answers.MessageBoxes().size(), 2u);
    EXPECT_EQ(Utf8(answers.MessageBoxes()[0].text),
              "このファイルの名前には扱えない文字があります.\n別のファイルを選んでください.");
    // rfind with position 0 finds the text only at the very start, so just the beginning of the
    // message is fixed here.
    EXPECT_EQ(Utf8(answers.MessageBoxes()[1].text).rfind("パス名が長すぎます", 0), 0u);
    EXPECT_EQ(Utf8(answers.MessageBoxes()[1].caption), "WAVEファイルの参照");
    EXPECT_EQ(answers.MessageBoxes()[1].type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// In a Japanese dialog: whole columns (the name taking what the size and date leave), no type column
// with the toolkit's English type names, the whole dialog on the usable part of its screen; and the
// view the toolkit stores for every program's file dialogs is left as it found it.
TEST_F(FileDialog, ShowsWholeColumnsWithoutTypeNamesOnItsScreenAndLeavesTheToolkitsStoredView) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Keeps the test away from the user's real settings. It must come before the QSettings objects
    // below, as existing ones keep their path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    const auto stored = [] {
        const QSettings toolkit(QSettings::UserScope, QStringLiteral("QtProject"));
        return std::pair(toolkit.value(QStringLiteral("FileDialog/treeViewHeader")).toByteArray(),
                         toolkit.value(QStringLiteral("FileDialog/viewMode")).toString());
    };
    {
        // QFileDialog stores its view when destroyed, so the block has to end before `before` is
        // read.
        QFileDialog other; // another program's, in its list view
        other.setOption(QFileDialog::DontUseNativeDialog);
        other.setViewMode(QFileDialog::List);
    }
    const auto before = stored();
    // With nothing stored, the comparison at the end would prove nothing.
    ASSERT_FALSE(before.first.isEmpty());
    ASSERT_EQ(before.second, QStringLiteral("List"));
    Touch(QStringLiteral("Bell of the morning alarm.wav"));

    QWidget owner;
    request.hwndOwner = &owner;
    answers.AnswerFileDialog([](OpenFileDialog& dialog) {
        // Waits for the folder to be read, so that the column widths are measured against real
        // rows.
        EXPECT_FALSE(Listed(dialog).isEmpty());
        SettleEvents();
        EXPECT_EQ(dialog.viewMode(), QFileDialog::Detail);
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QHeaderView* header = view->header();
        EXPECT_TRUE(header->isSectionHidden(2)) << "the type column";
        for (const int column : {0, 1, 3}) {
            SCOPED_TRACE(column);
            EXPECT_FALSE(header->isSectionHidden(column));
            // QTreeView makes sizeHintForColumn protected, while QAbstractItemView has it public.
            const QAbstractItemView& items = *view; // its public side
            EXPECT_GE(header->sectionSize(column), items.sizeHintForColumn(column));
        }
        // The last column ends inside the viewport, so no sideways scrolling is needed to see it.
        EXPECT_LE(header->sectionPosition(3) + header->sectionSize(3), view->viewport()->width());
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
        dialog.reject();
    });
    EXPECT_FALSE(platform::GetOpenFileName(request));
    EXPECT_EQ(stored(), before);
}

// An exact name comes back unchanged, and so does a name that matches no file, without an error.
TEST(FileNameCase, FindsTheFileWhoseNameDiffersOnlyInCase) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile(folder.filePath("Tada.WAV")).open(QIODevice::WriteOnly);
    EXPECT_EQ(platform::MatchFileNameCase(folder.filePath("tada.wav")), folder.filePath("Tada.WAV"));
    EXPECT_EQ(platform::MatchFileNameCase(folder.filePath("Tada.WAV")), folder.filePath("Tada.WAV"));
    EXPECT_EQ(platform::MatchFileNameCase(folder.filePath("other.wav")), folder.filePath("other.wav"));
}

} // namespace
} // namespace kirandel::testing
