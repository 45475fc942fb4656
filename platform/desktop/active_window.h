// The active window of the desktop and its class name, the way a screen-saver check and the class
// finder see it; also the activation that gives the focus back.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

struct xcb_connection_t;

namespace kirandel::platform {

// An X11 window id; 0 is none.
using WindowId = std::uint32_t;

// The class name every dialog of this program reports: "#32770", the numbered class of dialog boxes, so
// the screen-saver check and KL_SPOT see our dialogs as dialogs (KL_SPOT lists no "#" name).
inline constexpr char kDialogClassName[] = "#32770";
// A class name is read into 128 bytes.
inline constexpr std::size_t kClassNameMaxBytes = 127;

// Built on the toolkit's X11 connection; without one (other platforms, offscreen tests) there is no
// active window and every query answers "none".
//
// Asked once a second, it answers from what it read last until the server tells of a change: a new
// active window (the window manager's _NET_ACTIVE_WINDOW, or without one a focus change), the window
// destroyed, or its WM_CLASS changed; the class is read afresh with every new active window, even one
// that comes back with the id of a window gone. A round trip to the X server every second costs the
// clock more than all its painting.
class ActiveWindowFinder : private QAbstractNativeEventFilter {
public:
    ActiveWindowFinder();
    ~ActiveWindowFinder() override;
    ActiveWindowFinder(const ActiveWindowFinder&) = delete;
    ActiveWindowFinder& operator=(const ActiveWindowFinder&) = delete;

    // The window _NET_ACTIVE_WINDOW names; without a window manager that keeps it, the top-level
    // window holding the input focus.
    WindowId ActiveWindow();

    // The class part of WM_CLASS as CP932 bytes, at most kClassNameMaxBytes; our own dialogs give
    // kDialogClassName. Empty for none or a window that has no class.
    std::string ClassName(WindowId window);

    std::string ActiveWindowClass() { return ClassName(ActiveWindow()); }

    bool WindowExists(WindowId window) const;

    // One of this program's own top-level windows.
    static bool IsOwnWindow(WindowId window);

    // Asks the window manager to activate the window, as a pager would for the user.
    void Activate(WindowId window) const;

    // Called whenever the server's news drops what was read (the active window or its class changed).
    void SetChangeCallback(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    WindowId ReadActiveWindow() const;
    WindowId FocusTopLevel() const;
    bool HasClass(WindowId window) const;
    std::string ReadClassName(WindowId window) const;
    // The window whose changes drop what was read: another program's, ours being the toolkit's.
    void Watch(WindowId window);
    void SelectEvents(WindowId window, std::uint32_t mask) const;
    void Forget();
    bool Fresh(std::int64_t readAtMs) const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t netActiveWindow_ = 0;
    std::uint32_t netSupported_ = 0;

    // What was read last, and when (monotonic milliseconds); an event from the server drops it.
    bool activeKnown_ = false;
    WindowId active_ = 0;
    std::int64_t activeReadAtMs_ = 0;
    WindowId watched_ = 0;
    bool classKnown_ = false;
    std::function<void()> changed_;
    WindowId classWindow_ = 0;
    std::string className_;
    std::int64_t classReadAtMs_ = 0;
};

} // namespace kirandel::platform
