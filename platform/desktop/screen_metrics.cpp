// Screens through QGuiApplication. On X11 the toolkit takes the usable area from the window
// manager's _NET_WORKAREA, cut to each monitor, and follows its changes, on one monitor (on more it
// takes none); where there is none, or more than one monitor, a DockStruts gives what the docks leave.
#include "platform/desktop/screen_metrics.h"

#include "platform/desktop/dock_struts.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kirandel::platform {
namespace {

// X coordinates and sizes are 16-bit.
constexpr std::uint32_t kMaxCoordinate = 0xFFFF;

ScreenRect RectOf(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

// A monitor in the X screen's pixels: the toolkit keeps each screen's origin and scales what lies
// beyond it.
ScreenRect DeviceRect(const QScreen& screen) {
    const QRect whole = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    return {whole.left(), whole.top(), static_cast<int>(std::lround(whole.width() * ratio)),
            static_cast<int>(std::lround(whole.height() * ratio))};
}

// A part of that monitor in the X screen's pixels, in the toolkit's logical ones, rounded inwards.
QRect LogicalRect(const QScreen& screen, const ScreenRect& part) {
    const ScreenRect device = DeviceRect(screen);
    const qreal ratio = screen.devicePixelRatio();
    const auto start = [ratio](int origin, int at) {
        return origin + static_cast<int>(std::ceil((at - origin) / ratio));
    };
    const auto end = [ratio](int origin, int at) {
        return origin + static_cast<int>(std::floor((at - origin) / ratio));
    };
    return QRect(
        QPoint(start(device.left, part.left), start(device.top, part.top)),
        QPoint(end(device.left, part.left + part.width) - 1, end(device.top, part.top + part.height) - 1));
}

// Where the docks' struts are read: with no work area they say what is usable; on several monitors,
// where some dock declares any, they say it per monitor, and otherwise the work area does, cut to it.
QRect DocksUsable(const QScreen& screen, const DockStruts& docks) {
    const ScreenRect device = DeviceRect(screen);
    if (docks.WorkArea() && docks.Struts().empty()) {
        const ScreenRect& area = *docks.WorkArea();
        const QRect cut = QRect(device.left, device.top, device.width, device.height) &
                          QRect(area.left, area.top, area.width, area.height);
        return cut.isEmpty() ? QRect() : LogicalRect(screen, RectOf(cut));
    }
    return LogicalRect(screen,
                       UsableWithStruts(device, docks.Struts(), docks.RootWidth(), docks.RootHeight()));
}

ScreenArea AreaOf(const QScreen& screen) {
    const QRect whole = screen.geometry();
    QRect usable = screen.availableGeometry() & whole;
    if (const DockStruts* docks = DockStruts::Current(); docks != nullptr && docks->Active()) {
        usable = DocksUsable(screen, *docks) & whole;
    }
    // A work area that misses this monitor altogether says nothing about it.
    if (usable.isEmpty()) {
        usable = whole;
    }
    return {RectOf(whole), RectOf(usable)};
}

int Coordinate(std::uint32_t value) {
    return static_cast<int>(std::min(value, kMaxCoordinate));
}

} // namespace

std::optional<Strut> StrutFromValues(std::span<const std::uint32_t> values) {
    if (values.size() != 12 && values.size() != 4) {
        return std::nullopt;
    }
    Strut strut;
    strut.left = Coordinate(values[0]);
    strut.right = Coordinate(values[1]);
    strut.top = Coordinate(values[2]);
    strut.bottom = Coordinate(values[3]);
    if (values.size() == 4) {
        // Along the whole edge, however long it is.
        constexpr int kWhole = std::numeric_limits<int>::max();
        strut.leftEndY = strut.rightEndY = strut.topEndX = strut.bottomEndX = kWhole;
        return strut;
    }
    strut.leftStartY = Coordinate(values[4]);
    strut.leftEndY = Coordinate(values[5]);
    strut.rightStartY = Coordinate(values[6]);
    strut.rightEndY = Coordinate(values[7]);
    strut.topStartX = Coordinate(values[8]);
    strut.topEndX = Coordinate(values[9]);
    strut.bottomStartX = Coordinate(values[10]);
    strut.bottomEndX = Coordinate(values[11]);
    return strut;
}

ScreenRect UsableWithStruts(const ScreenRect& monitor, std::span<const Strut> struts, int rootWidth,
                            int rootHeight) {
    // Edges as coordinates; right and bottom just past the monitor.
    const int monitorRight = monitor.left + monitor.width;
    const int monitorBottom = monitor.top + monitor.height;
    int left = monitor.left;
    int top = monitor.top;
    int right = monitorRight;
    int bottom = monitorBottom;
    // Whether a stretch [start, end] along an edge meets the monitor's [from, to).
    const auto meets = [](int start, int end, int from, int to) { return start < to && end >= from; };
    for (const Strut& s : struts) {
        if (s.left > monitor.left && s.left < monitorRight &&
            meets(s.leftStartY, s.leftEndY, monitor.top, monitorBottom)) {
            left = std::max(left, s.left);
        }
        if (const int edge = rootWidth - s.right;
            s.right > 0 && edge < monitorRight && edge > monitor.left &&
            meets(s.rightStartY, s.rightEndY, monitor.top, monitorBottom)) {
            right = std::min(right, edge);
        }
        if (s.top > monitor.top && s.top < monitorBottom &&
            meets(s.topStartX, s.topEndX, monitor.left, monitorRight)) {
            top = std::max(top, s.top);
        }
        if (const int edge = rootHeight - s.bottom;
            s.bottom > 0 && edge < monitorBottom && edge > monitor.top &&
            meets(s.bottomStartX, s.bottomEndX, monitor.left, monitorRight)) {
            bottom = std::min(bottom, edge);
        }
    }
    if (left >= right || top >= bottom) {
        return monitor;
    }
    return {left, top, right - left, bottom - top};
}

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
