// Screens through QGuiApplication.
#include "screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace kirandel::platform {

ScreenRect ScreenAt(int x, int y) {
    QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return {};
    }
    const QRect r = screen->geometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

} // namespace kirandel::platform
