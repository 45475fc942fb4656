// Where the clock sits: the corner rule, the rules for proposed moves, and applying the settings.
#pragma once

#include "platform/screen_metrics.h"
#include "settings/clock_settings.h"

#include <cstdint>

namespace kirandel {

class ClockWindow;

// With Attract set, the corner of `screen` whose quarter holds the window's centre: left when
// 2x + w < width (relative to the screen), else right; top when 2y + h < height, else bottom. A
// centre on a middle line goes right or down. With Attract clear nothing changes.
void AttractToCorner(const ClockSettings& settings, const platform::ScreenRect& screen, std::int16_t& x,
                     std::int16_t& y, int width, int height);

// Who proposes a move.
enum class MoveSource {
    UserDrag, // the drop of the user's drag (the clock holds the pointer, as it held the focus)
    Other,    // another program or the window manager
};

// A proposed move to (x, y), adjusted in place. The user's drop goes into a corner (and becomes the
// window position), unless the clock is hidden; with AntiCascade, any other move is turned back to
// the window position (xStart, yStart); without, it stands.
void WindowPosChanging(ClockSettings& settings, const platform::ScreenRect& screen, bool ClockHidden,
                       MoveSource source, int width, int height, std::int16_t& x, std::int16_t& y);

// Makes changed settings visible: font, band, corner and size, then a new measurement and a paint.
void ApplyWindowSettings(ClockWindow& window);

} // namespace kirandel
