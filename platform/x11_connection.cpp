// Reaching Qt's xcb connection and the root window.
#include "x11_connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>

namespace kirandel::platform {

namespace {

// For each other program's window, what each part of this program wants of it.
std::map<std::uint32_t, std::map<const void*, std::uint32_t>>& ForeignWindowWishes() {
    // Parts are told apart by address alone; the pointer is never dereferenced.
    static std::map<std::uint32_t, std::map<const void*, std::uint32_t>> wishes;
    return wishes;
}

} // namespace

xcb_connection_t* X11Connection() {
    auto* app = qGuiApp;
    if (app == nullptr) {
        return nullptr;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

std::uint32_t X11RootWindow(xcb_connection_t* connection) {
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    // A nonzero result means success, and only then is there a host string to free. Just the
    // screen number is used: DISPLAY ":0.1" gives 1, so the loop below steps once to the second
    // screen.
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) != 0) {
        std::free(host);
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0 && i < screenNumber; ++i) {
        xcb_screen_next(&it);
    }
    // Fewer screens than the number asks for leaves the iterator empty, and the result is 0.
    return it.rem > 0 ? it.data->root : 0;
}

std::uint32_t X11Atom(xcb_connection_t* connection, std::string_view name) {
    // The 0 has the server create an atom that does not exist yet. Waiting for the reply costs a
    // round trip.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return 0;
    }
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void SelectForeignWindowEvents(xcb_connection_t* connection, std::uint32_t window, const void* part,
                               std::uint32_t mask) {
    auto& wishes = ForeignWindowWishes();
    auto& parts = wishes[window];
    const auto union_of = [&parts] {
        std::uint32_t all = XCB_EVENT_MASK_NO_EVENT;
        for (const auto& [who, wanted] : parts) {
            all |= wanted;
        }
        return all;
    };
    const std::uint32_t before = union_of();
    if (mask == XCB_EVENT_MASK_NO_EVENT) {
        parts.erase(part);
    } else {
        parts[part] = mask;
    }
    // Taken before the erase below, which destroys the map that `parts` refers to.
    const std::uint32_t after = union_of();
    if (parts.empty()) {
        wishes.erase(window);
    }
    // With masks 3 and 2, dropping the 2 still leaves 3, so no request is sent.
    if (after == before) {
        return;
    }
    // Checked and the answer dropped: a window that is gone already is no error worth a word.
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &after);
    xcb_discard_reply(connection, cookie.sequence);
}

void ForgetForeignWindow(std::uint32_t window) {
    // The server may reuse a window's id. A stale wish would then make the union look unchanged,
    // and the new window's events would never be selected.
    ForeignWindowWishes().erase(window);
}

} // namespace kirandel::platform
