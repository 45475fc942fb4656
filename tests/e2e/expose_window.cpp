// Tells a window that all of it was exposed, as the X server does when a window that covered it goes
// away: the program must draw the whole of it again from what it holds.
// Usage: expose_window <window id>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return 1;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) {
        return 1;
    }
    char event[32] = {};
    auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
    expose->response_type = XCB_EXPOSE;
    expose->window = window;
    expose->width = geometry->width;
    expose->height = geometry->height;
    std::free(geometry);
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_EXPOSURE, event);
    xcb_flush(connection);
    xcb_disconnect(connection);
    return 0;
}
