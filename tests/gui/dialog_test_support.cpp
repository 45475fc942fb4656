// The dialog tests' shared pieces.
#include "dialog_test_support.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>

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
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

platform::DialogProc RecordingProc::Proc() {
    return [this](platform::Dialog& dialog, const platform::DialogMessage& message) {
        switch (message.message) {
        case platform::WM_INITDIALOG:
            return init ? init(dialog) : true;
        case platform::WM_COMMAND:
        case platform::WM_VSCROLL:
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

HelpCatcher::HelpCatcher() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
}

HelpCatcher::~HelpCatcher() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void HelpCatcher::Open(const QUrl& url) {
    opened.push_back(url);
}

} // namespace kirandel::testing
