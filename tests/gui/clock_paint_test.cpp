// The paint rules: colours, the blinking colon, the size, and what DrawClock puts on the screen.
#include "window/clock_paint.h"

#include "platform/fonts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace kirandel {
namespace {

using platform::ColorRef;
using platform::Rgb;

// Checks the values the clock is painted with, then the painting itself. The first tests pass
// table rows or plain numbers to the colour, colon and size functions and compare what comes back.
// The DrawClockTest fixture paints into an image in memory, and its tests read the pixels. Draw
// fills that image with gray beforehand, so a pixel DrawClock leaves out can be told from a
// painted one.
TEST(ColorTable, OutOfRangeIndexesUseTheDefaults) {
    struct Case {
        std::int16_t fore, back;
        ColorRef wantFore, wantBack;
    };
    // 15 is still looked up while 16 is already out of range. Each colour falls back by itself:
    // -1, -3, 16 and 99 give black for the text and white for the background.
    const Case cases[] = {
        {0, 7, Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {15, 9, Rgb(192, 192, 192), Rgb(0, 0, 128)},
        {16, -1, Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {-3, 99, Rgb(0, 0, 0), Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        ClockSettings settings;
        settings.ForeColor = c.fore;
        settings.BackColor = c.back;
        EXPECT_EQ(ForeColorOf(settings), c.wantFore) << c.fore;
        EXPECT_EQ(BackColorOf(settings), c.wantBack) << c.back;
    }
    EXPECT_EQ(ToQColor(Rgb(1, 2, 3)), QColor(1, 2, 3));
}

// A blink is the opposite of the previous paint's ColonVisible: with a last length of 12, true
// gives false and false gives true. With seconds shown or blinking off the answer is true even if
// the previous paint hid the colon, so a change of format cannot leave it hidden.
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

// The width follows the text, 100 + 9 = 109. Of the 19 rows DrawClock's border takes two, and the
// 17 left hold the 16-pixel font.
TEST(ClockWindowSize, NineWiderThanTheTextAndNineteenHigh) {
    const WindowSize size = ClockWindowSize(100);
    EXPECT_EQ(size.width, 109);
    EXPECT_EQ(size.height, 19);
    EXPECT_EQ(ClockFontPixelHeight(), 16);
}

class DrawClockTest : public ::testing::Test {
protected:
    QImage Draw(const ClockSettings& settings, const QString& text, QSize size = QSize(120, 19)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        DrawClock(painter, QRect(QPoint(0, 0), size), platform::FontOfFamily("FixedSys", 16), text, settings);
        return image;
    }
    static int CountPixels(const QImage& image, const QRect& area, QColor color) {
        int n = 0;
        // QRect's bottom() and right() are the last row and column inside the area, hence <=.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // Only an exact match counts, so a pixel blended at the edge of a glyph is neither
                // text nor background.
                n += image.pixelColor(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(DrawClockTest, BorderBackgroundAndTextInTheirColours) {
    ClockSettings settings;
    settings.ForeColor = 4; // red
    settings.BackColor = 1; // blue
    const QImage image = Draw(settings, "12:34");
    const QRect all = image.rect();
    // A one-pixel black border all round.
    for (int x = 0; x < all.width(); ++x) {
        EXPECT_EQ(image.pixelColor(x, 0).name(), "#000000");
        EXPECT_EQ(image.pixelColor(x, all.height() - 1).name(), "#000000");
    }
    for (int y = 0; y < all.height(); ++y) {
        EXPECT_EQ(image.pixelColor(0, y).name(), "#000000");
        EXPECT_EQ(image.pixelColor(all.width() - 1, y).name(), "#000000");
    }
    // Without the border, 120 x 19 becomes 118 x 17, from (1, 1) to (118, 17).
    const QRect client = all.adjusted(1, 1, -1, -1);
    EXPECT_EQ(image.pixelColor(client.topLeft()).name(), "#0000ff");
    EXPECT_EQ(image.pixelColor(client.bottomRight()).name(), "#0000ff");
    // No gray is left, so DrawClock covered the whole rectangle.
    EXPECT_EQ(CountPixels(image, all, Qt::gray), 0);
    // The text lies in the middle, in red.
    const int left = CountPixels(image, QRect(1, 1, 30, 17), QColor(255, 0, 0));
    // Columns 31 to 88 around the centre must hold the text, while columns 1 to 30 hold none; text
    // drawn from the left edge would fail the check on the left strip.
    const int middle = CountPixels(image, QRect(31, 1, 58, 17), QColor(255, 0, 0));
    EXPECT_EQ(left, 0);
    EXPECT_GT(middle, 20);
}

TEST_F(DrawClockTest, SameColoursHideTheText) {
    ClockSettings settings;
    settings.ForeColor = 7;
    settings.BackColor = 7;
    const QImage image = Draw(settings, "12:34");
    // All 2006 pixels inside the border are white, the glyphs included.
    EXPECT_EQ(CountPixels(image, image.rect().adjusted(1, 1, -1, -1), Qt::white), 118 * 17);
}

TEST_F(DrawClockTest, AmpersandIsDrawnNotAMnemonic) {
    ClockSettings settings;
    // As a mnemonic prefix a lone "&" would draw nothing.
    const QImage image = Draw(settings, "&");
    const QRect client = image.rect().adjusted(1, 1, -1, -1);
    // More than 10 of the 2006 inner pixels must differ from white, so a few stray ones do not
    // pass for a drawn character.
    EXPECT_LT(CountPixels(image, client, Qt::white), client.width() * client.height() - 10);
}

} // namespace
} // namespace kirandel
