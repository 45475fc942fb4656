// Frame extents through xcb, the guard against minimised dialogs, the keyboard back after a modal.
#include "platform/dialogs/dialog_frame.h"

#include "platform/desktop/popup_window.h"
#include "platform/desktop/x11_connection.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace kirandel::platform {

namespace {

constexpr int kFrameWaitSteps = 100;
constexpr auto kFrameWaitStep = std::chrono::milliseconds(2);

bool ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom, FrameExtents& out) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return false;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    out = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
           static_cast<int>(values[3])};
    return true;
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom) {
    const xcb_atom_t supported = X11Atom(connection, "_NET_SUPPORTED");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == atom) {
            return true;
        }
    }
    return false;
}

// The Motif hints of a window that is moved and closed, nothing else: xfwm4, KWin, Mutter and most
// others read their buttons and functions from them. The toolkit asks for resizing with every title.
void AskForCloseOnly(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || window.minimumSize() != window.maximumSize()) {
        return;
    }
    const xcb_atom_t hints = X11Atom(connection, "_MOTIF_WM_HINTS");
    if (hints == 0) {
        return;
    }
    constexpr std::uint32_t kFunctionsAndDecorations = 0x1 | 0x2;
    constexpr std::uint32_t kMove = 0x04;
    constexpr std::uint32_t kClose = 0x20;
    constexpr std::uint32_t kBorder = 0x02;
    constexpr std::uint32_t kTitle = 0x08;
    constexpr std::uint32_t kMenu = 0x10;
    const std::uint32_t values[5] = {kFunctionsAndDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0,
                                     0};
    window.createWinId();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.internalWinId()),
                        hints, hints, 32, 5, values);
}

class MinimizeGuard : public QObject {
public:
    explicit MinimizeGuard(QWidget& window) : QObject(&window), window_(&window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            AskForCloseOnly(*window_); // before the map, where the window manager reads it
        }
        if (watched == window_ && event->type() == QEvent::WindowStateChange && window_->isMinimized()) {
            // After the state change has been handled everywhere.
            QTimer::singleShot(0, window_, [window = QPointer<QWidget>(window_)] {
                if (window && window->isMinimized() && window->isVisible()) {
                    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                    window->show();
                    window->raise();
                    window->activateWindow();
                }
            });
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

FrameExtents WindowFrameExtents(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || !window.isWindow()) {
        return {};
    }
    // Not winId(): it marks the window native, and that makes every child of its owner native too
    // (each control of an owning dialog its own X window). This makes only the window itself.
    window.createWinId();
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    const xcb_atom_t extents = X11Atom(connection, "_NET_FRAME_EXTENTS");
    FrameExtents frame;
    if (extents == 0 || ReadFrameExtents(connection, id, extents, frame) || window.isVisible()) {
        return frame;
    }
    const xcb_window_t root = X11RootWindow(connection);
    const xcb_atom_t request = X11Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == 0 || request == 0 || !WindowManagerSupports(connection, root, request)) {
        return {};
    }
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers by setting the property; a short, bounded wait at a dialog's start.
    for (int step = 0; step < kFrameWaitSteps; ++step) {
        if (ReadFrameExtents(connection, id, extents, frame)) {
            return frame;
        }
        std::this_thread::sleep_for(kFrameWaitStep);
    }
    return {};
}

void RefuseMinimize(QWidget& window) {
    new MinimizeGuard(window);
}

QWidget* FocusReturnsTo(QWidget* owner) {
    QWidget* window = owner != nullptr ? owner->window() : QApplication::activeWindow();
    if (window == nullptr || window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        return nullptr;
    }
    return window;
}

void ReturnFocus(QWidget& ending, QWidget* to) {
    if (to == nullptr || !to->isVisible()) {
        return;
    }
    to->update();
    if (!ending.isActiveWindow()) {
        return; // the user went to another window meanwhile: the keyboard stays there
    }
    xcb_connection_t* connection = X11Connection();
    const std::uint32_t window = NativeWindowOf(*to);
    if (connection == nullptr || window == 0) {
        return;
    }
    // As the client with the focus, handed on to another window of its own.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace kirandel::platform
