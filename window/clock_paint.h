// Painting the clock: the colour table, the blinking colon, the size rule, and the paint itself.
#pragma once

#include "core/display_text.h"
#include "settings/clock_settings.h"

#include <QColor>

#include <array>
#include <cstdint>

class QPainter;
class QRect;
class QFont;
class QImage;
class QString;

namespace kirandel {

class ClockWindow;

// Colour references: red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | (green << 8) | (blue << 16);
}

// The 16 colours ForeColor and BackColor index; the environment dialog lists them in this order.
inline constexpr std::array<ColorRef, 16> ColorTable{
    Rgb(0, 0, 0),       Rgb(0, 0, 255),   Rgb(0, 255, 0),   Rgb(0, 255, 255),
    Rgb(255, 0, 0),     Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255),
    Rgb(128, 128, 128), Rgb(0, 0, 128),   Rgb(0, 128, 0),   Rgb(0, 128, 128),
    Rgb(128, 0, 0),     Rgb(128, 0, 128), Rgb(128, 128, 0), Rgb(192, 192, 192),
};

// Out-of-range indexes (a hand-edited file) use the default colours.
inline constexpr std::int16_t kDefaultForeColor = 0;
inline constexpr std::int16_t kDefaultBackColor = 7;

ColorRef ForeColorOf(const ClockSettings& settings);
ColorRef BackColorOf(const ClockSettings& settings);
QColor ToQColor(ColorRef color);

// What painting keeps between paints.
struct PaintState {
    bool ColonVisible = true;
    std::int16_t LastTextLength = 0; // 0 forces a new measurement
    std::int16_t WindowWidth = 0;
    std::int16_t WindowHeight = 0;
};

// The colon flag of this paint: it flips at every paint while it blinks (BlinkColon without
// ShowSecond, and not the first paint after a new measurement was forced); else it shows.
bool ColonForPaint(const DisplayFormat& format, const PaintState& state);

// The window for a text `textWidth` pixels wide: half the caption-button height more, and the
// caption-button height plus one high; the text's own height plays no part.
struct WindowSize {
    std::int16_t width = 0;
    std::int16_t height = 0;
};
WindowSize ClockWindowSize(int textWidth);

// The character height of the clock font: nine tenths of the caption-button height, 16 for 18.
int ClockFontPixelHeight();

// Composes the text, resizes and places the window when its byte length changed. Part of every paint;
// the drawing itself is DrawClock.
void PaintClock(ClockWindow& window);

// The background fill: the whole client area in the background colour.
void FillClockBackground(QPainter& painter, const QRect& client, const ClockSettings& settings);

// The part of the window that differs between two pictures of it, in logical pixels: all of it when
// the sizes differ, nothing when they are equal.
QRect ChangedArea(const QImage& before, const QImage& after);

// Draws the window: background, the 1-pixel black border, the text centred in the colours.
void DrawClock(QPainter& painter, const QRect& windowRect, const QFont& font, const QString& text,
               const ClockSettings& settings);

} // namespace kirandel
