// Message boxes on QMessageBox: our own button texts, plain text, modal to the whole program, centred
// on the screen frame included.
#include "platform/dialogs/message_box.h"

#include "platform/desktop/popup_window.h"
#include "platform/desktop/screen_metrics.h"
#include "platform/dialogs/dialog_answers.h"
#include "platform/dialogs/dialog_frame.h"
#include "platform/dialogs/dialog_text.h"
#include "platform/text_codec.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kirandel::platform {

namespace {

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

// The toolkit sizes a message box only as it is shown and would then put it over its owner (the clock
// is a strip in a corner) or a little above the screen's middle: the box is moved once its size is
// known, before the window is mapped.
class CenteredMessageBox final : public QMessageBox {
public:
    explicit CenteredMessageBox(QWidget* owner)
        : QMessageBox(owner), owner_(owner), returnTo_(FocusReturnsTo(owner)) {
        // A button ends the box without done(), just after telling of the click.
        connect(this, &QMessageBox::buttonClicked, this, [this] { ReturnFocus(*this, returnTo_); });
    }

    void done(int result) override {
        ReturnFocus(*this, returnTo_);
        QMessageBox::done(result);
    }

    // The window manager's frame, asked for once everything that decides it is set. A window of a
    // fixed size gets no resize handle; the box takes its final fixed size only as it is shown, so it
    // is of a fixed size already for the question.
    void TakeFrame() {
        setFixedSize(sizeHint());
        frame_ = WindowFrameExtents(*this);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!placed_ && !event->spontaneous()) {
            placed_ = true;
            CenterMessageBox(*this, owner_, frame_);
            // Centred again where the window manager tells the frame only later, or another one.
            PlaceAgainWhenFramed(*this, [this](const FrameExtents& /*was*/, const FrameExtents& now) {
                CenterMessageBox(*this, owner_, now);
            });
        }
    }

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> returnTo_;
    FrameExtents frame_; // the frame asked for, which the first placing is for
    bool placed_ = false;
};

} // namespace

ScreenRect MessageBoxArea(const QWidget* owner) {
    QPoint point = QCursor::pos();
    if (owner != nullptr) {
        point = owner->window()->frameGeometry().center();
    }
    return ScreenAt(point.x(), point.y());
}

ScreenRect CenteredInArea(const ScreenRect& area, int width, int height) {
    const auto start = [](int areaStart, int areaLength, int length) {
        return areaStart + std::max(0, (areaLength - length) / 2);
    };
    return {start(area.left, area.width, width), start(area.top, area.height, height), width, height};
}

void CenterMessageBox(QWidget& box, const QWidget* owner, const FrameExtents& frame) {
    const QSize client = box.size();
    const ScreenRect placed = CenteredInArea(MessageBoxArea(owner), client.width() + frame.left + frame.right,
                                             client.height() + frame.top + frame.bottom);
    // The client's place inside the frame to come, as the dialogs are placed.
    box.setGeometry(QRect(QPoint(placed.left + frame.left, placed.top + frame.top), client));
}

int MessageBoxCaptionWidth(const QMessageBox& box) {
    // Title bars mostly set their text bold; beside it come the window's icon and three buttons.
    QFont font = box.font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 6 * kCaptionButtonHeight;
}

void KeepCaptionWhole(QMessageBox& box) {
    // The box sizes itself to its layout's minimum when shown, so a fixed spacer across the whole
    // layout keeps it at least as wide as the caption needs.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    grid->addItem(new QSpacerItem(MessageBoxCaptionWidth(box), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

int MessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned type) {
    UseJapaneseToolkitTexts();
    QPointer<CenteredMessageBox> box = new CenteredMessageBox(owner);
    box->setWindowModality(Qt::ApplicationModal);
    box->setTextFormat(Qt::PlainText);
    box->setText(FromCp932(text));
    box->setWindowTitle(FromCp932(caption));
    box->setIcon(IconOf(type));
    RefuseMinimize(*box);
    if (owner == nullptr) {
        // No window of ours owns it, so the window manager would keep it in the ordinary band, below
        // a top-most clock and the dialogs that clock owns.
        box->setWindowFlag(Qt::WindowStaysOnTopHint, AnyWindowTopMost());
    }

    std::vector<std::pair<int, QAbstractButton*>> buttons;
    int escapeResult = IDOK;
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

    KeepCaptionWhole(*box);
    box->TakeFrame();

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
