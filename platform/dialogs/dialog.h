// Modal dialogs built from templates: controls addressed by id, messages sent to a dialog procedure.
#pragma once

#include "platform/dialogs/dialog_messages.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialog_units.h"

#include <QDialog>
#include <QFont>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QLineEdit;

namespace kirandel::platform {

class Dialog;
struct DialogControl;

// The procedure's answer is TRUE or FALSE. For WM_INITDIALOG, TRUE asks the dialog manager to put
// the focus on the first control with a tab stop; FALSE means the procedure has set the focus.
using DialogProc = std::function<bool(Dialog& dialog, const DialogMessage& message)>;

// Runs the dialog modally: builds its controls, sends WM_INITDIALOG with `param`, shows it and
// dispatches (timers and paints of every window go on) until the procedure calls EndDialog.
// Returns the EndDialog result.
std::intptr_t DialogBoxParam(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc,
                             DialogParam param);

inline std::intptr_t DialogBox(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc) {
    return DialogBoxParam(dialogTemplate, owner, std::move(proc), nullptr);
}

// The dialog window. Control operations take the control's id; an id the template does not have is
// ignored (reads give empty text, 0 or the error value).
class Dialog : public QDialog {
    Q_OBJECT

public:
    Dialog(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc);
    ~Dialog() override;

    const DialogTemplate& Template() const { return template_; }
    DialogBaseUnits BaseUnits() const { return units_; }
    QWidget* Owner() const { return parentWidget(); }
    // The control's widget, for tests and for work the operations below do not cover.
    QWidget* Item(int id) const;
    // Template order of the controls that have an id.
    std::vector<int> ItemIds() const;

    // Ends the dialog with `result` once the procedure returns to the dialog's loop.
    void EndDialog(std::intptr_t result);
    bool Ended() const { return ended_; }
    std::intptr_t Result() const { return result_; }

    // Text in CP932. Reads give at most `maxBytes` bytes, never half a character. An edit field's
    // text is set whatever its limit; typing is what the limit stops.
    std::string GetItemText(int id, std::size_t maxBytes) const;
    void SetItemText(int id, std::string_view cp932);
    // Decimal text; unsigned values are shown as 16-bit numbers without sign.
    void SetItemInt(int id, int value, bool isSigned);
    // Bytes the user can type into an edit field or a combo box's edit field (default 30000).
    void LimitText(int id, std::size_t maxBytes);
    // Characters refused at typing, besides those CP932 cannot hold (such as "," for a field that is
    // stored in a comma-separated line).
    void RefuseCharacters(int id, std::string_view ascii);

    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    // Checks `check` and clears the other radio buttons from `first` to `last`; a `check` outside
    // the range leaves them all cleared.
    void CheckRadioButton(int first, int last, int check);

    void EnableItem(int id, bool enable);
    bool IsItemEnabled(int id) const;

    // Combo boxes, drop-down lists and list boxes. Indexes from 0; CB_ERR (= LB_ERR) for none.
    int AddString(int id, std::string_view cp932);
    int AddItemData(int id, std::uint32_t value); // owner-drawn items without text
    int SetCurSel(int id, int index);             // an index outside the list clears the selection
    int GetCurSel(int id) const;
    int GetCount(int id) const;
    std::string GetItemString(int id, int index) const;
    std::uint32_t GetItemData(int id, int index) const;
    void ResetContent(int id);
    // List boxes: scrolls so that item `index` is the top visible line (as far as the list scrolls).
    // 0, or LB_ERR for an index outside the list or a control of another kind.
    int SetTopIndex(int id, int index);

    void SetItemFocus(int id);
    // Selects bytes [start, end) of an edit field's text; end -1 selects to the end.
    void SetEditSelection(int id, int start, int end);
    void SetItemFont(int id, const QFont& font);

    void SetCaption(std::string_view cp932);
    std::string Caption() const;

    // The whole window, frame included, in screen pixels.
    Rect GetWindowRect() const;
    void MoveWindow(int x, int y, int width, int height, bool repaint);
    // The screen the dialog opens on, in logical pixels.
    Rect ScreenArea() const;

    // Private messages: sent at once, or queued behind what the loop already holds.
    bool SendDialogMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void PostDialogMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    // Sends WM_INITDIALOG and places the focus as the answer asks. Run once, before the dialog shows.
    void Initialize(DialogParam param);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    DialogControl* Find(int id);
    const DialogControl* Find(int id) const;
    int IndexOfWidget(const QObject* object) const;
    bool Deliver(const DialogMessage& message);
    void Notify(const DialogControl& control, unsigned code);
    void Command(int id, unsigned code);
    void CancelCommand();
    bool MnemonicPressed(QChar letter);
    void ActivateMnemonic(std::size_t index);
    void FocusAfter(std::size_t index);
    void ArrowInGroup(std::size_t index, bool previous);
    void DrawItem(const DialogControl& control, DrawItemStruct& item);
    int FirstTabStop() const;

    const DialogTemplate& template_;
    DialogProc proc_;
    QFont font_;
    DialogBaseUnits units_;
    std::vector<DialogControl> controls_;
    std::vector<QButtonGroup*> radioGroups_;
    QPointer<QWidget> returnTo_; // the owner's window, which takes the keyboard back at the end
    bool ended_ = false;
    std::intptr_t result_ = 0;
    int quiet_ = 0; // > 0 while an operation changes a control, whose signals are then no notification
};

} // namespace kirandel::platform
