// A panel along the bottom of the screen, as a desktop's task bar is: a dock window that reserves
// its height with a strut, so the window manager leaves it out of the work area.
// Usage: dock_window <height> [<x> <width>] (along the whole bottom, or that stretch of it); prints the
// window id once it is mapped. Each line of its input is a new height, taken at once, as a panel that
// grows does.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    const int height = argc > 1 ? std::atoi(argv[1]) : 0;
    if (height <= 0 || height > 1000 || (argc != 2 && argc != 4)) {
        std::fprintf(stderr, "usage: dock_window <height> [<x> <width>]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "dock_window: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int left = argc == 4 ? std::atoi(argv[2]) : 0;
    const int width = argc == 4 ? std::atoi(argv[3]) : screen->width_in_pixels;
    if (left < 0 || width <= 0 || left + width > screen->width_in_pixels) {
        std::fprintf(stderr, "dock_window: not on the screen\n");
        return 2;
    }
    const int top = screen->height_in_pixels - height;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {0x405060};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(left),
                      static_cast<std::int16_t>(top), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);

    const std::string wmClass{"dock\0KirandelTestDock\0", 22};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    const xcb_atom_t dock = Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    const xcb_atom_t strutPartial = Atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strutWhole = Atom(connection, "_NET_WM_STRUT");
    const auto reserve = [&](int reserved) {
        // left, right, top, bottom; then the start and end of each along its edge.
        const auto bottom = static_cast<std::uint32_t>(reserved);
        const auto first = static_cast<std::uint32_t>(left);
        const auto last = static_cast<std::uint32_t>(left + width - 1);
        const std::uint32_t strut[12] = {0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, first, last};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, strutPartial, XCB_ATOM_CARDINAL, 32,
                            12, strut);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, strutWhole, XCB_ATOM_CARDINAL, 32, 4,
                            strut);
    };
    reserve(height);
    // Where it asked to be: a window manager places a window without a user position by its own rules.
    std::uint32_t sizeHints[18] = {};
    sizeHints[0] = 1 | 2 | 4 | 8; // USPosition, USSize, PPosition, PSize
    sizeHints[1] = static_cast<std::uint32_t>(left);
    sizeHints[2] = static_cast<std::uint32_t>(top);
    sizeHints[3] = static_cast<std::uint32_t>(width);
    sizeHints[4] = static_cast<std::uint32_t>(height);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    // On every desktop, as panels are.
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::printf("%u\n", window);
    std::fflush(stdout);
    // Lives until it is killed or the server goes away.
    pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    std::string line;
    while (xcb_connection_has_error(connection) == 0) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            std::free(event);
        }
        if (poll(fds, fds[1].fd >= 0 ? 2 : 1, -1) < 0) {
            continue;
        }
        if ((fds[1].revents & (POLLIN | POLLHUP)) == 0) {
            continue;
        }
        char c = 0;
        if (read(STDIN_FILENO, &c, 1) != 1) {
            fds[1].fd = -1; // no more input: as it is
            continue;
        }
        if (c != '\n') {
            line += c;
            continue;
        }
        const int grown = std::atoi(line.c_str());
        line.clear();
        if (grown <= 0 || grown > screen->height_in_pixels) {
            continue;
        }
        const std::uint32_t place[] = {static_cast<std::uint32_t>(screen->height_in_pixels - grown),
                                       static_cast<std::uint32_t>(grown)};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_HEIGHT, place);
        reserve(grown);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return 0;
}
