// The X11 choice from the environment, before Qt starts.
#include "display_choice.h"

#include <cstdlib>

namespace kirandel::platform {

namespace {

// A variable that is there but empty counts as not set, so an empty DISPLAY is no display here.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

void RequestX11OnWayland() {
    if (IsSet("QT_QPA_PLATFORM")) {
        return;
    }
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland =
        IsSet("WAYLAND_DISPLAY") || (session != nullptr && std::string(session) == "wayland");
    // Both must hold: without DISPLAY, xcb would have no X server to connect to, so the toolkit's
    // own choice stands.
    if (wayland && IsSet("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
}

void SkipSharedMemoryImages() {
    // Not IsSet: a value already there stays, even an empty one.
    if (std::getenv("QT_XCB_NO_MITSHM") == nullptr) {
        setenv("QT_XCB_NO_MITSHM", "1", 1);
    }
}

std::optional<std::string> MissingDisplayProblem() {
    // A platform named explicitly may need no DISPLAY, so it is not held to be a problem.
    if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY")) {
        return std::nullopt;
    }
    if (IsSet("WAYLAND_DISPLAY")) {
        return "this Wayland desktop offers no X11 display (DISPLAY is not set); the clock needs "
               "XWayland to place its window";
    }
    return "no display: DISPLAY is not set, so there is no X server to show the clock on";
}

} // namespace kirandel::platform
