// The dialog tests' shared pieces.
#include "tests/gui/dialog_test_support.h"

#include "resources/control_ids.h"
#include "tests/gui/settle_events.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace kirandel::testing {

void DialogTest::TearDown() {
    for (const std::string& problem : answers.Problems()) {
        ADD_FAILURE() << problem;
    }
    EXPECT_EQ(answers.Pending(), 0u) << "answers left over";
}

TestDialogContext::TestDialogContext() {
    fontNames.names = {"IPAGothic", "DejaVu Sans", "FixedSys"};
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // The key code is 0 and only the text counts, so any character can be typed, kana too. The
        // loop goes by UTF-16 units: a character outside the basic plane would arrive as two
        // halves.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

void Activate(QWidget& window) {
    window.activateWindow();
    SettleEvents();
}

bool Focused(platform::Dialog& dialog, int id) {
    // A window's focusWidget() is the child that has the focus or would get it on activation, so
    // this also answers for a window that is not active. The id must name an existing control, as
    // it is dereferenced when the focus is elsewhere.
    QWidget* focus = dialog.focusWidget();
    return focus != nullptr && (focus == dialog.Item(id) || dialog.Item(id)->isAncestorOf(focus));
}

void Press(platform::Dialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(dialog.focusWidget(), key, modifiers);
}

void Retype(platform::Dialog& dialog, int id, const std::string& utf8) {
    QWidget* item = dialog.Item(id);
    QLineEdit* edit = qobject_cast<QLineEdit*>(item);
    // A combo box is no QLineEdit, so the cast above gave null and its edit field is taken
    // instead. The id must name a line edit or an editable combo box; a plain one has no edit
    // field.
    if (auto* combo = qobject_cast<QComboBox*>(item)) {
        edit = combo->lineEdit();
    }
    edit->selectAll();
    // Deleting first lets an empty text clear the field.
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, QString::fromStdString(utf8));
}

void Pick(platform::Dialog& dialog, int id, int index) {
    auto* combo = qobject_cast<QComboBox*>(dialog.Item(id));
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is raised by
    // hand.
    emit combo->activated(index);
}

QRgb ToRgb(platform::ColorRef color) {
    // A ColorRef keeps red in the lowest byte and QRgb keeps blue there: 0xFF0000 is blue and
    // becomes 0xFF0000FF, with full alpha.
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

void WalkKeys(platform::Dialog& dialog, std::span<const KeyStep> steps) {
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(step.name);
        Press(dialog, step.key, step.modifiers);
        EXPECT_TRUE(Focused(dialog, step.focus)) << dialog.focusWidget()->metaObject()->className();
    }
}

std::vector<LeaveCase> LeavesLikeCancel() {
    return {
        {"Cancel", [](platform::Dialog& d) { QTest::mouseClick(d.Item(platform::IDCANCEL), Qt::LeftButton); },
         0},
        {"Esc", [](platform::Dialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }, 0},
        {"close button", [](platform::Dialog& d) { d.close(); }, 0},
        {"Help", [](platform::Dialog& d) { QTest::mouseClick(d.Item(kHelpButton), Qt::LeftButton); }, 1},
    };
}

platform::DialogProc RecordingProc::Proc() {
    // The lambda holds this, so the RecordingProc must outlive the dialog and stay where it is.
    return [this](platform::Dialog& dialog, const platform::DialogMessage& message) {
        switch (message.message) {
        case platform::WM_INITDIALOG:
            return init ? init(dialog) : true;
        case platform::WM_COMMAND:
        case platform::WM_VSCROLL:
            // Recorded before the dialog is ended, so the OK or Cancel that closes it can be found
            // with Got too.
            received.push_back({message.message, message.id, message.code});
            if (message.message == platform::WM_COMMAND && message.id == platform::IDCANCEL) {
                dialog.EndDialog(0);
            } else if (message.message == platform::WM_COMMAND && message.id == platform::IDOK) {
                dialog.EndDialog(1);
            }
            return false;
        default:
            return false;
        }
    };
}

bool RecordingProc::Got(unsigned message, int id, unsigned code) const {
    return std::find(received.begin(), received.end(), Received{message, id, code}) != received.end();
}

// wasSet_ is kept apart because qgetenv gives an empty array both for an unset variable and for an
// empty one. Only the pointer to the name is stored, so the string must outlive the object, as a
// literal does.
ScopedVariable::ScopedVariable(const char* name, const char* value)
    : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value != nullptr) {
        qputenv(name, QByteArray(value));
    } else {
        qunsetenv(name);
    }
}

// Two objects for the same variable must go in reverse order of creation, or the older value is
// overwritten by the newer one's.
ScopedVariable::~ScopedVariable() {
    if (wasSet_) {
        qputenv(name_, old_);
    } else {
        qunsetenv(name_);
    }
}

HelpCatcher::HelpCatcher() {
    // Qt calls the slot by this name, so renaming Open, or making it an ordinary method, would
    // break the catch without a compile error. A scheme has one handler, so a second catcher would
    // replace the first.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
}

HelpCatcher::~HelpCatcher() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void HelpCatcher::Open(const QUrl& url) {
    opened.push_back(url);
}

} // namespace kirandel::testing
