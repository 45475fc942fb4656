// What every paint composes and the window's size rule: the colon flag, the text, and the window
// fitted to the text's byte length.
#pragma once

#include "core/display_text.h"
#include "window/clock_state.h"

#include <cstdint>

namespace kirandel {

class ClockWindow;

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

} // namespace kirandel
