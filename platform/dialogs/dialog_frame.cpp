// Frame extents through xcb, placing again for a frame told late, the guard against minimised dialogs,
// the keyboard back after a modal.
#include "platform/dialogs/dialog_frame.h"

#include "platform/desktop/popup_window.h"
#include "platform/desktop/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace kirandel::platform {

namespace {

constexpr int kFrameWaitSteps = 100;
constexpr auto kFrameWaitStep = std::chrono::milliseconds(2);

// The frame set on `window` under `extents` (_NET_FRAME_EXTENTS); none while the window manager has set none.
std::optional<FrameExtents> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                             xcb_atom_t extents) {
    if (extents == 0) {
        return std::nullopt;
    }
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                        static_cast<int>(values[3])};
}

// The top-level window's own X window. Not winId(): it marks the window native, and that makes every
// child of its owner native too (each control of an owning dialog its own X window). This makes only the
// window itself.
xcb_window_t NativeId(QWidget& window) {
    window.createWinId();
    return static_cast<xcb_window_t>(window.internalWinId());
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

class X11FrameTeller final : public FrameTeller {
public:
    std::optional<FrameExtents> Told(QWidget& window) override {
        xcb_connection_t* connection = X11Connection();
        if (connection == nullptr || !window.isWindow()) {
            return std::nullopt;
        }
        return ReadFrameExtents(connection, NativeId(window), X11Atom(connection, "_NET_FRAME_EXTENTS"));
    }

    std::optional<FrameExtents> Ask(QWidget& window) override {
        xcb_connection_t* connection = X11Connection();
        if (connection == nullptr || !window.isWindow()) {
            return std::nullopt;
        }
        const xcb_window_t id = NativeId(window);
        const xcb_atom_t extents = X11Atom(connection, "_NET_FRAME_EXTENTS");
        if (std::optional<FrameExtents> told = ReadFrameExtents(connection, id, extents)) {
            return told;
        }
        const xcb_window_t root = X11RootWindow(connection);
        const xcb_atom_t request = X11Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        if (root == 0 || request == 0 || !WindowManagerSupports(connection, root, request)) {
            return std::nullopt;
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
            if (std::optional<FrameExtents> told = ReadFrameExtents(connection, id, extents)) {
                return told;
            }
            std::this_thread::sleep_for(kFrameWaitStep);
        }
        return std::nullopt;
    }
};

FrameTeller* standInTeller = nullptr;
// The last frame a window manager told for a dialog or message box of ours, framed or about to be: the
// best guess for the next one where the window manager answers no question before the map.
std::optional<FrameExtents> rememberedFrame;

FrameTeller& Teller() {
    static X11FrameTeller x11;
    return standInTeller != nullptr ? *standInTeller : x11;
}

// Int division by 2 rounded down, for coordinates that may be negative.
int FloorHalf(int value) {
    return (value < 0 ? value - 1 : value) / 2;
}

// What is kept of one window: the frame it is placed for until it is hidden after showing, and, once
// placed, the watch for the frame the window manager tells.
class FramePlacement final : public QObject, private QAbstractNativeEventFilter {
public:
    explicit FramePlacement(QWidget& window) : QObject(&window), window_(&window) {
        window.installEventFilter(this);
    }
    ~FramePlacement() override { Listen(false); }

    std::optional<FrameExtents> placedFor;

    void Follow(std::function<void(const FrameExtents&, const FrameExtents&)> place) {
        place_ = std::move(place);
        placedAt_ = window_->geometry().topLeft();
        Listen(true);
        Check();
    }

    // Places the window again when the window manager now tells another frame than the one it was placed
    // for, unless it has been moved since.
    void Check() {
        if (!place_) {
            return;
        }
        const std::optional<FrameExtents> told = Teller().Told(*window_);
        if (!told) {
            return;
        }
        rememberedFrame = *told;
        const FrameExtents was = placedFor.value_or(FrameExtents{});
        if (*told == was) {
            return;
        }
        if (window_->geometry().topLeft() != placedAt_) {
            Stop(); // the user's place stays
            return;
        }
        placedFor = *told;
        place_(was, *told);
        placedAt_ = window_->geometry().topLeft();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && !event->spontaneous()) {
            if (event->type() == QEvent::Show) {
                shown_ = true;
                Check(); // an answer that came while the window was set up: placed before the map
            } else if (event->type() == QEvent::Hide && shown_) {
                shown_ = false;
                placedFor.reset();
                Stop();
            }
        }
        return false;
    }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window == windowId_ && property->atom == extents_) {
            // Checked once the toolkit has taken in the events that came before, a move by the user
            // among them.
            QTimer::singleShot(0, this, [this] { Check(); });
        }
        return false;
    }

    void Listen(bool on) {
        if (on == listening_) {
            return;
        }
        if (!on) {
            if (QCoreApplication* app = QCoreApplication::instance()) {
                app->removeNativeEventFilter(this);
            }
            listening_ = false;
            return;
        }
        xcb_connection_t* connection = X11Connection();
        if (standInTeller != nullptr || connection == nullptr) {
            return;
        }
        windowId_ = NativeId(*window_);
        extents_ = X11Atom(connection, "_NET_FRAME_EXTENTS");
        if (windowId_ != 0 && extents_ != 0) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            listening_ = true;
        }
    }

    void Stop() {
        place_ = nullptr;
        Listen(false);
    }

    QWidget* window_;
    std::function<void(const FrameExtents&, const FrameExtents&)> place_;
    QPoint placedAt_;
    bool shown_ = false;
    bool listening_ = false;
    xcb_window_t windowId_ = 0;
    xcb_atom_t extents_ = 0;
};

FramePlacement* FindPlacement(QWidget& window) {
    for (QObject* child : window.children()) {
        if (auto* placement = dynamic_cast<FramePlacement*>(child)) {
            return placement;
        }
    }
    return nullptr;
}

FramePlacement& PlacementOf(QWidget& window) {
    FramePlacement* placement = FindPlacement(window);
    return placement != nullptr ? *placement : *new FramePlacement(window);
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
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, NativeId(window), hints, hints, 32, 5, values);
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
    if (!window.isWindow()) {
        return {};
    }
    if (window.isVisible()) {
        return Teller().Told(window).value_or(FrameExtents{});
    }
    FramePlacement& placement = PlacementOf(window);
    if (!placement.placedFor) {
        placement.placedFor = Teller().Ask(window).value_or(rememberedFrame.value_or(FrameExtents{}));
    }
    return *placement.placedFor;
}

void PlaceAgainWhenFramed(QWidget& window,
                          std::function<void(const FrameExtents& was, const FrameExtents& now)> place) {
    PlacementOf(window).Follow(std::move(place));
}

QRect KeepFrameMiddle(const QRect& client, const FrameExtents& was, const FrameExtents& now) {
    // Twice the middle stays whole; the frame's new start is half of it less its new length.
    const auto start = [](int clientStart, int wasBefore, int wasAfter, int nowBefore, int nowAfter) {
        return FloorHalf(2 * (clientStart - wasBefore) + wasBefore + wasAfter - nowBefore - nowAfter) +
               nowBefore;
    };
    return {QPoint(start(client.left(), was.left, was.right, now.left, now.right),
                   start(client.top(), was.top, was.bottom, now.top, now.bottom)),
            client.size()};
}

void UseFrameTeller(FrameTeller* teller) {
    standInTeller = teller;
    rememberedFrame.reset();
}

void FrameExtentsSet(QWidget& window) {
    if (FramePlacement* placement = FindPlacement(window)) {
        placement->Check();
    }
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
