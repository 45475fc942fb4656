// A desktop whose active window, class names and session screen saver the test sets.
#pragma once

#include "window/clock_desktop.h"

#include <set>
#include <string>
#include <vector>

namespace kirandel::testing {

// Answers the clock's questions about windows from public fields that a test fills in, and records
// what is done to the desktop. Activate both logs the window and makes it the active one, so a
// later ActiveWindow sees the change.
class FakeDesktop final : public ClockDesktop {
public:
    WindowId active = 0;
    std::string activeClass;
    std::set<WindowId> own;
    std::set<WindowId> existing;
    bool sessionSaver = false;
    std::vector<WindowId> activated;
    int sessionQuestions = 0;

    WindowId ActiveWindow() override { return active; }
    std::string ActiveWindowClass() override { return activeClass; }
    bool IsOwnWindow(WindowId window) override { return own.count(window) != 0; }
    // A window listed in own exists without being listed in existing too.
    bool WindowExists(WindowId window) override {
        return existing.count(window) != 0 || own.count(window) != 0;
    }
    void Activate(WindowId window) override {
        activated.push_back(window);
        active = window;
    }
    bool SessionScreenSaverActive() override {
        ++sessionQuestions;
        return sessionSaver;
    }
};

} // namespace kirandel::testing
