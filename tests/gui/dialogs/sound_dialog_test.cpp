// The sound dialog on the offscreen platform: the two kinds and their enabling, both texts stored,
// Test playing what the fields show, browsing through the file-open dialog and the paths it refuses,
// and the dialog worked with the keyboard alone.
#include "tests/gui/dialog_harness.h"
#include "tests/gui/dialog_test_support.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/sound_dialog.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "resources/dialog_templates.h"
#include "tests/gui/settle_events.h"
#include "tests/support/sjis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kirandel::testing {
namespace {

namespace p = platform;

// What the test context logs when the melody CDE is played from opening the device to closing it.
// Comparing the whole log shows that nothing was cut short and that the device was closed again.
const CallLog kMelodyCde = {"open",  "note 49/16", "note 51/16", "note 53/16",
                            "start", "wait",       "stop",       "close"};

// Holds one sound record and a temporary folder tree with sound files. Open may be called again
// within a test to show the dialog afresh on the current record.
class SoundDialogTest : public DialogTest {
protected:
    // The folders are filled in here, after state_ was built from dialogContext_, and the Browse
    // test relies on the dialog finding them.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        dialogContext_.settingsFolder = Path("settings").toStdString();
        dialogContext_.soundsFolder = Path("sounds").toStdString();
        // Each file exists in one folder only, so the folder in which a bare name is found tells
        // which place was searched.
        Touch("settings/mine.wav");
        Touch("sounds/tada.wav");
        Touch("elsewhere/chosen.WAV");
    }

    // The new harness is complete before the old one is destroyed by the assignment. A reference
    // returned by an earlier call is invalid from then on.
    p::Dialog& Open() {
        harness_ = std::make_unique<DialogHarness<SoundDialogState>>(resources::SoundDialog, state_,
                                                                     SoundDialogProc);
        // The dialog gets the address of the record itself, so a test sees in sound_ what OK
        // stored and can tell that nothing was stored before.
        harness_->Open(&sound_);
        return harness_->Dialog();
    }
    // Open must have been called first; until then there is no harness to refer to.
    DialogHarness<SoundDialogState>& Harness() { return *harness_; }
    std::string Text(int id) { return harness_->Dialog().GetItemText(id, 255); }

    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    void Touch(const QString& name) const {
        // Opening a file for writing does not create missing folders, so they are made first. The
        // file stays empty, as its existence is all that is needed.
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Declared first and so destroyed last: the folder is removed from disk after everything that
    // uses its paths is gone.
    QTemporaryDir folder_;
    TestDialogContext context_;
    DialogContext dialogContext_ = context_.Context();
    SoundSpec sound_;
    SoundDialogState state_{dialogContext_};
    // Declared last, so that the dialog goes before the state and the record it works on.
    std::unique_ptr<DialogHarness<SoundDialogState>> harness_;
};

// Opens the dialog on each kind and checks that just the controls of that kind are enabled, while
// both texts are shown in either case.
TEST_F(SoundDialogTest, TheKindChosenEnablesItsControls) {
    struct Case {
        const char* name;
        std::int16_t type;
        bool beep;
    };
    // Zero alone means the melody. The value 7 stands for any other number, which the dialog
    // treats as a file.
    const Case cases[] = {{"melody", 0, true}, {"file", 1, false}, {"any other value is a file", 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound_ = SoundSpec{c.type, "CDE", "mine.wav"};
        p::Dialog& dialog = Open();
        EXPECT_EQ(Utf8(dialog.Caption()), "サウンドの設定");
        EXPECT_EQ(dialog.IsDlgButtonChecked(kBeepSoundButton), c.beep);
        EXPECT_EQ(dialog.IsDlgButtonChecked(kWaveSoundButton), !c.beep);
        EXPECT_EQ(dialog.IsItemEnabled(kMelodyField), c.beep);
        EXPECT_EQ(dialog.IsItemEnabled(kBrowseButton), !c.beep);
        EXPECT_EQ(dialog.IsItemEnabled(kWaveFileField), !c.beep);
        EXPECT_EQ(Text(kMelodyField), "CDE");
        EXPECT_EQ(Text(kWaveFileField), "mine.wav");
    }
}

// The kind decides which controls are enabled but not which texts are kept: after switching back
// and forth, OK stores the melody and the file name together.
TEST_F(SoundDialogTest, SwitchingKeepsBothTextsAndOkStoresThemWhicheverIsChosen) {
    for (const int chosen : {kBeepSoundButton, kWaveSoundButton}) {
        SCOPED_TRACE(chosen);
        sound_ = SoundSpec{};
        p::Dialog& dialog = Open();
        dialog.SetItemText(kMelodyField, "t8GAB");
        dialog.SetItemText(kWaveFileField, Sjis("音/鐘.wav"));
        Harness().Click(kWaveSoundButton);
        EXPECT_FALSE(dialog.IsItemEnabled(kMelodyField));
        EXPECT_TRUE(dialog.IsItemEnabled(kBrowseButton));
        Harness().Click(kBeepSoundButton);
        EXPECT_FALSE(dialog.IsItemEnabled(kWaveFileField));
        // After the two switches the melody is chosen, so in the first pass this clicks the button
        // that is already on, which must leave it on.
        Harness().Click(chosen);
        EXPECT_EQ(Text(kMelodyField), "t8GAB");
        EXPECT_EQ(sound_, SoundSpec{}) << "nothing is stored before OK";
        Harness().Command(p::IDOK);
        EXPECT_EQ(Harness().Result(), kDialogAccepted);
        // The kind is stored as 0 for the melody and 1 for the file, and the expected texts are
        // the same in both passes.
        EXPECT_EQ(sound_, (SoundSpec{static_cast<std::int16_t>(chosen == kBeepSoundButton ? 0 : 1), "t8GAB",
                                     Sjis("音/鐘.wav")}));
    }
}

TEST_F(SoundDialogTest, TestPlaysWhatTheFieldsShowAndCancelKeepsTheRecord) {
    sound_ = SoundSpec{0, "o5t24CCCCC", "tada.wav"};
    p::Dialog& dialog = Open();
    // Differs from the melody in the record, so the log shows whether Test read the field or the
    // record.
    dialog.SetItemText(kMelodyField, "CDE");
    Harness().Click(kTestButton);
    EXPECT_EQ(context_.sounds, kMelodyCde) << "the melody as typed, to its end";
    // The log keeps growing, so it is emptied before the second Test is compared.
    context_.sounds.clear();
    dialog.SetItemText(kWaveFileField, "mine.wav");
    Harness().Click(kWaveSoundButton);
    Harness().Click(kTestButton);
    EXPECT_EQ(context_.sounds, CallLog{"wave mine.wav"});
    Harness().Command(p::IDCANCEL);
    EXPECT_EQ(Harness().Result(), kDialogCancelled);
    // Neither the edited texts nor the switch to a file may have reached the record, although Test
    // has already played both.
    EXPECT_EQ(sound_, (SoundSpec{0, "o5t24CCCCC", "tada.wav"}));
}

TEST_F(SoundDialogTest, HelpEndsLikeCancelWithItsPage) {
    HelpCatcher help;
    // An edit that OK would store, so the unchanged record below shows that Help discards it.
    Open().SetItemText(kMelodyField, "CDE");
    Harness().Click(kHelpButton);
    EXPECT_EQ(Harness().Result(), kDialogCancelled);
    EXPECT_EQ(sound_, SoundSpec{});
    ASSERT_EQ(help.opened.size(), 1u);
    EXPECT_TRUE(help.opened[0].toLocalFile().endsWith(QStringLiteral("/kirandel-111.html")));
}

// Browse starts on the field's name, a bare one in the folder where the clock finds it; the chosen
// file's full path replaces the field's text, Cancel leaves it.
TEST_F(SoundDialogTest, BrowseStartsOnTheFieldsFileAndPutsTheChosenPathThere) {
    // Each case browses twice on the same dialog, first cancelling to see how the file dialog
    // opened and then choosing a file.
    struct Case {
        const char* name;
        std::string field;
        QString folder;    // where the dialog opens
        QString shownName; // its name field
    };
    const Case cases[] = {
        {"in the settings folder", "mine.wav", Path("settings"), "mine.wav"},
        {"among the program's sounds", "tada.wav", Path("sounds"), "tada.wav"},
        {"absolute", Path("elsewhere/chosen.WAV").toStdString(), Path("elsewhere"), "chosen.WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound_ = SoundSpec{1, "", c.field};
        p::Dialog& dialog = Open();
        // Prepared before the click, because the file dialog opens and closes while the click is
        // being handled.
        answers.CancelFileDialog();
        Harness().Click(kBrowseButton);
        EXPECT_EQ(Text(kWaveFileField), c.field) << "Cancel leaves the field";
        ASSERT_FALSE(answers.FileDialogs().empty());
        const p::FileDialogShown& shown = answers.FileDialogs().back();
        EXPECT_EQ(shown.owner, &dialog);
        EXPECT_EQ(shown.title, QString::fromUtf8("WAVEファイルの参照"));
        EXPECT_EQ(shown.selectedNameFilter, QString::fromUtf8("WAVE ﾌｧｲﾙ (*.WAV)"));
        EXPECT_EQ(shown.defaultSuffix, QStringLiteral("WAV"));
        // A bare name is split from the folder where it was found, while the absolute path brings
        // its own folder along.
        EXPECT_EQ(shown.directory, c.folder);
        EXPECT_EQ(shown.fileName, c.shownName);

        answers.AnswerFileDialog(Path("elsewhere/chosen.WAV"));
        Harness().Click(kBrowseButton);
        EXPECT_EQ(Text(kWaveFileField), Path("elsewhere/chosen.WAV").toStdString());
        EXPECT_EQ(sound_.WaveFile, c.field) << "only OK stores";
    }
}

// A path the settings file cannot hold is refused in the file dialog, which says why and stays
// open; the field keeps its text.
TEST_F(SoundDialogTest, BrowseRefusesAPathTheSettingsCannotHold) {
    // The two folder names and the slash make 121 characters, and "/long.wav" adds 9. That is 130,
    // over the limit of 127 even before the temporary folder's own path is counted, while each
    // single name stays short enough for the file system.
    const QString deep = QString(60, QLatin1Char('d')) + QStringLiteral("/") + QString(60, QLatin1Char('e'));
    struct Case {
        const char* name;
        QString file;
        const char* message;
    };
    // One case for each reason to refuse: the length of the path, and the é that has no code in
    // CP932.
    const Case cases[] = {
        {"longer than 127 bytes", deep + QStringLiteral("/long.wav"),
         "パス名が長すぎます (127 バイトまで).\n別のファイルを選んでください."},
        {"a character CP932 lacks", QString::fromUtf8("café.wav"),
         "このファイルの名前には扱えない文字があります.\n別のファイルを選んでください."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touch(c.file);
        const QString path = Path(c.file);
        sound_ = SoundSpec{1, "", "mine.wav"};
        Open();
        const std::size_t boxes = answers.MessageBoxes().size();
        // Runs while the file dialog is open. Accepting brings up the message box and must leave
        // the dialog visible, so it has to be closed by reject afterwards, which counts as Cancel.
        answers.AnswerFileDialog([path](p::OpenFileDialog& files) {
            files.selectFile(path);
            files.accept();
            EXPECT_TRUE(files.isVisible()) << "the dialog stays for another choice";
            files.reject();
        });
        answers.AnswerMessageBox(p::IDOK);
        Harness().Click(kBrowseButton);
        ASSERT_EQ(answers.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(Utf8(answers.MessageBoxes().back().text), c.message);
        EXPECT_EQ(Utf8(answers.MessageBoxes().back().caption), "WAVEファイルの参照");
        EXPECT_EQ(Text(kWaveFileField), "mine.wav");
        // OK after the refusal stores the name that was there before, so the refused path is not
        // kept anywhere behind the field.
        Harness().Command(p::IDOK);
        EXPECT_EQ(sound_.WaveFile, "mine.wav");
    }
}

// Goes through RunSoundDialog and real key events, unlike the Help test above, which clicks the
// button on the harness.
TEST_F(SoundDialogTest, HelpAnswersToItsMnemonic) {
    HelpCatcher help;
    answers.AnswerDialog([](p::Dialog& sound) {
        sound.activateWindow();
        SettleEvents();
        QTest::keyClick(&sound, Qt::Key_H, Qt::AltModifier);
    });
    // RunSoundDialog needs an owner. This one is never worked itself, so its procedure handles no
    // message.
    p::Dialog owner(resources::AlarmDialog, nullptr,
                    [](p::Dialog&, const p::DialogMessage&) { return false; });
    EXPECT_EQ(RunSoundDialog(dialogContext_, owner, sound_), kDialogCancelled);
    EXPECT_EQ(help.opened.size(), 1u);
}

// Alt+W and Alt+B switch the kind, Alt+S browses, Alt+T tests, Enter is OK.
TEST_F(SoundDialogTest, KeyboardAloneChoosesAFileAndTestsIt) {
    // Begins as a melody, with a file name that browsing will replace, so that both the kind and
    // the path have to change by keys.
    sound_ = SoundSpec{0, "CDE", "tada.wav"};
    const std::string chosen = Path("settings/mine.wav").toStdString();
    answers.AnswerDialog([this, &chosen](p::Dialog& sound) {
        sound.activateWindow();
        SettleEvents();
        QTest::keyClick(&sound, Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(context_.sounds, kMelodyCde);
        QTest::keyClick(&sound, Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(sound.IsDlgButtonChecked(kWaveSoundButton));
        EXPECT_FALSE(sound.IsItemEnabled(kMelodyField));
        // Opens the file dialog, which is answered by the path prepared below, before
        // RunSoundDialog is called.
        QTest::keyClick(&sound, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(sound.GetItemText(kWaveFileField, 255), chosen);
        context_.sounds.clear();
        QTest::keyClick(&sound, Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(context_.sounds, CallLog{"wave " + chosen});
        // Switches to the melody and back again, so the dialog is left with the file chosen and
        // the browsed path still in its field.
        QTest::keyClick(&sound, Qt::Key_B, Qt::AltModifier);
        EXPECT_TRUE(sound.IsItemEnabled(kMelodyField));
        QTest::keyClick(&sound, Qt::Key_W, Qt::AltModifier);
        // Sent to the control that has the focus, as a real key press would be, and not to the
        // dialog itself.
        QTest::keyClick(sound.focusWidget(), Qt::Key_Return);
    });
    answers.AnswerFileDialog(QString::fromStdString(chosen));
    p::Dialog owner(resources::AlarmDialog, nullptr,
                    [](p::Dialog&, const p::DialogMessage&) { return false; });
    EXPECT_EQ(RunSoundDialog(dialogContext_, owner, sound_), kDialogAccepted);
    // The melody is stored unchanged beside the new path, although the kind is now a file.
    EXPECT_EQ(sound_, (SoundSpec{1, "CDE", chosen}));
    // The full list of what was shown: a message box or a beep on the way would appear here as an
    // extra entry.
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"dialog SoundDialog", "file dialog"}));
}

} // namespace
} // namespace kirandel::testing
