// The clock window with the program's commands and queued modal answers.
#pragma once

#include "clock_window_fixture.h"
#include "platform/dialogs/dialog_answers.h"
#include "tests/support/sjis.h"
#include "window/clock_window.h"
#include "window/commands.h"

#include <gtest/gtest.h>

#include <string>

namespace kirandel::testing {

// On the fixture's Monday 7 March 1994, 9:15:40 in Tokyo.
class MenuTest : public ClockWindowFixture {
protected:
    // Runs the base SetUp first and leaves the file in place before a test calls Start. The cities
    // take entries 0 to 2, which the menu offers as commands 110 to 112.
    void SetUp() override {
        ClockWindowFixture::SetUp();
        WriteFile("[ENV]\nTimeZone=540\n[Form]\nShowCity=YES\n[LOCAL]\n" +
                  Sjis("CITY0=東京,540,0,0,0,0,0,0,0,0,0,JST\n") +
                  Sjis("CITY1=ロンドン,0,0,0,0,0,0,0,0,0,0,GMT\n") +
                  Sjis("CITY2=ニューヨーク,-300,0,0,0,0,0,0,0,0,0,EST\n"));
    }

    // An answer still queued fails the test, as does a noted problem. The streamed front() is
    // evaluated only on failure, so it is not called on an empty list.
    void TearDown() override {
        EXPECT_EQ(answers_.Pending(), 0u) << "a modal answer was not used";
        EXPECT_TRUE(answers_.Problems().empty()) << answers_.Problems().front();
    }

    std::string ShownUtf8() const { return Utf8(window_->Text().Text()); }

    platform::ModalAnswers answers_;
};

} // namespace kirandel::testing
