// The toolkit's own connection to the X server, for the few X11 specifics Qt does not cover.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

struct xcb_connection_t;

namespace kirandel::platform {

// xcb replies are malloc'ed.
struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// Null when the program does not run on X11 (Wayland without XWayland, the offscreen platform).
xcb_connection_t* X11Connection();

// The root window of the screen that DISPLAY names.
std::uint32_t X11RootWindow(xcb_connection_t* connection);

// 0 when the server does not answer.
std::uint32_t X11Atom(xcb_connection_t* connection, std::string_view name);

} // namespace kirandel::platform
