// The program entry of KIRANDEL, and the clock as the program builds it.
#pragma once

#include "core/time_source.h"
#include "window/clock_desktop.h"
#include "window/clock_events.h"
#include "window/clock_window.h"
#include "window/commands.h"

#include <filesystem>

namespace kirandel {

// The one place where the clock's parts are chosen: the system's time and desktop, the events on the
// desktop's sound output (WAVE names looked for beside the settings file first) and message boxes,
// the program's command table, and the window on them. Made after the application.
class ClockProgram {
public:
    explicit ClockProgram(const std::filesystem::path& settingsFile);

    ClockWindow& Window() { return window_; }

private:
    SystemTimeSource clock_;
    SystemDesktop desktop_;
    ClockEvents events_;
    ClockCommands commands_;
    ClockWindow window_;
};

// Starts the clock and runs until its window is closed; returns the exit code. Of the command line
// the clock answers --help and --version (and then ends); the rest is the toolkit's or ignored.
int RunClockProgram(int argc, char** argv);

} // namespace kirandel
