// ConfirmMessage and WarningMessage: the string, the beep before, the buttons, the answer; where
// message boxes open.
#include "tests/gui/dialog_test_support.h"

#include "dialogs/message_boxes.h"
#include "platform/desktop/popup_window.h"
#include "platform/dialogs/message_box.h"
#include "resources/control_ids.h"
#include "resources/dialog_templates.h"
#include "tests/gui/settle_events.h"
#include "tests/support/sjis.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <string>
#include <system_error>

namespace kirandel::testing {
namespace {

using MessageBoxes = DialogTest;

TEST_F(MessageBoxes, ConfirmBeepsThenAsksYesOrNoWithTheQuestionIcon) {
    for (const int answer : {platform::IDYES, platform::IDNO}) {
        // A fresh recorder for each answer, so that the events and boxes of the first round do not
        // count in the second. The answer is set in advance because the call does not return until
        // the box is closed.
        platform::ModalAnswers local;
        local.AnswerMessageBox(answer);
        EXPECT_EQ(ConfirmMessage(nullptr, 1, Sjis("キランデル")), answer);
        EXPECT_EQ(local.Events(), (std::vector<std::string>{"beep", "message box"}));
        // An assertion, not an expectation, because the next line takes the first element.
        ASSERT_EQ(local.MessageBoxes().size(), 1u);
        const platform::MessageBoxShown& shown = local.MessageBoxes()[0];
        EXPECT_EQ(Utf8(shown.text), "キランデルを終了します.\nよろしいですか?");
        EXPECT_EQ(shown.shownText,
                  QString::fromUtf8("キランデルを終了します.\nよろしいですか?")); // two lines
        EXPECT_EQ(Utf8(shown.caption), "キランデル");
        // The type is one number that carries the choice of buttons and the icon together. The
        // icon and the button texts are then checked separately, as the box really shows them.
        EXPECT_EQ(shown.type, 0x24u);
        EXPECT_EQ(shown.icon, static_cast<int>(QMessageBox::Question));
        // The ampersand marks the key that picks the button, Y for yes and N for no, and is part
        // of the text compared.
        EXPECT_EQ(shown.buttons,
                  (QStringList{QString::fromUtf8("はい(&Y)"), QString::fromUtf8("いいえ(&N)")}));
        EXPECT_TRUE(local.Problems().empty());
    }
}

TEST_F(MessageBoxes, WarningBeepsThenShowsOkWithTheExclamationIcon) {
    // Set before the call, which blocks until the box has been answered.
    answers.AnswerMessageBox(platform::IDOK);
    WarningMessage(nullptr, 5, Sjis("都市情報の追加"));
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"beep", "message box"}));
    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    const platform::MessageBoxShown& shown = answers.MessageBoxes()[0];
    EXPECT_EQ(Utf8(shown.text), "サマータイムの指定月を入力してください.");
    EXPECT_EQ(Utf8(shown.caption), "都市情報の追加");
    EXPECT_EQ(shown.type, 0x30u);
    EXPECT_EQ(shown.icon, static_cast<int>(QMessageBox::Warning));
    EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("OK")});
}

// The save warning gives the system's reason in Japanese for what a settings write meets, else the
// C library's words.
TEST_F(MessageBoxes, SaveFailedGivesTheReasonInJapanese) {
    // Pairs an error number with the Japanese text expected for it. A null reason marks a number
    // without a text of its own, for which the loop takes the generic category's message.
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {EACCES, "書き込みの権限がありません"},
        {EPERM, "この操作は許可されていません"},
        {EROFS, "読み取り専用のファイルシステムです"},
        {ENOSPC, "ディスクに空きがありません"},
        {EDQUOT, "ディスクの使用量が割り当て (クォータ) を超えています"},
        {EINVAL, "通常のファイルではありません"},
        {EISDIR, "ファイルではなくフォルダーです"},
        {ENAMETOOLONG, "ファイル名が長すぎます"},
        {ELOOP, "シンボリックリンクが多すぎるか、循環しています"},
        {EIO, "入出力エラーが起きました"},
        {ENOTDIR, "フォルダーの名前のところにファイルがあります"},
        {ENOLCK, "ほかのプログラムがファイルを使用中のため、ロックできませんでした"},
        {EFBIG, "ファイルが大きすぎます (設定ファイルではないようです)"},
        {EAGAIN, "ほかのプログラムがファイルを書き換え続けています"},
        {EMFILE, nullptr}, // any other: the C library's text
        {EBADF, nullptr},
    };
    for (const auto& c : cases) {
        // Only the Japanese reasons are converted to Shift_JIS. The C library's message is used as
        // it comes, so it has to appear in the box byte for byte.
        const std::string reason = c.reason != nullptr
                                       ? Sjis(c.reason)
                                       : std::error_code(c.error, std::generic_category()).message();
        SCOPED_TRACE(c.error);
        platform::ModalAnswers local;
        local.AnswerMessageBox(platform::IDOK);
        SaveFailedMessage(nullptr, "/home/someone/.config/kirandel/kirandel.ini", c.error);
        ASSERT_EQ(local.MessageBoxes().size(), 1u);
        const platform::MessageBoxShown& shown = local.MessageBoxes()[0];
        // Compared as Shift_JIS bytes. The text has four lines: the failure, the path, the reason,
        // and the note that the changes hold until the program ends.
        EXPECT_EQ(shown.text,
                  Sjis("設定を保存できませんでした.\n/home/someone/.config/kirandel/kirandel.ini\n") +
                      reason + Sjis("\n変更はキランデルを終了するまで有効です."));
        EXPECT_EQ(Utf8(shown.caption), "キランデル");
        EXPECT_EQ(local.Events(), (std::vector<std::string>{"beep", "message box"}));
    }
}

TEST_F(MessageBoxes, AreAtLeastAsWideAsTheirCaptionNeeds) {
    // A short text under a long caption: the box takes the caption's width, not the text's.
    int width = 0;
    // Both values start at zero. If the callback does not find the box, they stay zero and the
    // comparison with the caption's text width fails.
    int needed = 0;
    // Set before the blocking call, the timer fires inside the message box's own event loop, while
    // the box is open and can be measured.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        needed = platform::MessageBoxCaptionWidth(*box);
    });
    answers.AnswerMessageBox(platform::IDOK);
    platform::MessageBox(nullptr, Sjis("起床の時間です"), Sjis("アラームメッセージ"),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    // Guards the next check: a needed width of zero would let a box of any size pass, so it has to
    // cover at least the caption text in the application's font.
    EXPECT_GE(needed,
              QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromUtf8("アラームメッセージ")));
    EXPECT_GE(width, needed);
}

TEST_F(MessageBoxes, AMessageBoxFromInsideADialogTakesTheNextAnswer) {
    // OK with a check that fails: the warning opens inside the dialog's loop and the dialog stays.
    int warnings = 0;
    // Accepts OK only when the class name field has text. Otherwise it warns, puts the focus on
    // the field and returns without calling EndDialog, which is what keeps the dialog open.
    auto proc = [&warnings](platform::Dialog& dialog, const platform::DialogMessage& message) {
        if (message.message == platform::WM_COMMAND && message.id == platform::IDOK) {
            if (dialog.GetItemText(kSetupClassName, 60).empty()) {
                WarningMessage(&dialog, 3, Sjis("環境設定"));
                ++warnings;
                // Comes after the warning has closed, so that the field ends up with the focus.
                dialog.SetItemFocus(kSetupClassName);
                return false;
            }
            dialog.EndDialog(1);
        }
        // True for the opening message only.
        return message.message == platform::WM_INITDIALOG;
    };
    answers.AnswerDialog([](platform::Dialog& dialog) {
        // The item is a plain QWidget pointer, so click is called by name. Within one thread the
        // call is direct: it returns only after the warning has been opened, answered and closed,
        // so the checks below see the result.
        QMetaObject::invokeMethod(dialog.Item(platform::IDOK), "click");
        EXPECT_FALSE(dialog.Ended());
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(kSetupClassName));
        // With text in the field the second click passes the check, and the dialog ends with 1.
        dialog.SetItemText(kSetupClassName, "ScreenSaver");
        QMetaObject::invokeMethod(dialog.Item(platform::IDOK), "click");
    });
    answers.AnswerMessageBox(platform::IDOK);
    EXPECT_EQ(platform::DialogBox(resources::SetupDialog, nullptr, proc), 1);
    EXPECT_EQ(warnings, 1);
    // A single beep and a single box: the second click gave no warning. The dialog comes first in
    // the list because the box was opened from within it.
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{"dialog SetupDialog", "beep", "message box"}));
}

// Whether a window was painted whole.
class WholePaints : public QObject {
public:
    // The window is kept by reference and has to outlive this object. Qt drops the filter by
    // itself when the object is destroyed.
    explicit WholePaints(QWidget& window) : window_(window) { window.installEventFilter(this); }
    int count = 0;

protected:
    // Watches without interfering: returning false lets each event go on to the window. A paint of
    // only a part, such as the area around one control, has a smaller rectangle and is not
    // counted. The event type is tested before the cast, which is valid for paint events only.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect() == window_.rect()) {
            ++count;
        }
        return false;
    }

private:
    QWidget& window_;
};

TEST_F(MessageBoxes, AfterAWarningItsDialogIsDrawnAgainWhole) {
    // What the box covered is not left to the window system's report of the uncovered area.
    auto proc = [](platform::Dialog& dialog, const platform::DialogMessage& message) {
        // Warns on each OK and never ends the dialog, so the script below has to call EndDialog
        // itself or the loop would go on.
        if (message.message == platform::WM_COMMAND && message.id == platform::IDOK) {
            WarningMessage(&dialog, 3, Sjis("環境設定"));
            dialog.SetItemFocus(kSetupClassName);
            return false;
        }
        return message.message == platform::WM_INITDIALOG;
    };
    answers.AnswerDialog([](platform::Dialog& dialog) {
        // The paints of the opening are let through before the counter exists, so that they are
        // not taken for the redraw after the warning.
        SettleEvents();
        WholePaints paints(dialog);
        QMetaObject::invokeMethod(dialog.Item(platform::IDOK), "click");
        // Painting is delivered through the event loop, so the redraw asked for when the box
        // closes has to be given time to arrive. Exactly one whole paint is expected, neither none
        // nor several.
        SettleEvents();
        EXPECT_EQ(paints.count, 1);
        EXPECT_EQ(dialog.focusWidget(), dialog.Item(kSetupClassName));
        dialog.EndDialog(0);
    });
    answers.AnswerMessageBox(platform::IDOK);
    platform::DialogBox(resources::SetupDialog, nullptr, proc);
}

// The offset is half the difference, rounded down, and never negative. For the second screen, 1920
// + (1280 - 401) / 2 = 2359 and 24 + (1000 - 200) / 2 = 424. A box of 700 in an area of 640 stays
// at the area's left edge, 100, where plain centring would give 70. The size is passed through
// unchanged, even when it does not fit.
TEST(MessageBoxPlace, IsTheCentreOfTheAreaOrItsTopLeftForABoxTooLarge) {
    struct Case {
        const char* name;
        platform::ScreenRect area;
        int width;
        int height;
        platform::ScreenRect placed;
    };
    const Case cases[] = {
        {"even differences", {0, 0, 640, 440}, 300, 100, {170, 170, 300, 100}},
        {"odd differences round to the top left", {0, 0, 641, 441}, 300, 100, {170, 170, 300, 100}},
        {"a screen right of the first, below a panel",
         {1920, 24, 1280, 1000},
         401,
         200,
         {2359, 424, 401, 200}},
        {"as large as the area", {0, 0, 640, 480}, 640, 480, {0, 0, 640, 480}},
        {"wider and higher than the area", {100, 30, 640, 440}, 700, 500, {100, 30, 700, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::CenteredInArea(c.area, c.width, c.height), c.placed);
    }
}

TEST(MessageBoxPlace, TheFrameToComeIsCentredWithTheBoxInsideIt) {
    // A frame as a window manager draws one: a caption bar above, thin borders elsewhere.
    const platform::FrameExtents frame{2, 3, 21, 4};
    // Never shown, so there is no real frame to ask for; the one passed in stands for the frame
    // the window will get.
    QWidget box;
    box.resize(301, 120);
    platform::CenterMessageBox(box, nullptr, frame);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int frameWidth = 301 + 2 + 3;
    const int frameHeight = 120 + 21 + 4;
    EXPECT_EQ(box.size(), QSize(301, 120));
    // With the frame the box measures 306 by 145. That outer rectangle is centred, and the box
    // itself then lies 2 to the right and 21 below its corner. Centring the box alone would put
    // the whole window off by the uneven borders.
    EXPECT_EQ(box.geometry().topLeft(), area.topLeft() + QPoint((area.width() - frameWidth) / 2 + 2,
                                                                (area.height() - frameHeight) / 2 + 21));
}

TEST_F(MessageBoxes, OpenCentredOnTheScreenWithOrWithoutAnOwner) {
    // The clock is a strip in a screen corner; a box it owns opens in the middle all the same.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Placed in the bottom right corner, far from the middle, so a box centred on its owner could
    // not pass for one centred on the screen.
    QWidget clock(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    clock.setGeometry(area.right() - 150, area.bottom() - 19, 150, 19);
    clock.show();

    // The cast gives both list entries the same type; a bare nullptr beside a QWidget pointer
    // would not compile here.
    for (QWidget* owner : {&clock, static_cast<QWidget*>(nullptr)}) {
        SCOPED_TRACE(owner != nullptr ? "owned by the clock" : "no owner");
        QRect placed;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The frame's rectangle is read, not the inner one, because the window with its frame
            // is what gets centred.
            placed = box->frameGeometry();
        });
        answers.AnswerMessageBox(platform::IDOK);
        platform::MessageBox(owner, Sjis("起床の時間です"), Sjis("アラームメッセージ"),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        // An empty rectangle means the callback did not reach the box, and the centre checks would
        // then compare nothing real.
        ASSERT_FALSE(placed.isEmpty());
        // One pixel of tolerance, since halving odd sizes rounds.
        EXPECT_LE(std::abs(placed.center().x() - area.center().x()), 1) << placed.x();
        EXPECT_LE(std::abs(placed.center().y() - area.center().y()), 1) << placed.y();
    }
}

TEST_F(MessageBoxes, ABoxWithoutAnOwnerComesInTheTopMostBandWhileAWindowOfOursIsInIt) {
    struct Case {
        const char* name;
        bool topMost;
        bool shown;
        bool owned;
        bool onTop;
    };
    // The hint is expected in only one combination: no owner, and a top-most window of the program
    // that is visible. Hiding that window, putting it in the ordinary band or making it the owner
    // each takes the hint away.
    const Case cases[] = {
        {"no owner, the clock top-most", true, true, false, true},
        {"no owner, the clock in the ordinary band", false, true, false, false},
        {"no owner, the top-most clock hidden", true, false, false, false},
        {"owned by the top-most clock, which it follows", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget clock;
        platform::SetUpPopupWindow(clock, c.topMost, "kirandel", "KIRANDEL");
        if (c.shown) {
            platform::ShowWithoutActivating(clock);
        }
        // Starts as the opposite of what is expected, so a callback that never runs makes the case
        // fail.
        bool onTop = !c.onTop;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Read while the box is open, since it is no longer the active modal widget once the
            // call has returned.
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        });
        answers.AnswerMessageBox(platform::IDOK);
        platform::MessageBox(c.owned ? &clock : nullptr, Sjis("起床の時間です"), Sjis("アラームメッセージ"),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        EXPECT_EQ(onTop, c.onTop);
    }
}

TEST_F(MessageBoxes, ABoxWithoutAnOwnerClosesAnOpenMenuFirst) {
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    // popup() returns at once, unlike exec(), so the menu is still open when the message box is
    // called. The assertion below makes sure of that, as the test would prove nothing without an
    // open menu.
    menu.popup(QPoint(10, 10));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    // Starts as non-null, so the later check for null passes only if the callback ran and found no
    // popup while the box was open.
    QWidget* popupWhileOpen = &menu;
    QTimer::singleShot(0, [&] { popupWhileOpen = QApplication::activePopupWidget(); });
    answers.AnswerMessageBox(platform::IDOK);
    platform::MessageBox(nullptr, Sjis("時間です."), Sjis("タイマーメッセージ"),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(popupWhileOpen, nullptr);
    // The menu has to be really closed, not merely no longer the active popup.
    EXPECT_FALSE(menu.isVisible());
}

} // namespace
} // namespace kirandel::testing
