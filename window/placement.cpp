// The corner rule, the move rules and ApplyWindowSettings.
#include "placement.h"

#include "clock_font.h"
#include "clock_window.h"
#include "platform/popup_window.h"

namespace kirandel {

void AttractToCorner(const ClockSettings& settings, const platform::ScreenRect& screen, std::int16_t& x,
                     std::int16_t& y, int width, int height) {
    if (!settings.Attract) {
        return;
    }
    // In int, not 16 bits: 2x + w must not wrap for a window far off the screen.
    const int left = x - screen.left;
    const int top = y - screen.top;
    x = static_cast<std::int16_t>(2 * left + width < screen.width ? screen.left
                                                                  : screen.left + screen.width - width);
    y = static_cast<std::int16_t>(2 * top + height < screen.height ? screen.top
                                                                   : screen.top + screen.height - height);
}

void WindowPosChanging(ClockSettings& settings, const platform::ScreenRect& screen, bool ClockHidden,
                       MoveSource source, int width, int height, std::int16_t& x, std::int16_t& y) {
    if (source == MoveSource::UserDrag) {
        if (ClockHidden) {
            return;
        }
        settings.xStart = x;
        settings.yStart = y;
        AttractToCorner(settings, screen, settings.xStart, settings.yStart, width, height);
        x = settings.xStart;
        y = settings.yStart;
        return;
    }
    if (settings.AntiCascade) {
        x = settings.xStart;
        y = settings.yStart;
    }
}

void ApplyWindowSettings(ClockWindow& window) {
    ClockSettings& settings = window.Settings();
    PaintState& paint = window.Paint();
    ClockFont(window, settings.FontName);
    platform::SetTopMost(window, settings.TopMost);
    AttractToCorner(settings, window.Screen(), settings.xStart, settings.yStart, paint.WindowWidth,
                    paint.WindowHeight);
    // Into the band's front, as placing a window into a band does.
    window.PlaceWindow(settings.xStart, settings.yStart, paint.WindowWidth, paint.WindowHeight, true);
    // The background fill: the whole window is drawn anew.
    window.update();
    paint.LastTextLength = 0;
    window.Invalidate();
}

} // namespace kirandel
