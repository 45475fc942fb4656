// What the clock window asks of the desktop around it: the active window, its class, the session's
// screen saver, and the activation that gives the focus back. Tests put a fake in its place.
#pragma once

#include "platform/desktop/active_window.h"
#include "platform/desktop/session_screen_saver.h"

#include <functional>
#include <string>
#include <utility>

namespace kirandel {

using platform::WindowId;

class ClockDesktop {
public:
    virtual ~ClockDesktop() = default;

    virtual WindowId ActiveWindow() = 0;
    // CP932, at most 127 bytes; empty when no window is active.
    virtual std::string ActiveWindowClass() = 0;
    virtual bool IsOwnWindow(WindowId window) = 0;
    virtual bool WindowExists(WindowId window) = 0;
    virtual void Activate(WindowId window) = 0;

    // The session's screen saver as last heard from it (it tells of every change).
    virtual bool SessionScreenSaverActive() = 0;
    // Called when the active window, its class or the session's screen saver may have changed; an
    // empty function stops the calls.
    virtual void SetChangeCallback(std::function<void()> changed) { (void)changed; }
};

// The real desktop: X11 and the session bus.
class SystemDesktop final : public ClockDesktop {
public:
    WindowId ActiveWindow() override { return windows_.ActiveWindow(); }
    std::string ActiveWindowClass() override { return windows_.ActiveWindowClass(); }
    bool IsOwnWindow(WindowId window) override { return platform::ActiveWindowFinder::IsOwnWindow(window); }
    bool WindowExists(WindowId window) override { return windows_.WindowExists(window); }
    void Activate(WindowId window) override { windows_.Activate(window); }
    bool SessionScreenSaverActive() override { return screenSaver_.Active(); }
    void SetChangeCallback(std::function<void()> changed) override {
        windows_.SetChangeCallback(changed);
        screenSaver_.SetChangeCallback(std::move(changed));
    }

private:
    platform::ActiveWindowFinder windows_;
    platform::SessionScreenSaver screenSaver_;
};

} // namespace kirandel
