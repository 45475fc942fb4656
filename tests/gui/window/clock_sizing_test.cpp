// The paint rules: the blinking colon and the size of the window.
#include "window/clock_sizing.h"

#include <gtest/gtest.h>

namespace kirandel {
namespace {

TEST(ColonForPaint, BlinksOnlyWithBlinkColonWithoutSecondsAfterAMeasurement) {
    struct Case {
        bool blink, seconds;
        std::int16_t lastLength;
        bool colonBefore, want;
    };
    const Case cases[] = {
        {true, false, 12, true, false},                                  // flips
        {true, false, 12, false, true},                                  // and back
        {true, false, 0, false, true},                                   // a forced measurement shows it
        {true, true, 12, true, true},                                    // seconds shown: never blinks
        {true, true, 12, false, true},  {false, false, 12, false, true}, // no blinking
    };
    for (const Case& c : cases) {
        DisplayFormat format;
        format.BlinkColon = c.blink;
        format.ShowSecond = c.seconds;
        PaintState state;
        state.LastTextLength = c.lastLength;
        state.ColonVisible = c.colonBefore;
        EXPECT_EQ(ColonForPaint(format, state), c.want)
            << c.blink << c.seconds << c.lastLength << c.colonBefore;
    }
}

TEST(ClockWindowSize, NineWiderThanTheTextAndNineteenHigh) {
    const WindowSize size = ClockWindowSize(100);
    EXPECT_EQ(size.width, 109);
    EXPECT_EQ(size.height, 19);
    EXPECT_EQ(ClockFontPixelHeight(), 16);
}
} // namespace
} // namespace kirandel
