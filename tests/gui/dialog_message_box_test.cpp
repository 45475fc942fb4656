// ConfirmMessage and WarningMessage: the string, the beep before, the buttons, the answer.
#include "dialog_test_support.h"

#include "dialogs/message_boxes.h"
#include "platform/message_box.h"
#include "resources/dialog_templates.h"
#include "tests/support/sjis.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace kirandel::testing {
namespace {

using MessageBoxes = DialogTest;

// Opens real message boxes and checks what they showed. A box runs modally, so a test queues its
// answer first, makes the call, then reads the order of events and the box's contents back from
// ModalAnswers. The first two tests cover ConfirmMessage and WarningMessage; the others cover the
// box's width and a box opened from within a dialog's procedure. The fixture's TearDown fails a
// test that leaves a queued answer unused.
TEST_F(MessageBoxes, ConfirmBeepsThenAsksYesOrNoWithTheQuestionIcon) {
    for (const int answer : {platform::IDYES, platform::IDNO}) {
        // A fresh queue for each round, so Events() and MessageBoxes() hold this round only.
        // TearDown looks at the fixture's queue, not at this one, so its problems are checked at
        // the end of the round.
        platform::ModalAnswers local;
        local.AnswerMessageBox(answer);
        EXPECT_EQ(ConfirmMessage(nullptr, 1, Sjis("キランデル")), answer);
        EXPECT_EQ(local.Events(), (std::vector<std::string>{"beep", "message box"}));
        ASSERT_EQ(local.MessageBoxes().size(), 1u);
        const platform::MessageBoxShown& shown = local.MessageBoxes()[0];
        EXPECT_EQ(Utf8(shown.text), "キランデルを終了します.\nよろしいですか?");
        EXPECT_EQ(shown.shownText,
                  QString::fromUtf8("キランデルを終了します.\nよろしいですか?")); // two lines
        EXPECT_EQ(Utf8(shown.caption), "キランデル");
        // MB_YESNO (0x04) with MB_ICONQUESTION (0x20).
        EXPECT_EQ(shown.type, 0x24u);
        EXPECT_EQ(shown.icon, static_cast<int>(QMessageBox::Question));
        EXPECT_EQ(shown.buttons,
                  (QStringList{QString::fromUtf8("はい(&Y)"), QString::fromUtf8("いいえ(&N)")}));
        EXPECT_TRUE(local.Problems().empty());
    }
}

TEST_F(MessageBoxes, WarningBeepsThenShowsOkWithTheExclamationIcon) {
    answers.AnswerMessageBox(platform::IDOK);
    WarningMessage(nullptr, 5, Sjis("都市情報の追加"));
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"beep", "message box"}));
    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    const platform::MessageBoxShown& shown = answers.MessageBoxes()[0];
    EXPECT_EQ(Utf8(shown.text), "サマータイムの指定月を入力してください.");
    EXPECT_EQ(Utf8(shown.caption), "都市情報の追加");
    // MB_OK (0) with MB_ICONEXCLAMATION (0x30).
    EXPECT_EQ(shown.type, 0x30u);
    EXPECT_EQ(shown.icon, static_cast<int>(QMessageBox::Warning));
    EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("OK")});
}

TEST_F(MessageBoxes, AreAtLeastAsWideAsTheirCaptionNeeds) {
    // A short text under a long caption: the box takes the caption's width, not the text's.
    int width = 0;
    int needed = 0;
    // Set up before the call, since MessageBox returns only once the box is closed; the timer
    // fires in the box's own loop, while it is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda. Both widths then stay 0, and the check against
        // the caption's text width fails as well.
        ASSERT_NE(box, nullptr);
        width = box->width();
        needed = platform::MessageBoxCaptionWidth(*box);
    });
    answers.AnswerMessageBox(platform::IDOK);
    platform::MessageBox(nullptr, Sjis("起床の時間です"), Sjis("アラームメッセージ"),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_GE(needed,
              QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromUtf8("アラームメッセージ")));
    EXPECT_GE(width, needed);
}

TEST_F(MessageBoxes, AMessageBoxFromInsideADialogTakesTheNextAnswer) {
    // OK with a check that fails: the warning opens inside the dialog's loop and the dialog stays.
    int warnings = 0;
    auto proc = [&warnings](platform::Dialog& dialog, const platform::DialogMessage& message) {
        if (message.message == platform::WM_COMMAND && message.id == platform::IDOK) {
            if (dialog.GetItemText(105, 60).empty()) {
                WarningMessage(&dialog, 3, Sjis("環境設定"));
                ++warnings;
                dialog.SetItemFocus(105);
                // Returns without EndDialog, so the dialog stays open with the focus on the empty
                // field.
                return false;
            }
            dialog.EndDialog(1);
        }
        return message.message == platform::WM_INITDIALOG;
    };
    // Runs inside the open dialog. The first click finds field 105 empty and raises the warning,
    // which takes the answer queued next; the second finds text and ends the dialog with 1.
    answers.AnswerDialog([](platform::Dialog& dialog) {
        QMetaObject::invokeMethod(dialog.Item(1), "click");
        EXPECT_FALSE(dialog.Ended());
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(105));
        dialog.SetItemText(105, "ScreenSaver");
        QMetaObject::invokeMethod(dialog.Item(1), "click");
    });
    answers.AnswerMessageBox(platform::IDOK);
    EXPECT_EQ(platform::DialogBox(resources::SetupDialog, nullptr, proc), 1);
    EXPECT_EQ(warnings, 1);
    // The dialog is logged as it opens, so it stands before the beep and box raised within it.
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"dialog SetupDialog", "beep", "message box"}));
}

} // namespace
} // namespace kirandel::testing
