// The positions a window asked for, the answers of the window system, and the drag that follows
// the pointer.
#include "platform/desktop/window_moves.h"

#include "platform/desktop/popup_window.h"
#include "platform/desktop/x11_connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>

namespace kirandel::platform {

void MoveTracker::ExpectMove(QPoint position) {
    asked_[next_] = position;
    next_ = (next_ + 1) % kRemembered;
    askedCount_ = std::min(askedCount_ + 1, kRemembered);
}

void MoveTracker::AwaitAnswer(std::int64_t nowMs) {
    ++awaited_;
    lastRequestMs_ = nowMs;
}

void MoveTracker::BeginDrag(QPoint pointer, QPoint position) {
    dragging_ = true;
    grabOffset_ = pointer - position;
}

QPoint MoveTracker::DragTo(QPoint pointer) {
    const QPoint position = pointer - grabOffset_;
    ExpectMove(position);
    return position;
}

MoveKind MoveTracker::Classify(QPoint position) const {
    if (dragging_) {
        return MoveKind::Drag;
    }
    const auto end = asked_.begin() + static_cast<std::ptrdiff_t>(askedCount_);
    return std::find(asked_.begin(), end, position) != end ? MoveKind::Own : MoveKind::Foreign;
}

MoveKind MoveTracker::Report(QPoint position, std::int64_t nowMs, int reports) {
    if (nowMs - lastRequestMs_ > kAnswerMs) {
        awaited_ = 0;
    }
    const bool answer = awaited_ > 0;
    awaited_ = std::max(0, awaited_ - reports);
    // At the place asked for last, the window is where it meant to be: whatever answers are still
    // out (two requests answered by one report) would only say it went there.
    if (askedCount_ > 0 && position == asked_[(next_ + kRemembered - 1) % kRemembered]) {
        awaited_ = 0;
    }
    const MoveKind kind = Classify(position);
    return kind == MoveKind::Foreign && answer ? MoveKind::Adjusted : kind;
}

bool MoveTracker::MayUndo(QPoint position, std::int64_t nowMs) {
    if (position != undonePosition_ || nowMs - undoWindowStartMs_ > 1000) {
        undonePosition_ = position;
        undoWindowStartMs_ = nowMs;
        undos_ = 0;
    }
    return ++undos_ <= kMaxUndos;
}

WindowReports::WindowReports(QWidget& window, std::function<void(QPoint, int)> reported)
    : window_(window), reported_(std::move(reported)) {
    auto* app = QCoreApplication::instance();
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || app == nullptr) {
        return;
    }
    connection_ = connection;
    root_ = X11RootWindow(connection);
    app->installNativeEventFilter(this);
}

WindowReports::~WindowReports() {
    if (auto* app = QCoreApplication::instance(); connection_ != nullptr && app != nullptr) {
        app->removeNativeEventFilter(this);
    }
}

bool WindowReports::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    std::uint32_t window = 0;
    bool answer = false;
    switch (event->response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY:
        window = static_cast<const xcb_configure_notify_event_t*>(message)->window;
        answer = true;
        break;
    // Being framed or mapped moves a window on the screen without a ConfigureNotify of its own.
    case XCB_REPARENT_NOTIFY:
        window = static_cast<const xcb_reparent_notify_event_t*>(message)->window;
        break;
    case XCB_MAP_NOTIFY:
        window = static_cast<const xcb_map_notify_event_t*>(message)->window;
        break;
    default:
        return false;
    }
    if (window != NativeWindowOf(window_)) {
        return false;
    }
    // Reports that come together are told together, once the toolkit has taken them in.
    if (!queued_) {
        queued_ = true;
        QMetaObject::invokeMethod(
            &window_, [this] { Tell(); }, Qt::QueuedConnection);
    }
    if (answer) {
        ++answers_;
    }
    return false;
}

void WindowReports::Tell() {
    const int answers = answers_;
    answers_ = 0;
    queued_ = false;
    const std::uint32_t window = NativeWindowOf(window_);
    if (window == 0 || root_ == 0) {
        return;
    }
    // The server's own answer: a real ConfigureNotify of a framed window is relative to the frame,
    // and the toolkit's idea of the place follows its own requests.
    const XcbReply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (reply == nullptr) {
        return;
    }
    const QPoint native(reply->dst_x, reply->dst_y);
    // Logical pixels: the toolkit keeps each screen's origin and scales what lies beyond it.
    QPoint position = native;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect device(logical.topLeft(), logical.size() * ratio);
        if (device.contains(native)) {
            position = logical.topLeft() + (QPointF(native - logical.topLeft()) / ratio).toPoint();
            break;
        }
    }
    reported_(position, answers);
}

} // namespace kirandel::platform
