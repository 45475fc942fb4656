// The program's hooks. Nothing is plugged in yet: the popup menu (ShowPopupMenu, DoCommand), the event
// checks (CheckEvents) and the countdown caption each join here when they exist.
#include "clock_hooks.h"

namespace kirandel {

ClockHooks ProgramClockHooks() {
    ClockHooks hooks;
    // hooks.ShowPopupMenu: the popup menu.
    // hooks.DoCommand: its commands.
    // hooks.CheckEvents: alarms, chime and countdown, after each paint.
    // hooks.ComposeCountdownCaption: the countdown caption while the countdown runs.
    return hooks;
}

} // namespace kirandel
