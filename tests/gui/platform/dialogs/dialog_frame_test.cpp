// Dialogs and message boxes placed frame included where the window manager tells the frame ahead, late,
// or only once it has framed the window.
#include "tests/gui/dialog_test_support.h"

#include "dialogs/about_box.h"
#include "dialogs/dialog_conventions.h"
#include "platform/dialogs/dialog_frame.h"
#include "platform/dialogs/message_box.h"
#include "resources/dialog_templates.h"

#include <QApplication>
#include <QRect>
#include <QTimer>

#include <cstdlib>
#include <optional>

namespace kirandel::testing {
namespace {

using platform::FrameExtents;

const FrameExtents kTitleBar{0, 0, 37, 0}; // KWin's and mutter's
const FrameExtents kOpenbox{1, 1, 20, 1};

// A window manager that sets the frames the test gives it: `answer` to the question before the map (none:
// no answer in time), `late` on the window just after the wait for that answer, as mutter did once.
class FakeWindowManager final : public platform::FrameTeller {
public:
    FakeWindowManager() { platform::UseFrameTeller(this); }
    ~FakeWindowManager() override { platform::UseFrameTeller(nullptr); }

    std::optional<FrameExtents> Told(QWidget& /*window*/) override { return set; }
    // As X11's: what is set already, else the question and a wait for the answer.
    std::optional<FrameExtents> Ask(QWidget& /*window*/) override {
        ++asks;
        if (set) {
            return set;
        }
        set = answer ? answer : late;
        return answer;
    }

    // The frame set once the window is framed.
    void Frame(QWidget& window, const FrameExtents& frame) {
        set = frame;
        platform::FrameExtentsSet(window);
    }

    std::optional<FrameExtents> answer;
    std::optional<FrameExtents> late;
    std::optional<FrameExtents> set;
    int asks = 0;
};

QRect FrameAround(const QRect& client, const FrameExtents& frame) {
    return client.adjusted(-frame.left, -frame.top, frame.right, frame.bottom);
}

using DialogFrame = DialogTest;

struct VersionBoxCase {
    const char* name;
    std::optional<FrameExtents> answer;
    std::optional<FrameExtents> late;
    FrameExtents framed;  // what the window manager sets once it has framed the box
    bool placedBeforeMap; // where it is shown is where it stays
    int slack;            // pixels off the centred place, frame included
};

TEST_F(DialogFrame, TheVersionBoxKeepsItsSizeAndEndsCentredFrameIncludedWhenEverTheFrameIsTold) {
    const VersionBoxCase cases[] = {
        {"told ahead, as openbox does", kOpenbox, std::nullopt, kOpenbox, true, 0},
        {"told after the wait, as mutter did once", std::nullopt, kTitleBar, kTitleBar, true, 1},
        {"told only once framed, as KWin does", std::nullopt, std::nullopt, kTitleBar, false, 1},
    };
    for (const VersionBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowManager manager;
        manager.answer = c.answer;
        manager.late = c.late;
        answers.AnswerDialog([&](platform::Dialog& dialog) {
            const QRect shown = dialog.geometry();
            manager.Frame(dialog, c.framed);
            const QRect client = dialog.geometry();
            const platform::Rect size = platform::MapDialogRect(
                {0, 0, resources::AboutBox.cx, resources::AboutBox.cy}, dialog.BaseUnits());
            EXPECT_EQ(client.size(), QSize(size.right, size.bottom));
            EXPECT_EQ(shown == client, c.placedBeforeMap);

            const QRect frame = FrameAround(client, c.framed);
            const platform::Rect screen = dialog.ScreenArea();
            const DialogPosition centred = CenterPosition(
                screen.right - screen.left, screen.bottom - screen.top, frame.width(), frame.height());
            EXPECT_LE(std::abs(frame.left() - (screen.left + centred.x)), c.slack) << frame.left();
            EXPECT_LE(std::abs(frame.top() - (screen.top + centred.y)), c.slack) << frame.top();
            dialog.EndDialog(0);
        });
        ShowAboutBox(nullptr);
        EXPECT_EQ(manager.asks, 1); // one question, whatever GetWindowRect and MoveWindow need
    }
}

TEST_F(DialogFrame, AVersionBoxTheUserMovedBeforeItWasFramedStaysWhereItWasPut) {
    FakeWindowManager manager;
    answers.AnswerDialog([&](platform::Dialog& dialog) {
        dialog.move(40, 30);
        const QRect moved = dialog.geometry();
        manager.Frame(dialog, kTitleBar);
        EXPECT_EQ(dialog.geometry(), moved);
        dialog.EndDialog(0);
    });
    ShowAboutBox(nullptr);
}

TEST_F(DialogFrame, WhereTheWindowManagerAnswersNothingTheNextDialogIsPlacedForTheFrameLastTold) {
    FakeWindowManager manager;
    answers.AnswerDialog([&](platform::Dialog& dialog) {
        manager.Frame(dialog, kTitleBar);
        dialog.EndDialog(0);
    });
    ShowAboutBox(nullptr);

    manager.set.reset();
    answers.AnswerDialog([&](platform::Dialog& dialog) {
        const QRect shown = dialog.geometry();
        const QRect frame = FrameAround(shown, kTitleBar);
        const platform::Rect screen = dialog.ScreenArea();
        const DialogPosition centred = CenterPosition(screen.right - screen.left, screen.bottom - screen.top,
                                                      frame.width(), frame.height());
        EXPECT_EQ(frame.topLeft(), QPoint(screen.left + centred.x, screen.top + centred.y));
        manager.Frame(dialog, kTitleBar);
        EXPECT_EQ(dialog.geometry(), shown); // no move once framed
        dialog.EndDialog(0);
    });
    ShowAboutBox(nullptr);
    EXPECT_EQ(manager.asks, 2);
}

TEST_F(DialogFrame, AMessageBoxFramedOnlyOnceShownIsCentredAgainFrameIncluded) {
    FakeWindowManager manager;
    QRect shown;
    QRect framed;
    platform::ScreenRect centred;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        shown = box->geometry();
        manager.Frame(*box, kTitleBar);
        framed = box->geometry();
        const QRect frame = FrameAround(framed, kTitleBar);
        centred = platform::CenteredInArea(platform::MessageBoxArea(nullptr), frame.width(), frame.height());
    });
    answers.AnswerMessageBox(platform::IDOK);
    platform::MessageBox(nullptr, "text", "caption", platform::MB_OK);

    EXPECT_EQ(framed.size(), shown.size());
    EXPECT_NE(framed, shown);
    EXPECT_EQ(FrameAround(framed, kTitleBar).topLeft(), QPoint(centred.left, centred.top));
}

TEST(KeepFrameMiddle, TheFrameGrowsOrShrinksAroundItsMiddle) {
    struct Case {
        const char* name;
        QRect client;
        FrameExtents was, now;
        QPoint expected;
    } const cases[] = {
        {"a title bar more", {352, 313, 322, 142}, {}, kTitleBar, {352, 294 + 37}},
        {"borders and a title bar more", {160, 169, 322, 142}, {}, kOpenbox, {159 + 1, 158 + 20}},
        {"less than was guessed", {352, 331, 322, 142}, kTitleBar, {}, {352, 312}},
        {"above the screen, halves still up", {0, -10, 100, 50}, {}, {0, 0, 37, 0}, {0, -29 + 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::KeepFrameMiddle(c.client, c.was, c.now), QRect(c.expected, c.client.size()));
    }
}

} // namespace
} // namespace kirandel::testing
