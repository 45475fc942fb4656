// KL_SPOT's dialog driven on the offscreen platform with a fake active window.
#include "classfinder/main_dialog.h"

#include "platform/dialogs/dialog_answers.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_codec.h"

#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace klspot {
namespace {

namespace kp = kirandel::platform;

// Drives the dialog without waiting for its one-second timer: Tick puts a class name into the fake
// source and sends the timer message itself. The state refers to the fixture's source, so a name
// set there is what the procedure reads on that tick. SetUp binds MAINDLGPROC to the state and
// initializes the dialog, so a test starts with the watch already running. Results are read on two
// sides, the rows of the list widget and state.names, which the procedure keeps in step.
class FakeClassNames final : public ClassNameSource {
public:
    std::string ActiveWindowClass() override { return active; }
    std::string active;
};

class ClassFinderDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = std::make_unique<kp::Dialog>(
            MainDlgBox(), nullptr,
            [this](kp::Dialog& d, const kp::DialogMessage& m) { return MAINDLGPROC(state, d, m); });
        dialog->Initialize(nullptr);
    }
    void TearDown() override { EXPECT_TRUE(answers.Problems().empty()); }

    // One tick with `name` as the active window's class.
    bool Tick(const std::string& name) {
        source.active = name;
        // The answer is the procedure's own: true when the tick added a row, false when the name
        // was passed over or could not be added.
        return dialog->SendDialogMessage(WM_TIMER, kWatchTimer, 0);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> items;
        for (int i = 0; i < dialog->GetCount(IDC_CLASS_LIST); ++i) {
            items.push_back(dialog->GetItemString(IDC_CLASS_LIST, i));
        }
        return items;
    }
    QListWidget* List() const { return qobject_cast<QListWidget*>(dialog->Item(IDC_CLASS_LIST)); }

    kp::ModalAnswers answers;
    FakeClassNames source;
    MainDialogState state{source};
    // Declared last so that it is destroyed first: the bound procedure uses the state, and the
    // state uses the source.
    std::unique_ptr<kp::Dialog> dialog;
};

TEST_F(ClassFinderDialog, OpensWatchingAtTheTopLeftWithTheTemplatesControls) {
    ASSERT_NE(state.timer, nullptr);
    EXPECT_TRUE(state.timer->isActive());
    EXPECT_EQ(state.timer->interval(), 1000);
    EXPECT_EQ(dialog->pos(), QPoint(0, 0));
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Window Class 名の取得"));
    EXPECT_EQ(dialog->ItemIds(), (std::vector<int>{IDC_CLOSE, IDC_CLEAR, IDC_CLASS_LIST}));
    EXPECT_EQ(dialog->focusWidget(), dialog->Item(IDC_CLOSE)); // the default button has the focus
}

TEST_F(ClassFinderDialog, ListsEachClassOnceInTheOrderSeen) {
    EXPECT_TRUE(Tick("A"));
    EXPECT_TRUE(Tick("B"));
    EXPECT_FALSE(Tick("A"));
    // Case does not count: "b" is taken for the listed "B".
    EXPECT_FALSE(Tick("b"));
    EXPECT_FALSE(Tick("#32770")); // our own dialog
    EXPECT_FALSE(Tick(""));       // no active window
    EXPECT_TRUE(Tick("ABCD"));
    // "ABC" was never listed, yet it is passed over because the listed "ABCD" begins with it. The
    // reverse is no match: "ABCDE" is added below, since no listed name begins with it.
    EXPECT_FALSE(Tick("ABC"));
    EXPECT_TRUE(Tick("ABCDE"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "B", "ABCD", "ABCDE"}));
}

TEST_F(ClassFinderDialog, TheNewNameIsScrolledAsNearTheTopAsTheListGoes) {
    QListWidget* list = List();
    ASSERT_NE(list, nullptr);
    dialog->show(); // scrolling needs the laid-out list
    for (int i = 0; i < 40; ++i) {
        // The trailing underscore keeps one name from being the beginning of another ("Class1_"
        // does not begin "Class10_"), so each tick adds a row and item(i) is the newest.
        Tick("Class" + std::to_string(i) + "_");
        const QRect shown = list->visualItemRect(list->item(i));
        EXPECT_TRUE(list->viewport()->rect().contains(shown)) << i;
        // The newest name is the last one: the list shows it as high as it can scroll.
        EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum()) << i;
    }
    // Proves that the rows outgrew the view; in a list that never scrolls, value and maximum would
    // both be 0 and the checks in the loop would mean nothing.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
}

TEST_F(ClassFinderDialog, EscAndTheCloseButtonDoNothingTheCloseCommandEnds) {
    dialog->reject(); // Esc and the window manager's close button both arrive as command 2
    EXPECT_FALSE(dialog->Ended());
    EXPECT_TRUE(state.timer->isActive());
    qobject_cast<QPushButton*>(dialog->Item(IDC_CLOSE))->click();
    EXPECT_TRUE(dialog->Ended());
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_FALSE(state.timer->isActive());
}

TEST_F(ClassFinderDialog, OutOfMemoryStopsTheWatchAndClearDoesNotRestartIt) {
    Tick("First");
    // Starts at the current size, 1 after "First", and fills only state.names, which is why the
    // widget still lists a single row below. None of the fillers begins with "Another", so that
    // name gets as far as the capacity check instead of being dropped as already listed.
    for (std::size_t i = state.names.size(); i < kMaxListedNames; ++i) {
        state.names.push_back("n" + std::to_string(i) + "."); // the list's capacity, without the widgets
    }
    // Queued before the tick, because the message box runs modally inside it.
    answers.AnswerMessageBox(kp::IDOK);
    EXPECT_FALSE(Tick("Another"));
    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    const kp::MessageBoxShown& box = answers.MessageBoxes()[0];
    EXPECT_EQ(kp::FromCp932(box.text), QString::fromUtf8("メモリが足りません."));
    EXPECT_EQ(kp::FromCp932(box.caption), QString::fromUtf8("登録"));
    EXPECT_EQ(box.type, kp::MB_OK | kp::MB_ICONHAND);
    EXPECT_EQ(box.owner, dialog.get());
    EXPECT_FALSE(state.timer->isActive());
    EXPECT_EQ(Listed(), std::vector<std::string>{"First"}); // keeps what it holds

    qobject_cast<QPushButton*>(dialog->Item(IDC_CLEAR))->click();
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(state.names.empty());
    EXPECT_FALSE(state.timer->isActive());
}

TEST_F(ClassFinderDialog, CopyTakesTheSelectedNameOrAllOfThem) {
    Tick("Notepad");
    Tick("XTerm");
    // With no selection (-1) every name is copied, each ended by a newline; a single selected name
    // comes without one. Index 5 lies past the two names and counts as no selection.
    EXPECT_EQ(CopiedText(state, -1), "Notepad\nXTerm\n");
    EXPECT_EQ(CopiedText(state, 1), "XTerm");
    EXPECT_EQ(CopiedText(state, 5), "Notepad\nXTerm\n");
}

// A screen reader reads the list by the text above it, and the buttons by their own.
TEST_F(ClassFinderDialog, TheListIsNamedByTheTextAboveIt) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog->Item(IDC_CLASS_LIST));
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name).toStdString(), "１秒単位で、Window Class のチェックを行います。");
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(dialog->Item(IDC_CLEAR))->text(QAccessible::Name).toStdString(),
        "クリア");
}

} // namespace
} // namespace klspot
