// Commands 100 and 101 with their dialogs: opened on the clock's own settings and owned by it,
// applied at once after OK and written to their section only; a write that fails is said.
#include "menu_test_support.h"

#include "dialogs/form_dialog.h"
#include "dialogs/setup_dialog.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/message_box.h"
#include "resources/menu.h"
#include "settings/settings_store.h"

#include <QComboBox>
#include <QImage>
#include <QTest>

#include <functional>
#include <string>

#include <unistd.h>

namespace kirandel::testing {
namespace {

using MenuDialogs = MenuTest;

// Keys pressed where the dialog's focus is, the dialog active as the user's is.
void PressKeys(platform::Dialog& dialog, std::initializer_list<Qt::Key> keys) {
    // Keys go to the focus widget, which is only settled once the dialog is active and its events
    // are done. It is asked for again at each key, because a mnemonic moves the focus.
    dialog.activateWindow();
    SettleEvents();
    for (const Qt::Key key : keys) {
        QTest::keyClick(dialog.focusWidget(), key);
    }
}

// The file without the section `name`.
std::string Without(const std::string& text, const std::string& name) {
    // The section must be present. It ends at the next line that starts with a bracket, or at the
    // end of the text. Removing A from "[A]\\nx=1\\n[B]\\n" leaves "[B]\\n": end + 1 skips the
    // line break and keeps the bracket.
    const std::size_t start = text.find("[" + name + "]");
    const std::size_t end = text.find("\n[", start);
    return text.substr(0, start) + (end == std::string::npos ? "" : text.substr(end + 1));
}

TEST_F(MenuDialogs, TheEnvironmentDialogOpensOnTheClocksSettingsAndItsOkShowsAtOnce) {
    ClockWindow& window = Start();
    const std::string before = FileText();
    // Queued before the command, since the modal dialog takes its answer while it is open. The
    // window is captured by reference to check that the dialog belongs to this very clock.
    answers_.AnswerDialog([&window](platform::Dialog& dialog) {
        EXPECT_EQ(dialog.Template().name, "SetupDialog");
        EXPECT_EQ(dialog.Owner(), &window);
        EXPECT_EQ(dialog.GetCount(kSetupFontName), static_cast<int>(window.FontFamilies().names.size()));
        // Off the top, then the background list one colour on: grey.
        PressKeys(dialog, {Qt::Key_T, Qt::Key_B, Qt::Key_Down, Qt::Key_Return});
    });
    window.Command(resources::kCommandSetup);
    Settle();

    EXPECT_FALSE(window.Settings().TopMost);
    EXPECT_EQ(window.Settings().BackColor, 8);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // The change is checked in four places: the settings in memory, the window flag, the drawn
    // pixels and the file. Pixel 1, 1 lies near the corner, where the background shows.
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(128, 128, 128));
    // Loaded into a fresh object, so the values can only come from the file or the defaults, not
    // from the running clock.
    ClockSettings loaded;
    LoadSettings(file_, loaded);
    EXPECT_FALSE(loaded.TopMost);
    EXPECT_EQ(loaded.BackColor, 8);
    EXPECT_EQ(Without(FileText(), "ENV"), Without(before, "ENV")) << "only ENV is written";
}

TEST_F(MenuDialogs, EscapeInTheEnvironmentDialogChangesNeitherTheClockNorTheFile) {
    ClockWindow& window = Start();
    const std::string before = FileText();
    // A copy, so that it keeps the values from before the dialog.
    const ClockSettings settings = window.Settings();
    answers_.AnswerDialog([](platform::Dialog& dialog) {
        // The same keys as in the OK test except for the last, so the dialog does hold changes
        // when Escape discards them.
        PressKeys(dialog, {Qt::Key_T, Qt::Key_B, Qt::Key_Down, Qt::Key_Escape});
    });
    window.Command(resources::kCommandSetup);
    Settle();
    EXPECT_EQ(window.Settings(), settings);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.grab().toImage().pixelColor(1, 1), QColor(255, 255, 255));
    EXPECT_EQ(FileText(), before);
}

TEST_F(MenuDialogs, TheFormatDialogShowsItsSampleInTheClocksFontAndItsOkShowsAtOnce) {
    ClockWindow& window = Start();
    const std::string before = FileText();
    answers_.AnswerDialog([&window](platform::Dialog& dialog) {
        EXPECT_EQ(dialog.Template().name, "FormDialog");
        EXPECT_EQ(dialog.Owner(), &window);
        // Compared by family and pixel size, the two properties that decide how the sample looks
        // beside the clock.
        const QFont sample = dialog.Item(kFormSample)->font();
        EXPECT_EQ(sample.family(), window.CurrentClockFont().family());
        EXPECT_EQ(sample.pixelSize(), window.CurrentClockFont().pixelSize());
        // 24 hours, then the seconds.
        PressKeys(dialog, {Qt::Key_T, Qt::Key_Down, Qt::Key_S, Qt::Key_Return});
    });
    window.Command(resources::kCommandForm);
    Settle();

    // The fixture's time, 9:15:40, now shows its seconds and has no morning or afternoon mark. The
    // rest of the text keeps its form.
    EXPECT_EQ(ShownUtf8(), "1994/03/07(月) 9:15:40 [JST]");
    ClockSettings loaded;
    LoadSettings(file_, loaded);
    EXPECT_FALSE(loaded.Form.Time12);
    EXPECT_TRUE(loaded.Form.ShowSecond);
    EXPECT_EQ(Without(FileText(), "Form"), Without(before, "Form")) << "only Form is written";
}

TEST_F(MenuDialogs, EscapeInTheFormatDialogLeavesTheClocksTextAndTheFile) {
    ClockWindow& window = Start();
    // A tick first, so that there is drawn text to compare with after the dialog.
    window.OnTick();
    Settle();
    const QString shown = window.DrawnText();
    const std::string before = FileText();
    const ClockSettings settings = window.Settings();
    answers_.AnswerDialog([](platform::Dialog& dialog) {
        // The keys are split in two so that the sample is redrawn with the changes before Escape.
        // A sample that wrote to the clock's own settings would be caught by the comparisons
        // below.
        PressKeys(dialog, {Qt::Key_T, Qt::Key_Down, Qt::Key_S, Qt::Key_N});
        SettleEvents(); // the sample has followed
        PressKeys(dialog, {Qt::Key_Escape});
    });
    window.Command(resources::kCommandForm);
    Settle();
    EXPECT_EQ(window.Settings(), settings);
    EXPECT_EQ(window.DrawnText(), shown);
    EXPECT_EQ(FileText(), before);
}

// A settings file the clock cannot write: read-only, or for root, who writes one all the same, a file
// where its folder should be.
void MakeUnwritable(std::filesystem::path& file) {
    // Root is not held back by file permissions. A path below a regular file cannot be created by
    // anyone, so the second way works for root too. It changes the caller's path, and from then on
    // the settings file does not exist.
    if (::geteuid() != 0) {
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        return;
    }
    const std::filesystem::path blocker = file.parent_path() / "blocker";
    std::ofstream(blocker) << "a file where the settings folder should be";
    file = blocker / "kirandel.ini";
}

TEST_F(MenuDialogs, ASettingsFileThatCannotBeWrittenIsSaidAfterOkAndTheClockKeepsTheChange) {
    // Each row names a dialog command, the keys that change something and press OK, and a check
    // that the change is still in memory.
    struct Case {
        const char* name;
        int command;
        std::initializer_list<Qt::Key> keys;
        std::function<bool(const ClockSettings&)> kept;
    };
    const Case cases[] = {
        {"environment",
         resources::kCommandSetup,
         {Qt::Key_T, Qt::Key_Return},
         [](const ClockSettings& s) { return !s.TopMost; }},
    };
    // Done before Start, so the clock uses the changed path from the beginning.
    MakeUnwritable(file_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = FileText();
        // True only for the path made for root. Starting without a file makes the clock try to
        // write one, and that failure brings up a message box of its own, which needs an answer
        // ahead of the others.
        if (!std::filesystem::exists(file_)) {
            answers_.AnswerMessageBox(platform::IDOK); // nor could the first start be written
        }
        ClockWindow& window = Start();
        answers_.AnswerDialog([&c](platform::Dialog& dialog) { PressKeys(dialog, c.keys); });
        // This one is for the message about the failed save, which follows the dialog's OK.
        answers_.AnswerMessageBox(platform::IDOK);
        window.Command(c.command);
        Settle();
        EXPECT_TRUE(c.kept(window.Settings())) << "the settings stay in memory";
        EXPECT_EQ(FileText(), before);
        // Stops the test before back() is called on an empty list. The last box is the one from
        // the save, as an earlier one may come from the start.
        ASSERT_FALSE(answers_.MessageBoxes().empty());
        const platform::MessageBoxShown& shown = answers_.MessageBoxes().back();
        EXPECT_EQ(shown.owner, &window);
        EXPECT_EQ(Utf8(shown.caption), "キランデル");
        EXPECT_EQ(shown.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        // rfind with position 0 can match only at the start, so this tests a prefix: the sentence,
        // then the path, each on its own line. What follows the path is left open.
        EXPECT_EQ(Utf8(shown.text).rfind("設定を保存できませんでした.\n" + file_.string() + "\n", 0), 0u)
            << Utf8(shown.text);
    }
    // Gives the owner back the rights taken above. In root's case there is no file at this path
    // and nothing to restore.
    if (std::filesystem::exists(file_)) {
        std::filesystem::permissions(file_, std::filesystem::perms::owner_all);
    }
}

} // namespace
} // namespace kirandel::testing
