// Shared pieces of the dialog tests: queued modal answers checked after each test, typing, a
// procedure that records what it receives, a catcher for the help pages opened.
#pragma once

#include "platform/dialog_answers.h"
#include "platform/dialog_box.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kirandel::testing {

// Every modal opened in a test takes its answer from `answers`; none may be missing or left over.
class DialogTest : public ::testing::Test {
protected:
    void TearDown() override;

    platform::ModalAnswers answers;
};

// Key presses that carry the characters of `text`, one per character, as typing gives them.
void TypeText(QWidget* widget, const QString& text);

// A WM_COMMAND or WM_VSCROLL a procedure received.
struct Received {
    unsigned message = 0;
    int id = 0;
    unsigned code = 0;

    bool operator==(const Received&) const = default;
};

// A procedure that records the commands and scrolls it gets, lets `init` answer WM_INITDIALOG
// (TRUE by default), ends the dialog with 0 on IDCANCEL and with 1 on IDOK.
struct RecordingProc {
    std::vector<Received> received;
    std::function<bool(platform::Dialog&)> init;

    platform::DialogProc Proc();
    bool Got(unsigned message, int id, unsigned code) const;
};

// Pages the help opens, caught instead of reaching a browser.
class HelpCatcher : public QObject {
    Q_OBJECT

public:
    HelpCatcher();
    ~HelpCatcher() override;

    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url);
};

} // namespace kirandel::testing
