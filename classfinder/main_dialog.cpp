// The class finder's dialog procedure on the dialog manager.
#include "classfinder/main_dialog.h"

#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_codec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QString>
#include <QTimer>

#include <array>

namespace klspot {

namespace kp = kirandel::platform;

namespace {

using kp::ControlKind;

// A one-second QTimer is turned into WM_TIMER messages, so ticks reach the dialog procedure the
// same way as button presses. Each tick asks the source for a class name, lets AddClassName
// decide, and mirrors an accepted name into the list box. The names vector and the list box must
// hold the same items in the same order, because copying uses the box's selection as an index into
// the vector; adding and clearing therefore change both.
constexpr std::array<kp::ControlTemplate, 4> kMainControls{{
    {IDC_CLOSE, ControlKind::DefPushButton, kp::kGroup | kp::kTabStop, "閉じる", {58, 118, 49, 14}, {}},
    {IDC_CLEAR, ControlKind::PushButton, kp::kGroup | kp::kTabStop, "クリア", {6, 118, 48, 14}, {}},
    {IDC_CLASS_LIST,
     ControlKind::ListBox,
     kp::kNotify | kp::kBorder | kp::kVScroll | kp::kGroup,
     "",
     {6, 24, 101, 89},
     {}},
    {kp::kNoControlId,
     ControlKind::LeftText,
     0,
     "１秒単位で、Window Class のチェックを行います。",
     {6, 4, 102, 15},
     {}},
}};

constexpr kp::DialogTemplate kMainDlgBox{"MainDlgBox", "Window Class 名の取得", 114, 135, "System", 8,
                                         kMainControls};

// Text that cannot be converted becomes an empty string.
std::string Cp932(const char* utf8) {
    return kp::ToCp932(QString::fromUtf8(utf8)).value_or(std::string());
}

// The timer is null until WM_INITDIALOG has created it.
void StopWatching(MainDialogState& state) {
    if (state.timer != nullptr) {
        state.timer->stop();
    }
}

// True only when a name was added. With "Notepad" listed, "note" changes nothing because a listed
// item begins with it, while "NotepadX" is appended at index 1.
bool Tick(MainDialogState& state, kp::Dialog& dialog) {
    const std::string className = state.source->ActiveWindowClass();
    const TickResult result = AddClassName(state.names, className);
    switch (result.outcome) {
    case TickOutcome::Nothing:
        return false;
    case TickOutcome::OutOfMemory:
        // The list keeps what it has; no more names until the next start.
        StopWatching(state);
        // The watch is stopped first, as ticks arriving while this box is open could each open
        // another.
        kp::MessageBox(&dialog, Cp932("メモリが足りません."), Cp932("登録"), kp::MB_OK | kp::MB_ICONHAND);
        return false;
    case TickOutcome::Added:
        break;
    }
    // Uses the stored name, which AddClassName may have cut to 127 bytes, not the raw one.
    const int index = dialog.AddString(IDC_CLASS_LIST, state.names.back());
    dialog.SetTopIndex(IDC_CLASS_LIST, index);
    return true;
}

void StartWatching(MainDialogState& state, kp::Dialog& dialog) {
    state.timer = new QTimer(&dialog);
    state.timer->setInterval(kWatchPeriodMs);
    QObject::connect(state.timer, &QTimer::timeout, &dialog,
                     [&dialog] { dialog.SendDialogMessage(WM_TIMER, kWatchTimer, 0); });
    state.timer->start();

    // The user's next step is typing the name elsewhere.
    auto* copy = new QShortcut(QKeySequence::Copy, &dialog);
    // Captures the state by reference, so it must outlive the dialog.
    QObject::connect(copy, &QShortcut::activated, &dialog, [&state, &dialog] {
        const std::string text = CopiedText(state, dialog.GetCurSel(IDC_CLASS_LIST));
        // An empty list leaves the clipboard as it was.
        if (!text.empty()) {
            QGuiApplication::clipboard()->setText(kp::FromCp932(text));
        }
    });
}

} // namespace

const kp::DialogTemplate& MainDlgBox() {
    return kMainDlgBox;
}

bool MAINDLGPROC(MainDialogState& state, kp::Dialog& dialog, const kp::DialogMessage& message) {
    switch (message.message) {
    case kp::WM_INITDIALOG:
        StartWatching(state, dialog);
        dialog.move(0, 0); // the top left of the screen, not centred
        return true;
    case kp::WM_COMMAND:
        if (message.id == IDC_CLOSE) {
            StopWatching(state);
            dialog.EndDialog(1);
            return true;
        }
        if (message.id == IDC_CLEAR) {
            // A stopped watch stays stopped.
            dialog.ResetContent(IDC_CLASS_LIST);
            // While the watch runs, the window still active is listed again at the next tick.
            state.names.clear();
            return true;
        }
        return false; // Esc and the close button among them: nothing happens
    case WM_TIMER:
        return Tick(state, dialog);
    default:
        return false;
    }
}

// A selection outside the list, such as -1, means all names, each ending in a newline: "A" and "B"
// give "A\nB\n", but selecting index 0 gives "A" alone.
std::string CopiedText(const MainDialogState& state, int selected) {
    if (selected >= 0 && static_cast<std::size_t>(selected) < state.names.size()) {
        return state.names[static_cast<std::size_t>(selected)];
    }
    std::string text;
    for (const std::string& name : state.names) {
        text += name;
        text += '\n';
    }
    return text;
}

// The state lives on this stack frame for the whole modal run, which the shortcut's handler relies
// on.
void RunClassFinder(ClassNameSource& source) {
    MainDialogState state(source);
    kp::RunDialog(MainDlgBox(), nullptr, state, MAINDLGPROC);
}

} // namespace klspot
