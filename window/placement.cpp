// The corner rule, the move rules and ApplyWindowSettings.
#include "window/placement.h"

#include "platform/desktop/dock_struts.h"
#include "window/clock_font.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kirandel {

// Computes where the clock's window belongs and passes the result to it through WindowRequests.
// The shared state is xStart and yStart in the settings and the last window size in the paint
// state. Placement runs in two steps, first the corner rule and then the check against the
// screens. Applied settings, screen changes and proposed moves enter through separate functions,
// and a user's drop goes through the corner rule alone.
void AttractToCorner(const ClockSettings& settings, const platform::ScreenRect& screen, std::int16_t& x,
                     std::int16_t& y, int width, int height) {
    if (!settings.Attract) {
        return;
    }
    // In int, not 16 bits: 2x + w must not wrap for a window far off the screen.
    const int left = x - screen.left;
    const int top = y - screen.top;
    // On a screen 1920 wide from 0, a window 200 wide at x = 859 gives 1918 and goes to 0; at 860
    // it gives 1920 and goes to 1720.
    x = static_cast<std::int16_t>(2 * left + width < screen.width ? screen.left
                                                                  : screen.left + screen.width - width);
    y = static_cast<std::int16_t>(2 * top + height < screen.height ? screen.top
                                                                   : screen.top + screen.height - height);
}

void BringOntoScreen(std::span<const platform::ScreenArea> screens, std::int16_t& x, std::int16_t& y,
                     int width, int height) {
    if (width <= 0 || height <= 0 || screens.empty()) {
        return;
    }
    const platform::ScreenArea* nearest = nullptr;
    std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
    for (const platform::ScreenArea& screen : screens) {
        const platform::ScreenRect& r = screen.whole;
        // How far the window must move across and down to show on this screen.
        const std::int64_t dx = std::max({r.left - (x + width), x - (r.left + r.width), -1}) + 1;
        // Touching an edge counts as outside: on a screen 1080 high from 0, y = 1080 gives 0 + 1 =
        // 1, while y = 1079 gives -1 + 1 = 0, one row still showing.
        const std::int64_t dy = std::max({r.top - (y + height), y - (r.top + r.height), -1}) + 1;
        if (dx == 0 && dy == 0) {
            return; // on this screen
        }
        // Squares order the screens as the distances would; in 64 bits, because a gap of 50000
        // squared no longer fits in 32.
        const std::int64_t distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    const platform::ScreenRect& u = nearest->usable;
    // A window too wide for the area starts at its left edge, which also keeps std::clamp from
    // getting an upper bound below its lower one.
    x = static_cast<std::int16_t>(width >= u.width ? u.left
                                                   : std::clamp<int>(x, u.left, u.left + u.width - width));
    y = static_cast<std::int16_t>(height >= u.height ? u.top
                                                     : std::clamp<int>(y, u.top, u.top + u.height - height));
}

platform::ScreenRect WindowScreen(const ClockState& state) {
    return platform::ScreenAt(state.settings.xStart + state.paint.WindowWidth / 2,
                              state.settings.yStart + state.paint.WindowHeight / 2);
}

void PlaceByRules(const ClockState& state, std::int16_t& x, std::int16_t& y, int width, int height) {
    // The corner of a window of no size is a point beyond the screen's edge, on no monitor.
    if (width <= 0 || height <= 0) {
        return;
    }
    // The screen is looked up before x and y are written, which matters when they are xStart and
    // yStart themselves, as in ApplyWindowSettings.
    AttractToCorner(state.settings, WindowScreen(state), x, y, width, height);
    BringOntoScreen(platform::Screens(), x, y, width, height);
}

void WindowPosChanging(ClockSettings& settings, const platform::ScreenRect& screen, bool ClockHidden,
                       MoveSource source, int width, int height, std::int16_t& x, std::int16_t& y) {
    if (source == MoveSource::UserDrag) {
        if (ClockHidden) {
            return;
        }
        // Stored first and aligned in place, then copied back, so the proposed move and the stored
        // position agree.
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

void ApplyWindowSettings(ClockState& state, WindowRequests& window) {
    ClockSettings& settings = state.settings;
    const PaintState& paint = state.paint;
    ClockFont(state, settings.FontName);
    window.SetTopMost(settings.TopMost);
    PlaceByRules(state, settings.xStart, settings.yStart, paint.WindowWidth, paint.WindowHeight);
    // Into the band's front, as placing a window into a band does.
    window.PlaceWindow(settings.xStart, settings.yStart, paint.WindowWidth, paint.WindowHeight, true);
    window.EraseBackground();
    // Cleared before Invalidate, so the paint requested there already finds it zero.
    state.paint.LastTextLength = 0;
    window.Invalidate();
}

void PlaceAgain(ClockState& state, WindowRequests& window) {
    ClockSettings& settings = state.settings;
    std::int16_t x = settings.xStart;
    std::int16_t y = settings.yStart;
    PlaceByRules(state, x, y, state.paint.WindowWidth, state.paint.WindowHeight);
    // The rules ran on copies, so an unchanged result sends the window no request. With Attract
    // set, a usable height shrinking from 1080 to 1040 moves a window 100 high from y = 980 to
    // 940.
    if (x != settings.xStart || y != settings.yStart) {
        settings.xStart = x;
        settings.yStart = y;
        window.PlaceWindow(x, y, 0, 0, false);
    }
}

namespace {

void FollowScreen(QObject& owner, QScreen* screen, const std::function<void()>& placeAgain) {
    QObject::connect(screen, &QScreen::geometryChanged, &owner, placeAgain);
    QObject::connect(screen, &QScreen::availableGeometryChanged, &owner, placeAgain);
}

} // namespace

void FollowScreenChanges(QObject& owner, std::function<void()> placeAgain) {
    // Where the window manager gives no work area, the docks' struts say what is usable.
    new platform::DockStruts(&owner, placeAgain);
    placeAgain();
    for (QScreen* screen : QGuiApplication::screens()) {
        FollowScreen(owner, screen, placeAgain);
    }
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return;
    }
    // The reference to owner stays valid because owner is also the connection's context: Qt drops
    // the connection when it is destroyed.
    QObject::connect(app, &QGuiApplication::screenAdded, &owner, [&owner, placeAgain](QScreen* screen) {
        FollowScreen(owner, screen, placeAgain);
        placeAgain();
    });
    // Queued: the screen is still listed while the signal runs.
    QObject::connect(app, &QGuiApplication::screenRemoved, &owner, placeAgain, Qt::QueuedConnection);
}

} // namespace kirandel
