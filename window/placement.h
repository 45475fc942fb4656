// Where the clock sits: the corner rule, the rules for proposed moves, and applying the settings.
#pragma once

#include "platform/desktop/screen_metrics.h"
#include "settings/clock_settings.h"
#include "window/clock_state.h"

#include <cstdint>
#include <functional>
#include <span>

class QObject;

namespace kirandel {

// With Attract set, the corner of `screen` (its usable area: panels and docks left out) whose quarter holds
// the window's centre: left when 2x + w < width (relative to the screen), else right; top when 2y + h <
// height, else bottom. A centre on a middle line goes right or down. With Attract clear nothing changes.
void AttractToCorner(const ClockSettings& settings, const platform::ScreenRect& screen, std::int16_t& x,
                     std::int16_t& y, int width, int height);

// A window wholly outside every screen (saved on a monitor since removed, or a number wrapped
// through 16 bits) moves the least way into the usable area of the nearest screen; a window that
// shows on a screen, however little, stays where it is. So does one not yet sized: its first paint
// places it again.
void BringOntoScreen(std::span<const platform::ScreenArea> screens, std::int16_t& x, std::int16_t& y,
                     int width, int height);

// The usable area of the screen that holds the window's centre: at the window position, in the size
// it was last placed in (not yet sized: the position itself).
platform::ScreenRect WindowScreen(const ClockState& state);

// The clock's own placement of a window of that size at (x, y): into the corner of the screen that holds
// the clock as it stands (AttractToCorner on WindowScreen, the window's centre in the size it was last
// placed in, so that a window that grows keeps its monitor), then onto a screen at all (BringOntoScreen
// over every monitor). A window not yet sized stays where it is: its corner comes with its first paint,
// on the monitor that holds its position.
void PlaceByRules(const ClockState& state, std::int16_t& x, std::int16_t& y, int width, int height);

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
void ApplyWindowSettings(ClockState& state, WindowRequests& window);

// The window placed again by the rules above where they now put it elsewhere; the position follows.
void PlaceAgain(ClockState& state, WindowRequests& window);

// Calls `placeAgain` whenever a screen or its usable area changes (a panel that starts after the
// clock, a monitor unplugged), the docks' struts included where the window manager gives no work area
// (platform::DockStruts), for as long as `owner` lives; and once now.
void FollowScreenChanges(QObject& owner, std::function<void()> placeAgain);

} // namespace kirandel
