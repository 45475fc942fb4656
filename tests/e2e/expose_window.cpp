// Covers a window whole with another and takes it away, as a window that is closed over it: the X
// server itself then sends it the Expose, and what the program does not draw again keeps the cover's
// pure magenta (Xvfb has no compositor).
// Usage: expose_window <window id> [<milliseconds the cover stays>]; exits 0 once the cover, seen on
// the screen over the whole window, is gone again.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

template <typename T>
struct Reply {
    T* reply;
    explicit Reply(T* r) : reply(r) {}
    ~Reply() { std::free(reply); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Waits up to `ms` for an Expose of `window` whose count says no more follow.
bool AwaitExpose(xcb_connection_t* connection, xcb_window_t window, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool done = (event->response_type & 0x7F) == XCB_EXPOSE &&
                              reinterpret_cast<xcb_expose_event_t*>(event)->window == window &&
                              reinterpret_cast<xcb_expose_event_t*>(event)->count == 0;
            std::free(event);
            if (done) {
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection) != 0) {
            return false;
        }
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

// Whether every pixel of that area of the screen is `pixel`: the cover is drawn over all of it.
bool ScreenShows(xcb_connection_t* connection, xcb_window_t root, std::int16_t x, std::int16_t y,
                 std::uint16_t width, std::uint16_t height, std::uint32_t pixel) {
    const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, width, height, ~0U),
        nullptr));
    if (!image || image->depth != 24) {
        return false;
    }
    // 24-bit pixels travel as 32-bit words (Xvfb's only format for that depth).
    const int length = xcb_get_image_data_length(image.reply);
    if (length != width * height * 4) {
        return false;
    }
    const std::uint8_t* data = xcb_get_image_data(image.reply);
    for (int i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, data + i, 4);
        if ((word & 0xFFFFFF) != (pixel & 0xFFFFFF)) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: expose_window <window id> [<milliseconds>]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "expose_window: no X display\n");
        return 1;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int hold = argc == 3 ? std::atoi(argv[2]) : 0;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
    const Reply<xcb_alloc_color_reply_t> magenta(xcb_alloc_color_reply(
        connection, xcb_alloc_color(connection, screen->default_colormap, 0xFFFF, 0, 0xFFFF), nullptr));
    if (!geometry || !at || !magenta) {
        std::fprintf(stderr, "expose_window: no window %s\n", argv[1]);
        return 1;
    }

    // Override-redirect: no window manager moves it, frames it or takes the focus for it.
    const xcb_window_t cover = xcb_generate_id(connection);
    const std::uint32_t values[] = {magenta->pixel, 1, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root, at->dst_x, at->dst_y,
                      geometry->width, geometry->height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(connection, cover);
    xcb_flush(connection);
    // The server fills the background before it sends the Expose.
    if (!AwaitExpose(connection, cover, 5000)) {
        std::fprintf(stderr, "expose_window: the cover was never shown\n");
        return 1;
    }
    if (!ScreenShows(connection, screen->root, at->dst_x, at->dst_y, geometry->width, geometry->height,
                     magenta->pixel)) {
        std::fprintf(stderr, "expose_window: the cover does not lie over the whole window\n");
        return 1;
    }
    if (hold > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(hold));
    }
    xcb_destroy_window(connection, cover);
    // A round trip: the server has taken the cover away and sent the window its Expose.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return 0;
}
