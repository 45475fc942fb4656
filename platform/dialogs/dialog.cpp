// The dialog manager: a template's dialog, control operations by id, messages to the procedure.
#include "platform/dialogs/dialog.h"

#include "platform/dialogs/control_factory.h"
#include "platform/dialogs/dialog_answers.h"
#include "platform/dialogs/dialog_control.h"
#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/dialog_frame.h"
#include "platform/dialogs/dialog_text.h"
#include "platform/text_codec.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace kirandel::platform {

namespace {

// Runs a modal dialog whose behaviour lives in a caller's procedure. DialogBoxParam builds the
// Dialog, lets Initialize send WM_INITDIALOG, runs the Qt loop and returns the result that
// EndDialog stored. Signals of the widgets become messages that pass through Deliver, which stops
// them once the dialog has ended. In the other direction the procedure works on controls by id;
// those operations raise quiet_ where a change could come back through Notify as if the user had
// made it.
constexpr std::size_t kLargestEditLimit = 0xFFFF;

} // namespace

std::intptr_t DialogBoxParam(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc,
                             DialogParam param) {
    // The owner is the dialog's Qt parent and deletes it when destroyed, which can happen while
    // messages run. The QPointer then turns null, so it is tested after each step that runs
    // foreign code.
    QPointer<Dialog> dialog = new Dialog(dialogTemplate, owner, std::move(proc));
    dialog->Initialize(param);
    // The procedure may call EndDialog during WM_INITDIALOG. The dialog is then never shown, but
    // its result is returned as usual.
    if (dialog && !dialog->Ended()) {
        if (ModalAnswers* answers = ModalAnswers::Current()) {
            // Told before exec, which does not return until the dialog closes.
            answers->DialogOpening(*dialog);
        }
        dialog->exec();
    }
    if (!dialog) {
        return 0; // the owner went away with it
    }
    // Taken from the dialog and not from exec, whose int comes from the done(0) in EndDialog.
    const std::intptr_t result = dialog->Result();
    delete dialog;
    return result;
}

// units_ is computed from font_, so font_ must stay declared before it in the class. template_ is
// a reference, and the controls point into the template as well, so the caller's template must
// outlive the dialog.
Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      template_(dialogTemplate), proc_(std::move(proc)), font_(TemplateFont(dialogTemplate)),
      units_(BaseUnitsOf(font_)), returnTo_(FocusReturnsTo(owner)) {
    UseJapaneseToolkitTexts();
    RefuseMinimize(*this);
    setObjectName(FromUtf8(dialogTemplate.name));
    setModal(true);
    // Set before the controls are built: they inherit it, and combo boxes are measured with it.
    setFont(font_);
    setWindowTitle(FromUtf8(dialogTemplate.caption));
    // Mapped from the origin, so right and bottom are the client area's width and height in
    // pixels.
    const Rect client = MapDialogRect({0, 0, dialogTemplate.cx, dialogTemplate.cy}, units_);
    setFixedSize(client.right, client.bottom);
    ControlEvents events;
    // The callbacks look the control up by index when they run. controls_ is filled only when
    // BuildControls returns, so none may fire during the build.
    events.notify = [this](std::size_t index, unsigned code) { Notify(controls_[index], code); };
    // Scroll messages go straight to Deliver, so quiet_ does not hold them back as it does
    // notifications.
    events.scroll = [this](std::size_t index, unsigned code) {
        DialogMessage message;
        message.message = WM_VSCROLL;
        message.id = controls_[index].id;
        message.code = code;
        Deliver(message);
    };
    events.draw = [this](std::size_t index, DrawItemStruct& item) { DrawItem(controls_[index], item); };
    controls_ = BuildControls(*this, dialogTemplate, units_, font_, events, radioGroups_);
}

// Defined here because the header only declares DialogControl, and destroying the vector of
// controls needs the complete type.
Dialog::~Dialog() = default;

// Where several controls share an id, the first in template order is found and the others cannot
// be reached by id.
DialogControl* Dialog::Find(int id) {
    auto found =
        std::find_if(controls_.begin(), controls_.end(), [id](const DialogControl& c) { return c.id == id; });
    return found == controls_.end() ? nullptr : &*found;
}

const DialogControl* Dialog::Find(int id) const {
    auto found =
        std::find_if(controls_.begin(), controls_.end(), [id](const DialogControl& c) { return c.id == id; });
    return found == controls_.end() ? nullptr : &*found;
}

// Climbs from the object towards the dialog, so a part inside a control, such as a combo box's
// line edit, yields that control's index. Null, the dialog itself and objects outside any control
// give -1.
int Dialog::IndexOfWidget(const QObject* object) const {
    for (; object != nullptr && object != this; object = object->parent()) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i].widget == object) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

QWidget* Dialog::Item(int id) const {
    const DialogControl* control = Find(id);
    return control != nullptr ? control->widget : nullptr;
}

std::vector<int> Dialog::ItemIds() const {
    std::vector<int> ids;
    for (const DialogControl& control : controls_) {
        if (control.id != kNoControlId) {
            ids.push_back(control.id);
        }
    }
    return ids;
}

// Runs the procedure at once, and it may change controls or end the dialog before this returns;
// callers must check ended_ again afterwards, as Initialize does. A message dropped here looks the
// same as an answer of FALSE.
bool Dialog::Deliver(const DialogMessage& message) {
    if (ended_ || !proc_) {
        return false;
    }
    return proc_(*this, message);
}

// Drops signals caused by the dialog's own operations. Command skips this test, so a notification
// can still be sent on purpose, as SetItemText does.
void Dialog::Notify(const DialogControl& control, unsigned code) {
    if (quiet_ > 0) {
        return;
    }
    Command(control.id, code);
}

void Dialog::Command(int id, unsigned code) {
    DialogMessage message;
    message.message = WM_COMMAND;
    message.id = id;
    message.code = code;
    Deliver(message);
}

// Without a control of that id the command is still sent, so a dialog with no Cancel button can be
// cancelled. Whether it closes is up to the procedure.
void Dialog::CancelCommand() {
    // A disabled Cancel button refuses Esc and Close as well.
    if (const DialogControl* cancel = Find(IDCANCEL); cancel != nullptr && !cancel->widget->isEnabled()) {
        QApplication::beep();
        return;
    }
    Command(IDCANCEL, BN_CLICKED);
}

void Dialog::DrawItem(const DialogControl& control, DrawItemStruct& item) {
    DialogMessage message;
    message.message = WM_DRAWITEM;
    message.id = control.id;
    // The message points to the caller's structure, so the procedure must draw before it returns
    // and not keep the pointer.
    message.drawItem = &item;
    Deliver(message);
}

// Asks isHidden and not isVisible: before the dialog is shown no control is visible, but isHidden
// is true only for those that will not appear with it.
int Dialog::FirstTabStop() const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const DialogControl& control = controls_[i];
        if ((control.style & kTabStop) != 0 && TakesFocus(control.kind) && control.widget->isEnabled() &&
            !control.widget->isHidden()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Dialog::Initialize(DialogParam param) {
    DialogMessage message;
    message.message = WM_INITDIALOG;
    message.param = param;
    const int first = FirstTabStop();
    // The procedure learns which control is due to get the focus, or 0 if there is none.
    message.id = first >= 0 ? controls_[static_cast<std::size_t>(first)].id : 0;
    const bool placeFocus = Deliver(message);
    const int target = FirstTabStop(); // the procedure may have disabled the first one
    // The focus is left alone if the procedure ended the dialog, answered FALSE or left no usable
    // tab stop.
    if (!ended_ && placeFocus && target >= 0) {
        DialogControl& control = controls_[static_cast<std::size_t>(target)];
        control.widget->setFocus(Qt::TabFocusReason);
        // Covers an editable combo box too, as its line edit is stored here as well; the first key
        // typed replaces the whole text.
        if (control.edit != nullptr) {
            control.edit->selectAll();
        }
    }
}

// The first call decides the result; later ones change nothing.
void Dialog::EndDialog(std::intptr_t result) {
    if (ended_) {
        return;
    }
    // Set before the focus moves and the window closes, so that signals raised by either no longer
    // reach the procedure.
    ended_ = true;
    result_ = result;
    ReturnFocus(*this, returnTo_);
    // Hides the window and lets exec return, but deletes nothing: the procedure that called
    // EndDialog can go on using the dialog until it returns. The result stays in result_, as done
    // takes only an int.
    done(0);
}

// Fields and drop-down lists are read from the widget, since the user can change them. Other texts
// come from the stored bytes, which still have their "&" signs. A list box, like an unknown id,
// gives empty text.
std::string Dialog::GetItemText(int id, std::size_t maxBytes) const {
    const DialogControl* control = Find(id);
    if (control == nullptr) {
        return {};
    }
    std::string bytes;
    if (control->edit != nullptr) {
        bytes = Cp932Lossy(control->edit->text());
    } else if (control->kind == ControlKind::DropDownList) {
        bytes = Cp932Lossy(control->Combo()->currentText());
    } else if (HoldsText(control->kind)) {
        bytes = control->text;
    }
    // With maxBytes 3, a text of two double-byte characters gives the first one alone, 2 bytes.
    return CutCp932Bytes(bytes, maxBytes);
}

void Dialog::SetItemText(int id, std::string_view cp932) {
    DialogControl* control = Find(id);
    if (control == nullptr) {
        return;
    }
    const QString text = FromCp932(cp932);
    if (control->edit != nullptr) {
        // Brackets the change so that the filter can tell it from typing; the caret move belongs
        // inside too.
        control->filter->BeginProgramChange();
        control->edit->setText(text);
        // As an edit control after WM_SETTEXT: the caret at the start, so a text longer than the
        // field shows its beginning, not its end.
        control->edit->setCursorPosition(0);
        control->filter->EndProgramChange();
        if (control->kind == ControlKind::Edit) {
            // The field tells of every change, also of those the program makes.
            Command(control->id, EN_CHANGE);
        }
    } else if (control->kind == ControlKind::DropDownList) {
        ++quiet_;
        // An entry must match the whole text. If none does, findText gives -1, which clears the
        // selection.
        control->Combo()->setCurrentIndex(control->Combo()->findText(text, Qt::MatchExactly));
        --quiet_;
    } else if (HoldsText(control->kind)) {
        // Keeps the caller's bytes as they came, for GetItemText; the widget gets the converted
        // text with its mnemonic.
        control->text = std::string(cp932);
        ShowControlText(*control, text);
    }
}

void Dialog::SetItemInt(int id, int value, bool isSigned) {
    // Unsigned values keep their low 16 bits: -1 is shown as 65535 and 70000 as 4464. Signed
    // values are shown in full.
    const std::string text = isSigned
                                 ? std::to_string(value)
                                 : std::to_string(static_cast<unsigned>(static_cast<std::uint16_t>(value)));
    SetItemText(id, text);
}

void Dialog::LimitText(int id, std::size_t maxBytes) {
    if (DialogControl* control = Find(id); control != nullptr && control->filter != nullptr) {
        // A limit of 0 stands for the largest one, 65535 bytes. Controls without an edit field
        // have no filter, so the call does nothing to them.
        control->filter->SetLimit(maxBytes == 0 ? kLargestEditLimit : maxBytes);
    }
}

void Dialog::RefuseCharacters(int id, std::string_view ascii) {
    if (DialogControl* control = Find(id); control != nullptr && control->filter != nullptr) {
        control->filter->SetRefused(QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size())));
    }
}

void Dialog::CheckDlgButton(int id, bool checked) {
    if (DialogControl* control = Find(id); control != nullptr && control->Button() != nullptr) {
        // Uses a range of one button. To clear button 7 it passes 8 as the one to check, which is
        // outside the range, so 7 is set to unchecked. Other buttons of a radio group keep their
        // state.
        CheckRadioButton(id, id, checked ? id : id + 1);
    }
}

bool Dialog::IsDlgButtonChecked(int id) const {
    const DialogControl* control = Find(id);
    return control != nullptr && control->Button() != nullptr && control->Button()->isChecked();
}

void Dialog::CheckRadioButton(int first, int last, int check) {
    // An exclusive group cannot be emptied, so exclusiveness is lifted while the states change.
    std::vector<QButtonGroup*> lifted;
    // Entries are null for groups without radio buttons. Only the groups changed here are
    // remembered, so the loop at the end restores exactly those.
    for (QButtonGroup* group : radioGroups_) {
        if (group != nullptr && group->exclusive()) {
            group->setExclusive(false);
            lifted.push_back(group);
        }
    }
    ++quiet_;
    for (DialogControl& control : controls_) {
        // The range goes by id, not by group or template order, and it takes in check boxes too;
        // push buttons are passed over as not checkable.
        if (control.id >= first && control.id <= last && control.Button() != nullptr &&
            control.Button()->isCheckable()) {
            control.Button()->setChecked(control.id == check);
        }
    }
    --quiet_;
    for (QButtonGroup* group : lifted) {
        group->setExclusive(true);
    }
}

void Dialog::EnableItem(int id, bool enable) {
    if (DialogControl* control = Find(id)) {
        control->widget->setEnabled(enable);
    }
}

bool Dialog::IsItemEnabled(int id) const {
    const DialogControl* control = Find(id);
    return control != nullptr && control->widget->isEnabled();
}

// The returned index holds for the moment of insertion; in a sorted list, a later string may go
// before this one and shift it.
int Dialog::AddString(int id, std::string_view cp932) {
    DialogControl* control = Find(id);
    if (control == nullptr || !control->list) {
        return CB_ERR;
    }
    const QString text = FromCp932(cp932);
    const int index =
        (control->style & kSort) != 0 ? SortedPosition(*control->list, text) : control->list->Count();
    // A change to the list can move its selection, and a list box signals that whoever caused it.
    // The counter, unlike a flag, allows one such operation inside another.
    ++quiet_;
    control->list->Insert(index, text, 0);
    --quiet_;
    return index;
}

int Dialog::AddItemData(int id, std::uint32_t value) {
    DialogControl* control = Find(id);
    if (control == nullptr || !control->list) {
        return CB_ERR;
    }
    // Appends even with kSort, because the item has no text to sort by.
    const int index = control->list->Count();
    ++quiet_;
    control->list->Insert(index, QString(), value);
    --quiet_;
    return index;
}

int Dialog::SetCurSel(int id, int index) {
    DialogControl* control = Find(id);
    if (control == nullptr || !control->list) {
        return CB_ERR;
    }
    ++quiet_;
    // Select runs before the range check on purpose: an index outside the list, such as -1, clears
    // the selection and then returns CB_ERR. That result therefore does not mean that nothing
    // changed.
    control->list->Select(index);
    --quiet_;
    return control->list->Holds(index) ? index : CB_ERR;
}

int Dialog::GetCurSel(int id) const {
    const DialogControl* control = Find(id);
    if (control == nullptr || !control->list) {
        return CB_ERR;
    }
    const int selected = control->list->Selection();
    return selected >= 0 ? selected : CB_ERR;
}

int Dialog::GetCount(int id) const {
    const DialogControl* control = Find(id);
    return control != nullptr && control->list ? control->list->Count() : CB_ERR;
}

std::string Dialog::GetItemString(int id, int index) const {
    const DialogControl* control = Find(id);
    if (control == nullptr || !control->list || !control->list->Holds(index)) {
        return {};
    }
    return Cp932Lossy(control->list->Text(index));
}

// 0 can also be an item's real value, as AddString stores 0 with each string; GetCount tells
// whether the index exists.
std::uint32_t Dialog::GetItemData(int id, int index) const {
    const DialogControl* control = Find(id);
    if (control == nullptr || !control->list || !control->list->Holds(index)) {
        return 0;
    }
    return control->list->Data(index);
}

void Dialog::ResetContent(int id) {
    DialogControl* control = Find(id);
    if (control == nullptr || !control->list) {
        return;
    }
    ++quiet_;
    control->list->Clear();
    --quiet_;
}

int Dialog::SetTopIndex(int id, int index) {
    DialogControl* control = Find(id);
    if (control == nullptr || !control->list || !control->list->Holds(index) ||
        !control->list->ScrollToTop(index)) {
        return LB_ERR;
    }
    return 0;
}

void Dialog::SetItemFocus(int id) {
    if (DialogControl* control = Find(id)) {
        control->widget->setFocus(Qt::OtherFocusReason);
    }
}

// Offsets count CP932 bytes, while QLineEdit counts characters. With a single-byte letter, a
// double-byte character and another letter, bytes 1 to 3 become characters 1 to 2 and select the
// middle one.
void Dialog::SetEditSelection(int id, int start, int end) {
    DialogControl* control = Find(id);
    if (control == nullptr || control->edit == nullptr) {
        return;
    }
    const QString text = control->edit->text();
    // Byte offsets to character offsets.
    const auto characterAt = [&text](int bytes) {
        // Any negative offset means the end of the text, for start as well as for end.
        if (bytes < 0) {
            return static_cast<int>(text.size());
        }
        std::size_t counted = 0;
        int i = 0;
        // Stops at the first character boundary at or after the offset, so an offset inside a
        // double-byte character moves past it; one beyond the text stops at its end.
        while (i < text.size() && counted < static_cast<std::size_t>(bytes)) {
            counted += Cp932Bytes(text.mid(i, 1));
            ++i;
        }
        return i;
    };
    const int from = characterAt(start);
    // An end before the start gives an empty selection, not a negative length.
    const int to = std::max(from, characterAt(end));
    control->edit->setSelection(from, to - from);
}

void Dialog::SetItemFont(int id, const QFont& font) {
    if (DialogControl* control = Find(id)) {
        control->widget->setFont(font);
    }
}

void Dialog::SetCaption(std::string_view cp932) {
    setWindowTitle(FromCp932(cp932));
}

std::string Dialog::Caption() const {
    return Cp932Lossy(windowTitle());
}

Rect Dialog::GetWindowRect() const {
    if (!isVisible()) {
        // Not framed yet: the frame the window manager will put around it (the native window is
        // made for the question), the one MoveWindow takes off again.
        const FrameExtents frame = WindowFrameExtents(const_cast<Dialog&>(*this));
        const QRect client = geometry();
        // Right and bottom are exclusive, hence left plus width, as QRect::right() is one less. A
        // client area of 300 by 200 at (100, 100) with frame sides of 4 and a top of 30 gives {96,
        // 70, 404, 304}.
        return {client.left() - frame.left, client.top() - frame.top,
                client.left() + client.width() + frame.right, client.top() + client.height() + frame.bottom};
    }
    const QRect frame = frameGeometry();
    return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

// Takes the outer size, frame included, as GetWindowRect reports it, so a rectangle read there can
// be passed back in.
void Dialog::MoveWindow(int x, int y, int width, int height, bool repaint) {
    if (!isVisible()) {
        // Placed frame included before it is mapped: the client goes inside the frame to come.
        const FrameExtents frame = WindowFrameExtents(*this);
        // With frame sides of 4 and a top of 30, an outer 308 by 234 leaves a client area of 300
        // by 200. A size smaller than the frame stops at 0.
        const QSize client(std::max(0, width - frame.left - frame.right),
                           std::max(0, height - frame.top - frame.bottom));
        // The fixed size must change first, since it would hold setGeometry to the old size.
        setFixedSize(client);
        setGeometry(QRect(QPoint(x + frame.left, y + frame.top), client));
        // Where the window manager tells the frame only later, or another one: the same size, the frame's
        // middle where it was asked to be.
        PlaceAgainWhenFramed(*this, [this](const FrameExtents& was, const FrameExtents& now) {
            setGeometry(KeepFrameMiddle(geometry(), was, now));
        });
        return;
    }
    // The frame, known once the window manager has framed the window, stays as it is.
    const QRect frame = frameGeometry();
    // Frame geometry minus client size is what the frame adds, so the client is set to the
    // requested size less that.
    const int extraWidth = frame.width() - this->width();
    const int extraHeight = frame.height() - this->height();
    setFixedSize(std::max(0, width - extraWidth), std::max(0, height - extraHeight));
    // move places the frame's corner, so no frame offset is added, unlike with setGeometry above.
    move(x, y);
    if (repaint) {
        update();
    }
}

// Goes by the owner's screen, or the primary one without an owner. With no screen at all the
// rectangle is empty.
Rect Dialog::ScreenArea() const {
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    const QRect geometry = screen->geometry();
    return {geometry.left(), geometry.top(), geometry.left() + geometry.width(),
            geometry.top() + geometry.height()};
}

bool Dialog::SendDialogMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    DialogMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // Runs the procedure before returning and passes its answer on; after EndDialog the answer is
    // false.
    return Deliver(m);
}

// The values are copied into the queued call, so an lParam that carries a pointer needs its target
// alive until the loop gets there. Qt drops the call if the dialog is destroyed first, and Deliver
// drops it if the dialog has ended.
void Dialog::PostDialogMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { SendDialogMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

} // namespace kirandel::platform
