// The places where the popup menu, the event checks and the countdown caption plug into the clock
// window. An empty hook does nothing (the countdown caption's: the clock text shows).
#pragma once

#include "core/display_text.h"

#include <QPoint>

#include <functional>

namespace kirandel {

class ClockWindow;

struct ClockHooks {
    // Right button down at a point in client coordinates: builds and tracks the popup menu. The
    // chosen command goes to ClockWindow::Command.
    std::function<void(ClockWindow& window, QPoint clientPoint)> ShowPopupMenu;
    // A command of the menu; the window gives the focus back afterwards.
    std::function<void(ClockWindow& window, int commandId)> DoCommand;
    // After every paint of the clock: the alarm, chime and countdown check.
    std::function<void(ClockWindow& window)> CheckEvents;
    // The clock is shown again after being hidden: what it did not look at meanwhile is lost.
    std::function<void(ClockWindow& window)> PassOverEvents;
    // While the countdown runs: puts its caption into `text` and returns true; false otherwise.
    std::function<bool(ClockWindow& window, ClockTextBuffer& text)> ComposeCountdownCaption;
};

// The hooks of the program: each later piece joins here.
ClockHooks ProgramClockHooks();

} // namespace kirandel
