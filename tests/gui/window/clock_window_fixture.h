// The clock window of the gui tests: a settings file in a folder of its own, a fake clock and desktop,
// events that record their sound and messages, the program's commands (or a test's own), and the
// window made, shown and ticked as the program does.
#pragma once

#include "core/calendar.h"
#include "fake_desktop.h"
#include "platform/desktop/popup_window.h"
#include "platform/desktop/second_tick.h"
#include "tests/gui/settle_events.h"
#include "tests/support/fake_time_source.h"
#include "tests/support/recording_sound.h"
#include "window/clock_events.h"
#include "window/clock_window.h"
#include "window/commands.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kirandel::testing {

// A wall-clock instant in Tokyo (UTC + 9).
inline TimeValue Tokyo(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    return DaysFromCivil(year, month, day) * 86400 + (hour - 9) * 3600 + minute * 60 + second;
}

// Events that count their checks, and show the caption `caption` composes while it returns true.
class TestEvents final : public ClockEvents {
public:
    TestEvents(const TimeSource& clock, CallLog& log)
        : ClockEvents(clock, std::make_unique<RecordingSoundDevice>(log),
                      std::make_unique<RecordingMessageBox>(log)) {}

    void Check(const ClockSettings& settings) override {
        ++checks;
        ClockEvents::Check(settings);
    }
    bool ComposeCaption(ClockTextBuffer& text) override {
        return caption ? caption(text) : ClockEvents::ComposeCaption(text);
    }

    int checks = 0;
    std::function<bool(ClockTextBuffer& text)> caption;
};

// Commands that are recorded, and carried out unless `carryOut` is cleared.
class RecordingCommands final : public ClockCommands {
public:
    RecordingCommands() : ClockCommands(DialogCommands()) {}

    void DoCommand(const CommandContext& context, int commandId) const override {
        ids.push_back(commandId);
        if (carryOut) {
            ClockCommands::DoCommand(context, commandId);
        }
    }

    mutable std::vector<int> ids;
    bool carryOut = true;
};

class ClockWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = std::filesystem::path(dir_.path().toStdString()) / "kirandel.ini";
    }

    // kirandel.ini holding exactly `bytes`.
    void WriteFile(const std::string& bytes) {
        std::ofstream out(file_, std::ios::binary);
        out << bytes;
    }

    std::string FileText() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The window made but not created, on `events` (by default events that record their sound and
    // messages into eventLog_) and on commands_.
    ClockWindow& MakeWindow(std::unique_ptr<ClockEvents> events = nullptr) {
        window_.reset();
        events_ =
            events ? std::move(events)
                   : std::make_unique<ClockEvents>(clock_, std::make_unique<RecordingSoundDevice>(eventLog_),
                                                   std::make_unique<RecordingMessageBox>(eventLog_));
        window_ = std::make_unique<ClockWindow>(clock_, desktop_, *events_, *commands_, file_);
        // Every paint flips the blinking colon and checks the events: the tests tick the window
        // themselves, on the fake clock. The wall-clock tick still runs (its period is the window's
        // state) but no longer reaches the window, so a test that takes a second under load sees no
        // paint it did not make.
        QObject::disconnect(&window_->Tick(), &platform::SecondTick::Tick, window_.get(),
                            &ClockWindow::OnTick);
        return *window_;
    }

    // The made window created and shown as the program starts it.
    ClockWindow& ShowWindow() {
        window_->Create();
        platform::ShowWithoutActivating(*window_);
        Settle();
        return *window_;
    }

    ClockWindow& Start() {
        MakeWindow();
        return ShowWindow();
    }

    static void Settle() { SettleEvents(); }

    void Tick() {
        window_->OnTick();
        Settle();
    }

    void TickAt(TimeValue now) {
        clock_.Set(now);
        Tick();
    }

    // The clock's text as CP932 bytes.
    std::string Text() const { return window_->Text().Text(); }

    void SendMouse(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local = window_->mapFromGlobal(global);
        QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &event);
    }

    QTemporaryDir dir_;
    std::filesystem::path file_;
    // Monday 7 March 1994, 9:15:40 in Tokyo.
    FakeTimeSource clock_{Tokyo(1994, 3, 7, 9, 15, 40)};
    FakeDesktop desktop_;
    CallLog eventLog_;
    std::unique_ptr<ClockEvents> events_;
    const ClockCommands programCommands_{DialogCommands()};
    RecordingCommands recordedCommands_;
    // The commands the next window is made on.
    const ClockCommands* commands_ = &programCommands_;
    std::unique_ptr<ClockWindow> window_;
};

} // namespace kirandel::testing
