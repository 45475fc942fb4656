// The colon, the composition and the size of the clock window.
#include "window/clock_sizing.h"

#include "platform/desktop/screen_metrics.h"
#include "platform/text_codec.h"
#include "window/clock_events.h"
#include "window/placement.h"

#include <QFontMetrics>

namespace kirandel {

bool ColonForPaint(const DisplayFormat& format, const PaintState& state) {
    if (format.BlinkColon && !format.ShowSecond && state.LastTextLength != 0) {
        return !state.ColonVisible;
    }
    return true;
}

WindowSize ClockWindowSize(int textWidth) {
    return {static_cast<std::int16_t>(platform::kCaptionButtonHeight / 2 + textWidth),
            static_cast<std::int16_t>(platform::kCaptionButtonHeight + 1)};
}

int ClockFontPixelHeight() {
    // A negative height asks for the character height without internal leading.
    return -((platform::kCaptionButtonHeight * 9) / -10);
}

void ComposeAndFitClock(ClockState& state, const TimeSource& clock, ClockEvents& events,
                        WindowRequests& window) {
    ClockSettings& settings = state.settings;
    PaintState& paint = state.paint;
    paint.ColonVisible = ColonForPaint(settings.Form, paint);

    ClockTextBuffer& text = state.text;
    if (!events.ComposeCaption(text)) {
        ComposeClockText(settings.Form, ShownCity(settings.CityTable, settings.CurrentCity),
                         paint.ColonVisible, clock, text);
    }
    const auto length = static_cast<std::int16_t>(text.Length());
    // Only the byte count is compared: a text of the same length never resizes the window.
    if (length == paint.LastTextLength) {
        return;
    }
    const QFontMetrics metrics(state.clockFont);
    const WindowSize size = ClockWindowSize(metrics.horizontalAdvance(platform::FromCp932(text.Text())));
    // Placed by the screen it stands on in its old size, then given the new one.
    PlaceByRules(state, settings.xStart, settings.yStart, size.width, size.height);
    paint.WindowWidth = size.width;
    paint.WindowHeight = size.height;
    window.PlaceWindow(settings.xStart, settings.yStart, size.width, size.height, true);
    paint.LastTextLength = length;
}

} // namespace kirandel
