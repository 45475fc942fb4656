// Edit field filter, spin arrows, group frames, list boxes and owner-drawn combo boxes of the dialog
// manager.
#include "platform/dialogs/dialog_controls.h"

#include "platform/dialogs/dialog_paint.h"
#include "platform/dialogs/dialog_text.h"
#include "platform/text_codec.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

namespace kirandel::platform {

namespace {

// Supplies dialog control behaviour that the stock Qt widgets lack: limits on what an edit field
// takes, arrows that repeat while held, etched group frames, list keys without a current item, and
// combo boxes drawn by a callback. EditFilter works within the line edit's validation and rewrites
// the input instead of merely judging it. SpinArrows turns mouse events into scroll codes, with
// pressed_ shared by its timer, painting and handlers. Combo rows and the closed field both fill a
// DrawItemStruct and reach the callback mainly through ReplayOwnerDraw.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 60;

// Code points of `text` as separate strings (a surrogate pair stays together).
QStringList CodePoints(const QString& text) {
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate at the very end has no partner and counts as a character of its own.
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        out.append(text.mid(i, length));
        i += length - 1;
    }
    return out;
}

} // namespace

// The line edit is the QObject parent and so deletes the filter. The combo box is null for a plain
// edit field.
EditFilter::EditFilter(QLineEdit* edit, QComboBox* combo, bool autoHScroll)
    : QValidator(edit), edit_(edit), combo_(combo), autoHScroll_(autoHScroll) {}

// Control characters and those in refused_ are tested as single UTF-16 units; a surrogate pair is
// judged by the CP932 conversion alone.
bool EditFilter::Allowed(const QString& character) const {
    if (character.size() == 1) {
        const char16_t code = character[0].unicode();
        if (code < 0x20 || code == 0x7F || refused_.contains(character[0])) {
            return false;
        }
    }
    return ToCp932(character).has_value();
}

// Width in pixels left for text. A field 100 wide with a 2 pixel frame and no margins has 100 - 4
// - 5 = 91.
int EditFilter::AvailableWidth() const {
    const int frame = edit_->hasFrame() ? 2 * edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QMargins margins = edit_->textMargins();
    // The line edit keeps two pixels free on each side and one for the cursor.
    return edit_->width() - frame - margins.left() - margins.right() - 5;
}

// Compares the proposed text with accepted_ to isolate the insertion, filters that piece by
// character, byte limit and width, and writes the result back to input. The text around the
// insertion is never shortened.
QValidator::State EditFilter::validate(QString& input, int& pos) const {
    // Text set while programChange_ is above zero passes unfiltered, even beyond the limit.
    if (programChange_ > 0 || input == accepted_) {
        return Acceptable;
    }
    // The text of the combo box's current item also passes whole, whatever its length or
    // characters.
    if (combo_ != nullptr && combo_->currentIndex() >= 0 &&
        input == combo_->itemText(combo_->currentIndex())) {
        return Acceptable;
    }
    // The change replaced the middle of the old text: find what was inserted.
    const QString& old = accepted_;
    qsizetype head = 0;
    while (head < input.size() && head < old.size() && input[head] == old[head]) {
        ++head;
    }
    // Two different pairs can share their high surrogate. Stepping back keeps the pair whole in
    // the inserted piece.
    if (head > 0 && input[head - 1].isHighSurrogate()) {
        --head;
    }
    qsizetype tail = 0;
    // Stopping at head keeps a character from being counted on both sides. From "aa" to "aaa",
    // head is 2 and tail stays 0, so the insertion is the last "a".
    while (tail < input.size() - head && tail < old.size() - head &&
           input[input.size() - 1 - tail] == old[old.size() - 1 - tail]) {
        ++tail;
    }
    // The same care at the other end: a tail that starts with a low surrogate would cut a pair in
    // two.
    if (tail > 0 && input[input.size() - tail].isLowSurrogate()) {
        --tail;
    }
    const QString inserted = input.mid(head, input.size() - head - tail);
    if (inserted.isEmpty()) {
        return Acceptable; // a deletion is always allowed, even of a text set beyond the limit
    }
    const QString before = input.left(head);
    const QString after = input.right(tail);

    QString kept;
    for (const QString& character : CodePoints(inserted)) {
        if (Allowed(character)) {
            kept += character;
        }
    }
    // The limit counts CP932 bytes, not characters. With limit 8, "ABC" before and "D" after, 4
    // bytes are left, so a pasted "12日本" (6 bytes) is cut to "12日".
    const std::size_t fixed = Cp932Bytes(before) + Cp932Bytes(after);
    // Text set by the program may already exceed the limit; the test keeps the unsigned
    // subtraction from wrapping round.
    const std::size_t room = fixed >= limit_ ? 0 : limit_ - fixed;
    bool full = false;
    if (Cp932Bytes(kept) > room) {
        QString fitting;
        for (const QString& character : CodePoints(kept)) {
            if (Cp932Bytes(fitting + character) > room) {
                // Stops at the first character that does not fit, even if a narrower one follows,
                // so what is kept is an unbroken start of the insertion.
                break;
            }
            fitting += character;
        }
        kept = fitting;
        full = true;
    }
    // Without automatic scrolling the whole text must fit the visible width, so characters are
    // dropped from the end of the insertion until it does.
    if (!autoHScroll_) {
        const QFontMetrics metrics(edit_->font());
        const int available = AvailableWidth();
        while (!kept.isEmpty() && metrics.horizontalAdvance(before + kept + after) > available) {
            kept.chop(kept.back().isLowSurrogate() && kept.size() > 1 ? 2 : 1);
            full = true;
        }
    }
    if (kept.isEmpty()) {
        if (full && onMaxText_) {
            // Queued, so that the callback runs after the line edit is done with this validation.
            // An insertion made up only of refused characters leaves full false and is turned down
            // silently.
            QMetaObject::invokeMethod(edit_, onMaxText_, Qt::QueuedConnection);
        }
        return Invalid;
    }
    input = before + kept + after;
    // The cursor goes right after what was kept: in the example above, 3 + 3 = 6, before the "D".
    pos = static_cast<int>(head + kept.size());
    return Acceptable;
}

SpinArrows::SpinArrows(QWidget* parent, std::function<void(unsigned code)> scroll)
    : QWidget(parent), scroll_(std::move(scroll)) {
    // A click on the arrows leaves the keyboard focus where it is.
    setFocusPolicy(Qt::NoFocus);
    repeat_.setSingleShot(false);
    QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
        // The first timeout comes after the long delay; from here on the short interval applies.
        repeat_.setInterval(kRepeatIntervalMs);
        if (pressed_ >= 0) {
            scroll_(static_cast<unsigned>(pressed_));
        }
    });
}

void SpinArrows::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 15 gives 7 and 8.
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        // pressed_ holds a scroll code and is compared with the index of the half, so SB_LINEUP
        // must be 0 and SB_LINEDOWN 1; -1 matches neither.
        if (pressed_ == i) {
            button.state |= QStyle::State_Sunken;
        } else {
            button.state |= QStyle::State_Raised;
        }
        painter.drawPrimitive(QStyle::PE_PanelButtonBevel, button);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 2, -2, -2);
        painter.drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, arrow);
    }
}

void SpinArrows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        return;
    }
    pressed_ =
        event->position().y() < height() / 2 ? static_cast<int>(SB_LINEUP) : static_cast<int>(SB_LINEDOWN);
    update();
    // The first step comes at once, the next after 400 ms, then one every 60 ms. A press held for
    // 470 ms gives steps at 0, 400 and 460.
    repeat_.start(kRepeatDelayMs);
    scroll_(static_cast<unsigned>(pressed_));
}

void SpinArrows::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a press taken here sends nothing, so SB_ENDSCROLL always closes a started
    // scroll.
    if (event->button() != Qt::LeftButton || pressed_ < 0) {
        return;
    }
    repeat_.stop();
    pressed_ = -1;
    update();
    scroll_(SB_ENDSCROLL);
}

// Clears the item and calls the callback once for each action, in this order and with the same
// state, so one that draws its focus frame only on ODA_FOCUS still gets its turn. The item is a
// copy; the caller's itemAction stays unchanged.
void ReplayOwnerDraw(const DrawItemCallback& draw, DrawItemStruct item) {
    FillRect(item.hDC, item.rcItem, WindowColor());
    for (const unsigned action : {ODA_DRAWENTIRE, ODA_SELECT, ODA_FOCUS}) {
        item.itemAction = action;
        draw(item);
    }
}

GroupFrame::GroupFrame(QWidget* parent) : QGroupBox(parent) {
    // The frame may lie over other controls; mouse events pass through it to them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int GroupFrame::TopLine() const {
    // Through the middle of the characters, which fill the ascent.
    return QFontMetrics(font()).ascent() / 2;
}

QRect GroupFrame::TitleRect() const {
    if (title().isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(font());
    const QSize size = metrics.size(Qt::TextShowMnemonic, title());
    // As far in from the corner as the line is below the frame's top.
    const int left = std::max(1, TopLine());
    // The width is capped so that a long title leaves the same stretch of line at the right as at
    // the left. With width 100 and left 5, the title gets at most 86 pixels, from 7 to 92.
    return {left + 2, 0, std::min(size.width(), width() - 2 * left - 4), metrics.height()};
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int top = TopLine();
    const int right = width() - 1;
    const int bottom = height() - 1;
    if (right < 2 || bottom <= top + 1) {
        return;
    }
    const QRect title = TitleRect();
    // The top line leaves a gap of two pixels either side of the title.
    const int gapLeft = title.isEmpty() ? right : title.left() - 2;
    // QRect::right() is the last pixel inside, so 3 more leaves two free. Without a title both
    // ends of the gap meet at the right edge and the line runs unbroken.
    const int gapRight = title.isEmpty() ? right : title.right() + 3;
    // Etched: a dark rectangle and a light one a pixel below and right of it.
    const auto frame = [&](int offset, const QColor& color) {
        const auto line = [&](int x, int y, int w, int h) {
            if (w > 0 && h > 0) {
                painter.fillRect(x, y, w, h, color);
            }
        };
        const int l = offset;
        const int t = top + offset;
        const int r = right - 1 + offset;
        const int b = bottom - 1 + offset;
        line(l, t, gapLeft - l, 1);
        line(gapRight, t, r + 1 - gapRight, 1);
        line(l, b, r + 1 - l, 1);
        line(l, t, 1, b + 1 - t);
        line(r, t, 1, b + 1 - t);
    };
    // Light goes first, so that the dark rectangle covers it where the two cross.
    frame(1, palette().color(QPalette::Light));
    frame(0, palette().color(QPalette::Mid));
    if (!title.isEmpty()) {
        style()->drawItemText(&painter, title, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), this->title(), QPalette::WindowText);
    }
}

// With no current item, End goes to the last row and any other move to the first. An empty list is
// left to the base class, as it has no item to point to.
QModelIndex DialogListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (currentIndex().isValid() || count() == 0) {
        return QListWidget::moveCursor(action, modifiers);
    }
    return indexFromItem(item(action == MoveEnd ? count() - 1 : 0));
}

OwnerDrawDelegate::OwnerDrawDelegate(QObject* parent, int id, DrawItemCallback draw)
    : QStyledItemDelegate(parent), id_(id), draw_(std::move(draw)) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    DrawItemStruct item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = id_;
    item.itemID = index.row();
    item.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0u) |
                     ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0u);
    item.hDC = painter;
    const QRect r = option.rect;
    // The right and bottom edges lie just outside the item, unlike QRect::right(): left 0 and
    // width 80 give 80, not 79.
    item.rcItem = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    item.itemData = index.data(Qt::UserRole).toUInt();
    // The view goes on using this painter, so pen, font or other settings the callback changes
    // must not leak into the next row.
    painter->save();
    ReplayOwnerDraw(draw_, item);
    painter->restore();
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), QFontMetrics(option.font).height() + 2};
}

OwnerDrawCombo::OwnerDrawCombo(QWidget* parent, int id, DrawItemCallback draw)
    : QComboBox(parent), id_(id), draw_(std::move(draw)) {}

// The style draws the frame and arrow, then the callback fills the edit field area over it. Text
// and icon are cleared from the option because the item's look is the callback's task.
void OwnerDrawCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItemStruct item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = id_;
    item.itemID = currentIndex();
    // ODS_COMBOBOXEDIT tells the callback that this is the closed field and not a list row. With
    // the focus, the field is drawn as selected too.
    item.itemState = ODS_COMBOBOXEDIT | (hasFocus() ? (ODS_SELECTED | ODS_FOCUS) : 0u);
    item.hDC = &painter;
    item.rcItem = {field.left(), field.top(), field.left() + field.width(), field.top() + field.height()};
    if (item.itemID < 0) {
        // Nothing selected: only the focus frame is asked for.
        FillRect(&painter, item.rcItem, WindowColor());
        item.itemAction = ODA_FOCUS;
        // The callback gets a negative itemID here and must not use it to look up an item.
        draw_(item);
        return;
    }
    item.itemData = itemData(item.itemID, Qt::UserRole).toUInt();
    ReplayOwnerDraw(draw_, item);
}

} // namespace kirandel::platform
