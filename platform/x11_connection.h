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

// The events `part` (any address that names a part of this program) wants of another program's window.
// Event masks are per client and window, and every part shares the toolkit's connection: the window gets
// what all parts want, so that one part's change leaves the others' events alone. A mask of 0 drops the
// part's wish. A window that is gone already is no error.
void SelectForeignWindowEvents(xcb_connection_t* connection, std::uint32_t window, const void* part,
                               std::uint32_t mask);

// The window is gone: every part's wishes for it are forgotten, with nothing sent.
void ForgetForeignWindow(std::uint32_t window);

} // namespace kirandel::platform
