// What every paint composes and the window's size rule: the colon flag, the text, and the window
// fitted to the text's byte length.
#pragma once

#include "core/display_text.h"
#include "core/time_source.h"
#include "window/clock_state.h"

#include <cstdint>

namespace kirandel {

class ClockEvents;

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

// What every paint does before its picture: flips the colon, composes the text (the countdown's
// caption while it runs, else the clock text of the shown city) and, when its byte length changed,
// measures it and gives the window its new size, placed by the rules.
void ComposeAndFitClock(ClockState& state, const TimeSource& clock, ClockEvents& events,
                        WindowRequests& window);

} // namespace kirandel
