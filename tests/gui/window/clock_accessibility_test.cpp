// What a screen reader reads of the clock window: the copied line (its colon shown while it blinks),
// the countdown's caption while that runs, and a new line told only while one listens, at most once a
// minute unless seconds are shown.
#include "window/clock_accessibility.h"

#include "clock_window_fixture.h"
#include "tests/support/recording_sound.h"
#include "window/clipboard.h"
#include "window/clock_events.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace kirandel {
namespace {

using testing::CallLog;

// Runs the clock window on a fake clock and compares its accessible text with what is painted and
// what is copied. A test first calls StartWith, which writes the settings and builds the window
// from them, then ticks the clock. Name and Copied read the window's state at the moment of the
// call, so they are asked again after each tick. The screen reader itself is only Qt's
// accessibility flag, which a test switches on by hand.
class ClockAccessibilityTest : public testing::ClockWindowFixture {
protected:
    void SetUp() override {
        ClockWindowFixture::SetUp();
        clock_.Set(testing::Tokyo(2026, 3, 10, 7, 29, 58));
    }
    // The flag belongs to the whole process, so it is cleared here too, lest it leak into the next
    // test.
    void TearDown() override { QAccessible::setActive(false); }

    ClockWindow& StartWith(const std::string& form) {
        // `form` must end in a newline, or the [LOCAL] heading would run on from its last line.
        // 540 is minutes: nine hours ahead of GMT, matching testing::Tokyo.
        WriteFile("[ENV]\nTimeZone=540\n[Form]\n" + form + "[LOCAL]\nCITY0=Tokyo,540\n");
        MakeWindow(std::make_unique<ClockEvents>(clock_,
                                                 std::make_unique<testing::RecordingSoundDevice>(log_),
                                                 std::make_unique<testing::RecordingMessageBox>(log_)));
        return ShowWindow();
    }

    // Qt keeps ownership of the interface, so callers must not delete it.
    QAccessibleInterface* Accessible() { return QAccessible::queryAccessibleInterface(window_.get()); }
    std::string Name() { return Accessible()->text(QAccessible::Name).toStdString(); }
    std::string Copied() {
        // Each call overwrites the application's clipboard.
        CopyTextToClipboard(window_->Settings(), window_->Clock());
        return QGuiApplication::clipboard()->text().toStdString();
    }

    CallLog log_;
};

TEST_F(ClockAccessibilityTest, WindowReadsAsTheCopiedLineAndTheCountdownsCaption) {
    StartWith("BlinkColon=YES\nShowSecond=NO\n");
    QAccessibleInterface* clock = Accessible();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->role(), QAccessible::Window);
    EXPECT_EQ(clock->text(QAccessible::Description).toStdString(), "KIRANDEL");
    ASSERT_NE(clock->textInterface(), nullptr);

    std::set<std::string> shown;
    for (int tick = 0; tick < 2; ++tick) {
        Tick(); // the colon shows, then not
        shown.insert(Text());
        SCOPED_TRACE("shown " + Text());
        EXPECT_EQ(Name(), Copied());
        EXPECT_NE(Name().find(':'), std::string::npos);
        EXPECT_EQ(clock->textInterface()->text(0, -1).toStdString(), Name());
        // Counted in UTF-16 units of a QString, since the bytes of a UTF-8 string would give more
        // for Japanese characters.
        EXPECT_EQ(clock->textInterface()->characterCount(), QString::fromStdString(Name()).size());
    }
    // Proves that the colon really blinked; otherwise the comparisons above would have covered one
    // phase only.
    EXPECT_EQ(shown.size(), 2u);

    events_->StartCountdown(1);
    Tick();
    EXPECT_EQ(Name(), "TIMER [01:00]");
    EXPECT_NE(Copied(), Name()); // the copy is the clock's line still
}

TEST_F(ClockAccessibilityTest, NewLineIsToldOnlyWhileAScreenReaderListens) {
    struct Case {
        const char* name;
        const char* form;
        int told; // over the six ticks from 7:29:58 to 7:30:03, the first one after listening begins
    };
    const Case cases[] = {
        {"a blinking colon: once, then at the new minute", "BlinkColon=YES\nShowSecond=NO\n", 2},
        {"seconds shown: every second", "ShowSecond=YES\n", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeValue start = testing::Tokyo(2026, 3, 10, 7, 29, 58);
        // Starting at 7:29:55 leaves three ticks with nobody listening before the counted ones.
        clock_.Set(start - 3);
        StartWith(c.form);
        for (int second = -3; second < 0; ++second) {
            TickAt(start + second);
        }
        EXPECT_EQ(window_->Accessibility().Announcements(), 0);
        EXPECT_TRUE(window_->Accessibility().Announced().isEmpty());

        QAccessible::setActive(true);
        for (int second = 0; second < 6; ++second) {
            TickAt(start + second);
            // Holds on uncounted ticks as well: at 7:29:59 the line is still the one told at
            // 7:29:58.
            EXPECT_EQ(window_->Accessibility().Announced().toStdString(), Name());
        }
        // With the blinking colon, 7:29:58 and 7:30:00 count, and the other four ticks add
        // nothing.
        EXPECT_EQ(window_->Accessibility().Announcements(), c.told);
        QAccessible::setActive(false);
        window_.reset();
    }
}

} // namespace
} // namespace kirandel
