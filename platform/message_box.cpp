// Message boxes on QMessageBox: our own button texts, plain text, modal to the whole program.
#include "message_box.h"

#include "dialog_answers.h"
#include "dialog_frame.h"
#include "dialog_text.h"
#include "screen_metrics.h"
#include "text_codec.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kirandel::platform {

namespace {

// Shows message boxes that block the whole program, and sounds the beep. MessageBox decodes the
// CP932 texts, takes icon and buttons from separate bit groups of the type, and widens the box for
// its caption. A current ModalAnswers then gets the box before its event loop starts, and the
// clicked button is turned back into its ID. IconOf compares the whole masked group, so 0x30 is
// the warning icon, not a mix of 0x10 and 0x20.
QMessageBox::Icon IconOf(unsigned type) {
    switch (type & 0x00F0u) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MessageBoxCaptionWidth(const QMessageBox& box) {
    // Title bars mostly set their text bold; beside it come the window's icon and three buttons.
    QFont font = box.font();
    font.setBold(true);
    // Six caption buttons of 18 pixels add 108 to the bold text, so a 200 pixel title asks for
    // 308.
    return QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 6 * kCaptionButtonHeight;
}

void KeepCaptionWhole(QMessageBox& box) {
    // The box sizes itself to its layout's minimum when shown, so a fixed spacer across the whole
    // layout keeps it at least as wide as the caption needs.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    // The spacer goes into a new row below the last one, where it covers no existing cell, and has
    // no height of its own. The layout takes ownership of it.
    grid->addItem(new QSpacerItem(MessageBoxCaptionWidth(box), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

int MessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned type) {
    UseJapaneseToolkitTexts();
    // The box is a child of its owner and dies with it, which can happen while exec runs. The
    // guarded pointer then turns null instead of dangling.
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setWindowModality(Qt::ApplicationModal);
    // Without this Qt guesses the format, and text that looks like markup would be shown as rich
    // text.
    box->setTextFormat(Qt::PlainText);
    box->setText(FromCp932(text));
    box->setWindowTitle(FromCp932(caption));
    box->setIcon(IconOf(type));
    RefuseMinimize(*box);

    std::vector<std::pair<int, QAbstractButton*>> buttons;
    int escapeResult = IDOK;
    // Only the low four bits choose the buttons: 0x0024 gives 4, a Yes/No box with the question
    // icon. Any value other than 4 gives a lone OK.
    if ((type & 0x000Fu) == MB_YESNO) {
        QPushButton* yes = box->addButton(QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box->addButton(QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole);
        buttons = {{IDYES, yes}, {IDNO, no}};
        box->setDefaultButton(yes);
        box->setEscapeButton(no);
        escapeResult = IDNO;
    } else {
        QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        buttons = {{IDOK, ok}};
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
    }

    // Must follow setWindowTitle, because the width is measured from the title.
    KeepCaptionWhole(*box);

    if (ModalAnswers* answers = ModalAnswers::Current()) {
        MessageBoxShown shown;
        shown.owner = owner;
        shown.text = std::string(text);
        shown.caption = std::string(caption);
        shown.type = type;
        shown.shownText = box->text();
        shown.icon = static_cast<int>(box->icon());
        for (const auto& button : buttons) {
            shown.buttons.append(button.second->text());
        }
        answers->MessageBoxOpening(*box, shown, buttons);
    }
    box->exec();

    // This value stands when the box was destroyed during exec or when no listed button was
    // clicked.
    int result = escapeResult;
    if (box) {
        for (const auto& button : buttons) {
            if (box->clickedButton() == button.second) {
                result = button.first;
            }
        }
        delete box;
    }
    return result;
}

void MessageBeep(unsigned) {
    if (ModalAnswers* answers = ModalAnswers::Current()) {
        answers->Beeped();
    }
    QApplication::beep();
}

} // namespace kirandel::platform
