// The clock window with the popup menu's hooks, a fake clock and desktop, and queued modal answers.
#pragma once

#include "core/calendar.h"
#include "fake_desktop.h"
#include "platform/dialog_answers.h"
#include "platform/popup_window.h"
#include "tests/gui/settle_events.h"
#include "tests/support/fake_time_source.h"
#include "tests/support/sjis.h"
#include "window/clock_window.h"
#include "window/commands.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace kirandel::testing {

// Monday 7 March 1994, 9:15:40 in Tokyo.
inline TimeValue MenuTestNow() {
    // Seconds since 1970 in UTC, so the time of day is written as 0:15:40; the nine hours that
    // TimeZone=540 adds in the test's file make it 9:15:40.
    return DaysFromCivil(1994, 3, 7) * 86400 + 15 * 60 + 40;
}

// A test may change `hooks_`, `clock_` or the file after SetUp and then call Start. `window_` is
// declared last and so is destroyed first, while the objects it was built with still exist.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = std::filesystem::path(dir_.path().toStdString()) / "kirandel.ini";
        // Binary, so that the Shift-JIS bytes reach the disk unchanged. The stream closes when
        // SetUp returns, which is before Start can open the file.
        std::ofstream out(file_, std::ios::binary);
        // Offsets are in minutes: 540 is nine hours ahead, -300 five hours behind.
        out << "[ENV]\nTimeZone=540\n[Form]\nShowCity=YES\n[LOCAL]\n"
            << Sjis("CITY0=東京,540,0,0,0,0,0,0,0,0,0,JST\n")
            << Sjis("CITY1=ロンドン,0,0,0,0,0,0,0,0,0,0,GMT\n")
            << Sjis("CITY2=ニューヨーク,-300,0,0,0,0,0,0,0,0,0,EST\n");
        AddPopupMenuHooks(hooks_);
    }

    void TearDown() override {
        EXPECT_EQ(answers_.Pending(), 0u) << "a modal answer was not used";
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(answers_.Problems().empty()) << answers_.Problems().front();
    }

    ClockWindow& Start() {
        window_ = std::make_unique<ClockWindow>(clock_, desktop_, file_, hooks_);
        window_->Create();
        platform::ShowWithoutActivating(*window_);
        Settle();
        return *window_;
    }

    static void Settle() { testing::SettleEvents(); }

    std::string FileText() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Needs Start first; `window_` is null until then.
    std::string ShownUtf8() const { return Utf8(window_->Text().Text()); }

    QTemporaryDir dir_;
    std::filesystem::path file_;
    FakeTimeSource clock_{MenuTestNow()};
    FakeDesktop desktop_;
    ClockHooks hooks_;
    platform::ModalAnswers answers_;
    std::unique_ptr<ClockWindow> window_;
};

} // namespace kirandel::testing
