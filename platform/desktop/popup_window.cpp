// Window flags through Qt; WM_CLASS and _NET_WM_STATE through xcb.
#include "platform/desktop/popup_window.h"

#include "platform/desktop/x11_connection.h"

#include <QApplication>
#include <QVariant>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kirandel::platform {

namespace {

// The toolkit's window never carries Qt::WindowStaysOnTopHint: the toolkit re-creates its X window
// when that hint changes, and everything that holds the old one would lose it. The band is this
// code's own _NET_WM_STATE_ABOVE instead; the widget's flags still tell it.
constexpr Qt::WindowFlags kPopupFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;

constexpr char kWmClassProperty[] = "_kirandel_wm_class";

Qt::WindowFlags FlagsFor(bool topMost) {
    return topMost ? kPopupFlags | Qt::WindowStaysOnTopHint : kPopupFlags;
}

bool IsTopMost(const QWidget& widget) {
    return widget.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

struct StateAtoms {
    std::uint32_t state = 0;
    std::uint32_t above = 0;
    std::uint32_t skipTaskbar = 0;
    std::uint32_t skipPager = 0;
};

const StateAtoms& Atoms(xcb_connection_t* connection) {
    static const StateAtoms atoms{
        X11Atom(connection, "_NET_WM_STATE"), X11Atom(connection, "_NET_WM_STATE_ABOVE"),
        X11Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"), X11Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    return atoms;
}

// A window manager that keeps _NET_WM_STATE of mapped windows, and is asked to change it.
bool WindowManagerRunning(xcb_connection_t* connection) {
    const std::uint32_t root = X11RootWindow(connection);
    const std::uint32_t check = X11Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (root == 0 || check == 0) {
        return false;
    }
    const auto cookie = xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    return reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) >= 4;
}

void SetWmClass(xcb_connection_t* connection, std::uint32_t window, const QByteArray& value) {
    if (value.isEmpty()) {
        return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(value.size()), value.constData());
}

// The flags ask for no shadow, which only some platforms' toolkits carry out; a compositing window
// manager such as mutter draws none around a window that says it draws its own frame
// (_GTK_FRAME_EXTENTS, here an empty one, which changes nothing else).
void SetNoShadow(xcb_connection_t* connection, std::uint32_t window) {
    const std::uint32_t atom = X11Atom(connection, "_GTK_FRAME_EXTENTS");
    if (atom == 0) {
        return;
    }
    const std::array<std::uint32_t, 4> none{};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(none.size()), none.data());
}

// The property itself: for a window not mapped yet (the window manager reads it at the map, and drops
// it when a window is withdrawn), and for any window when no window manager keeps it.
void WriteStates(xcb_connection_t* connection, std::uint32_t window, bool topMost) {
    const StateAtoms& a = Atoms(connection);
    const auto cookie = xcb_get_property(connection, 0, window, a.state, XCB_ATOM_ATOM, 0, 64);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    std::vector<std::uint32_t> atoms;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    std::erase(atoms, a.above);
    std::vector<std::uint32_t> wanted{a.skipTaskbar, a.skipPager};
    if (topMost) {
        wanted.push_back(a.above);
    }
    for (const std::uint32_t atom : wanted) {
        if (atom != 0 && std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) {
            atoms.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, a.state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

// A mapped window's states belong to the window manager: it is asked (EWMH _NET_WM_STATE message).
void AskForState(xcb_connection_t* connection, std::uint32_t window, bool add, std::uint32_t first,
                 std::uint32_t second) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atoms(connection).state;
    event.data.data32[0] = add ? 1 : 0;
    event.data.data32[1] = first;
    event.data.data32[2] = second;
    event.data.data32[3] = 1; // source: an application
    xcb_send_event(connection, 0, X11RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void SetMappedStates(xcb_connection_t* connection, std::uint32_t window, bool topMost, bool skipStates) {
    if (!WindowManagerRunning(connection)) {
        WriteStates(connection, window, topMost);
        return;
    }
    const StateAtoms& a = Atoms(connection);
    if (skipStates) {
        AskForState(connection, window, true, a.skipTaskbar, a.skipPager);
    }
    AskForState(connection, window, topMost, a.above, 0);
}

} // namespace

std::uint32_t NativeWindowOf(const QWidget& widget) {
    const QWindow* window = widget.windowHandle();
    return window != nullptr && window->handle() != nullptr ? static_cast<std::uint32_t>(window->winId()) : 0;
}

void SetUpPopupWindow(QWidget& widget, bool topMost, const std::string& instance,
                      const std::string& className) {
    widget.setWindowFlags(kPopupFlags);
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    widget.setAttribute(Qt::WA_X11DoNotAcceptFocus);
    widget.setFocusPolicy(Qt::NoFocus);
    widget.winId(); // the native window now, so that its properties can be set before it maps
    widget.overrideWindowFlags(FlagsFor(topMost));
    QByteArray wmClass(instance.data(), static_cast<qsizetype>(instance.size()));
    wmClass += '\0';
    wmClass += QByteArray(className.data(), static_cast<qsizetype>(className.size()));
    wmClass += '\0';
    widget.setProperty(kWmClassProperty, wmClass);
    if (xcb_connection_t* connection = X11Connection(); connection != nullptr) {
        SetWmClass(connection, NativeWindowOf(widget), wmClass);
        SetNoShadow(connection, NativeWindowOf(widget));
        xcb_flush(connection);
    }
}

void SetTopMost(QWidget& widget, bool topMost) {
    if (IsTopMost(widget) == topMost) {
        return;
    }
    widget.overrideWindowFlags(FlagsFor(topMost));
    xcb_connection_t* connection = X11Connection();
    const std::uint32_t window = NativeWindowOf(widget);
    // A hidden window gets its states before it maps again.
    if (connection == nullptr || window == 0 || !widget.isVisible()) {
        return;
    }
    SetMappedStates(connection, window, topMost, false);
    xcb_flush(connection);
}

bool AnyWindowTopMost() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return window->isVisible() && IsTopMost(*window); });
}

void ShowWithoutActivating(QWidget& widget) {
    if (widget.isVisible()) {
        return;
    }
    xcb_connection_t* connection = X11Connection();
    const std::uint32_t before = NativeWindowOf(widget);
    const QByteArray wmClass = widget.property(kWmClassProperty).toByteArray();
    if (connection != nullptr && before != 0) {
        SetWmClass(connection, before, wmClass);
        WriteStates(connection, before, IsTopMost(widget));
    }
    widget.show();
    const std::uint32_t after = NativeWindowOf(widget);
    if (connection != nullptr && after != 0 && after != before) {
        // The toolkit made a new window for the show, mapped already: it gets what the old one had.
        SetWmClass(connection, after, wmClass);
        SetNoShadow(connection, after);
        SetMappedStates(connection, after, IsTopMost(widget), true);
    }
    if (connection != nullptr) {
        xcb_flush(connection);
    }
}

} // namespace kirandel::platform
