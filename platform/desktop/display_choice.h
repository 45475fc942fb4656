// Which display the toolkit connects to: X11, through XWayland on a Wayland desktop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kirandel::platform {

// Placement and the active window need X11: on Wayland ask for XWayland, unless the user chose a
// platform in QT_QPA_PLATFORM. Call before the application object is made.
void RequestX11OnWayland();

// The clock's window is tiny: copying its picture to the X server costs less than the shared-memory
// transfer's completion round trip every second. Leaves a choice of the user's in QT_XCB_NO_MITSHM.
void SkipSharedMemoryImages();

// Whether the session announces a bus: DBUS_SESSION_BUS_ADDRESS, or the bus socket in
// XDG_RUNTIME_DIR.
bool SessionBusAnnounced();

// Where the session announces no bus, the first use of the session bus (the toolkit's accessibility
// bridge makes one at start) would make libdbus launch a bus of its own, which outlives the program.
// Made before the application object, this makes such a use fail at once instead; End() (at the
// latest the destructor) gives the environment back, once the toolkit has asked, so that the
// programs this one starts see it as it was.
class UnannouncedSessionBusRefused {
public:
    UnannouncedSessionBusRefused();
    ~UnannouncedSessionBusRefused() { End(); }
    UnannouncedSessionBusRefused(const UnannouncedSessionBusRefused&) = delete;
    UnannouncedSessionBusRefused& operator=(const UnannouncedSessionBusRefused&) = delete;

    // Has the toolkit ask for the bus now (the accessibility bridge), then gives the environment back.
    void End();

private:
    bool refused_ = false;
};

// Why no window can be shown (no X display to connect to), in words for the user, who are told
// `program` ("the clock", "KL_SPOT") cannot be shown; empty when the display answers or the user
// chose a platform other than X11.
std::optional<std::string> MissingDisplayProblem(std::string_view program);

} // namespace kirandel::platform
