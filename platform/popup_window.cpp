// Window flags through Qt; WM_CLASS and the taskbar and pager states through xcb.
#include "popup_window.h"

#include "x11_connection.h"

#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kirandel::platform {

namespace {

// Turns a widget into a frameless popup that takes no focus and stays out of the taskbar and
// pager. SetUpPopupWindow comes first: it sets the flags, creates the native window and writes its
// class. ShowWithoutActivating adds the skip states before it shows a hidden widget, and
// SetTopMost can switch the stay-on-top hint at any time after the setup. The xcb steps do nothing
// without an X11 connection.
constexpr Qt::WindowFlags kPopupFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;

Qt::WindowFlags FlagsFor(bool topMost) {
    return topMost ? kPopupFlags | Qt::WindowStaysOnTopHint : kPopupFlags;
}

void SetWmClass(QWidget& widget, const std::string& instance, const std::string& className) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    // WM_CLASS holds two strings, instance then class, each ended by a zero byte: "clock" and
    // "Clock" make 12 bytes. The size is passed explicitly because of the zero in the middle.
    std::string value = instance;
    value += '\0';
    value += className;
    value += '\0';
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget.winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value.size()),
                        value.data());
}

// The window manager drops _NET_WM_STATE when a window is withdrawn, so these go on before every map.
void AddSkipStates(QWidget& widget) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(widget.winId());
    const std::uint32_t state = X11Atom(connection, "_NET_WM_STATE");
    const std::array<std::uint32_t, 2> wanted{X11Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              X11Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // The states already set are read first, since the write below replaces the whole property.
    // The limit of 64 counts 32-bit units, so up to 64 atoms come back.
    const auto cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    std::vector<std::uint32_t> atoms;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes, four to an atom: 12 bytes are 3 atoms.
        atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (const std::uint32_t atom : wanted) {
        // Zero means no atom and is left out, and a state already listed is not added twice.
        if (atom != 0 && std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) {
            atoms.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

} // namespace

void SetUpPopupWindow(QWidget& widget, bool topMost, const std::string& instance,
                      const std::string& className) {
    // Set before winId, so that the native window is created with these flags.
    widget.setWindowFlags(FlagsFor(topMost));
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    widget.setAttribute(Qt::WA_X11DoNotAcceptFocus);
    widget.setFocusPolicy(Qt::NoFocus);
    widget.winId(); // the native window now, so that its properties can be set before it maps
    SetWmClass(widget, instance, className);
}

void SetTopMost(QWidget& widget, bool topMost) {
    const Qt::WindowFlags flags = FlagsFor(topMost);
    if (widget.windowFlags() == flags) {
        return;
    }
    // QWidget::setWindowFlags would hide the window; the QWindow changes its hints in place.
    widget.overrideWindowFlags(flags);
    // The override changes only the widget's own record, so an existing native window has to be
    // told separately.
    if (QWindow* window = widget.windowHandle(); window != nullptr) {
        window->setFlags(flags);
    }
}

void ShowWithoutActivating(QWidget& widget) {
    // Once a window is mapped its state property belongs to the window manager, so a visible one
    // is left alone.
    if (widget.isVisible()) {
        return;
    }
    AddSkipStates(widget);
    widget.show();
}

} // namespace kirandel::platform
