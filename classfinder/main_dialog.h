// KL_SPOT's one dialog: its template and its procedure, which lists the active windows' class names.
#pragma once

#include "classfinder/class_list.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_template.h"

#include <string>
#include <vector>

class QTimer;

namespace klspot {

inline constexpr int IDC_CLOSE = 1001;
inline constexpr int IDC_CLEAR = 1002;
inline constexpr int IDC_CLASS_LIST = 1003;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr int kWatchTimer = 1;
inline constexpr int kWatchPeriodMs = 1000;

// Where the tick reads the active window's class name: X11 in the program, a fake in tests.
class ClassNameSource {
public:
    virtual ~ClassNameSource() = default;
    virtual std::string ActiveWindowClass() = 0;
};

const kirandel::platform::DialogTemplate& MainDlgBox();

// What MAINDLGPROC keeps while the dialog is open: the names listed and the watch timer.
struct MainDialogState {
    explicit MainDialogState(ClassNameSource& from) : source(&from) {}

    ClassNameSource* source;
    std::vector<std::string> names; // the list box's items, in the order found
    QTimer* timer = nullptr;        // owned by the dialog
};

// The dialog procedure: WM_INITDIALOG starts the watch, IDC_CLOSE closes, IDC_CLEAR clears and
// WM_TIMER looks at the active window.
bool MAINDLGPROC(MainDialogState& state, kirandel::platform::Dialog& dialog,
                 const kirandel::platform::DialogMessage& message);

// What Ctrl+C copies: the selected name, or every name a line when none is selected (CP932).
std::string CopiedText(const MainDialogState& state, int selected);

// Runs the dialog modally until it is closed.
void RunClassFinder(ClassNameSource& source);

} // namespace klspot
