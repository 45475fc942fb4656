// The X11 choice from the environment, before Qt starts.
#include "platform/desktop/display_choice.h"

#include <QAccessible>

#include <xcb/xcb.h>

#include <filesystem>
#include <system_error>

#include <cstdlib>
#include <string>

namespace kirandel::platform {

namespace {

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
    if (wayland && IsSet("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
}

void SkipSharedMemoryImages() {
    if (std::getenv("QT_XCB_NO_MITSHM") == nullptr) {
        setenv("QT_XCB_NO_MITSHM", "1", 1);
    }
}

bool SessionBusAnnounced() {
    if (IsSet("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && *runtime != '\0' &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

UnannouncedSessionBusRefused::UnannouncedSessionBusRefused() {
    if (SessionBusAnnounced()) {
        return;
    }
    // A transport libdbus does not know: an error at once, no bus launched.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    refused_ = true;
}

void UnannouncedSessionBusRefused::End() {
    if (!refused_) {
        return;
    }
    // The bridge is made on first use and asks for the session bus then; the toolkit keeps the
    // failed connection, so later uses launch nothing either.
    (void)QAccessible::isActive();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    refused_ = false;
}

std::optional<std::string> MissingDisplayProblem(std::string_view program) {

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0' && std::string(platform) != "xcb") {
        return std::nullopt;
    }
    if (IsSet("DISPLAY")) {
        // Qt would abort with a core dump; say it plainly instead.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool failed = xcb_connection_has_error(connection) != 0;
        xcb_disconnect(connection);
        if (failed) {
            return std::string("cannot open the X display ") + std::getenv("DISPLAY") +
                   " (is the X server running, and may this user use it?)";
        }
        return std::nullopt;
    }
    if (platform != nullptr && *platform != '\0') {
        return "QT_QPA_PLATFORM is xcb, but DISPLAY is not set";
    }
    if (IsSet("WAYLAND_DISPLAY")) {
        return "this Wayland desktop offers no X11 display (DISPLAY is not set); " + std::string(program) +
               " needs XWayland";
    }
    return "no display: DISPLAY is not set, so there is no X server to show " + std::string(program) + " on";
}

} // namespace kirandel::platform
