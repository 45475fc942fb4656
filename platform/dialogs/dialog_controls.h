// The widgets behind the dialog controls that the toolkit has no exact match for.
#pragma once

#include "platform/dialogs/dialog_messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QValidator>
#include <QWidget>

#include <cstddef>
#include <functional>

class QLineEdit;

namespace kirandel::platform {

// Keeps typing inside an edit field's byte limit and refuses characters the field cannot hold:
// those without a CP932 form, control characters and the field's own refused characters. A change is
// judged against the text the field held: of what it inserts, the characters the field cannot hold
// are dropped and the rest is cut to the limit (and, without auto-scroll, to the field's width); a
// deletion always passes. Texts the program sets pass unchecked, as do the items a combo box puts
// into its edit field.
class EditFilter : public QValidator {
public:
    EditFilter(QLineEdit* edit, QComboBox* combo, bool autoHScroll);

    void SetLimit(std::size_t maxBytes) { limit_ = maxBytes; }
    void SetRefused(const QString& characters) { refused_ = characters; }
    // The text the field holds now; changes are judged against it.
    void Accepted(const QString& text) { accepted_ = text; }
    void BeginProgramChange() { ++programChange_; }
    void EndProgramChange() { --programChange_; }
    // Called (queued) when typing was refused because the field is full.
    void OnMaxText(std::function<void()> callback) { onMaxText_ = std::move(callback); }

    State validate(QString& input, int& pos) const override;

private:
    bool Allowed(const QString& character) const;
    int AvailableWidth() const;

    QLineEdit* edit_;
    QComboBox* combo_;
    bool autoHScroll_;
    std::size_t limit_ = 30000;
    QString refused_;
    QString accepted_;
    int programChange_ = 0;
    std::function<void()> onMaxText_;
};

// A vertical scroll bar used as spin arrows: the upper half sends SB_LINEUP, the lower half
// SB_LINEDOWN, repeated while held, and SB_ENDSCROLL on release.
class SpinArrows : public QWidget {
public:
    SpinArrows(QWidget* parent, std::function<void(unsigned code)> scroll);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(unsigned code)> scroll_;
    QTimer repeat_;
    int pressed_ = -1; // SB_LINEUP, SB_LINEDOWN or -1
};

// A group box drawn as group boxes look everywhere: a thin etched frame whose top line runs through
// the middle of the title's characters, the title standing on that line near its left end, in a
// gap of the line. The controls inside are the dialog's own, drawn over it.
class GroupFrame : public QGroupBox {
public:
    explicit GroupFrame(QWidget* parent);

    // The row of the frame's top line, and where the title stands.
    int TopLine() const;
    QRect TitleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A list box whose keys work from no current item as from nothing selected on any list: End goes
// to the last item, every other move to the first.
class DialogListBox : public QListWidget {
public:
    explicit DialogListBox(QWidget* parent) : QListWidget(parent) {}

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

using DrawItemCallback = std::function<void(DrawItemStruct& item)>;

// Owner-drawn items of a combo box's list: every paint replays the three drawing actions, so the
// item ends up as it would after a full draw, a selection change and a focus change.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(QObject* parent, int id, DrawItemCallback draw);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int id_;
    DrawItemCallback draw_;
};

// A drop-down list whose selection field is drawn by the dialog procedure.
class OwnerDrawCombo : public QComboBox {
public:
    OwnerDrawCombo(QWidget* parent, int id, DrawItemCallback draw);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int id_;
    DrawItemCallback draw_;
};

// Fills `rect` with the window colour, then asks for the three actions in their order.
void ReplayOwnerDraw(const DrawItemCallback& draw, DrawItemStruct item);

} // namespace kirandel::platform
