// Screens through QGuiApplication. On X11 the toolkit takes the usable area from the window
// manager's _NET_WORKAREA, cut to each monitor, and follows its changes.
#include "screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace kirandel::platform {
namespace {

ScreenRect RectOf(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

ScreenArea AreaOf(const QScreen& screen) {
    const QRect whole = screen.geometry();
    QRect usable = screen.availableGeometry() & whole;
    // A work area that misses this monitor altogether says nothing about it.
    if (usable.isEmpty()) {
        usable = whole;
    }
    return {RectOf(whole), RectOf(usable)};
}

} // namespace

ScreenRect ScreenAt(int x, int y) {
    QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return {};
    }
    return AreaOf(*screen).usable;
}

std::vector<ScreenArea> Screens() {
    std::vector<ScreenArea> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        areas.push_back(AreaOf(*primary));
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            areas.push_back(AreaOf(*screen));
        }
    }
    return areas;
}

} // namespace kirandel::platform
