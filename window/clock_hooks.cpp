// The program's hooks. Nothing is plugged in yet: the popup menu (ShowPopupMenu, DoCommand), the event
// checks (CheckEvents) and the countdown caption each join here when they exist.
#include "clock_hooks.h"

#include "clock_events.h"

namespace kirandel {

ClockHooks ProgramClockHooks() {
    ClockHooks hooks;
    // hooks.ShowPopupMenu: the popup menu.
    // hooks.DoCommand: its commands.
    // CheckEvents and ComposeCountdownCaption: alarms, chime and countdown.
    AddEventHooks(hooks);
    return hooks;
}

} // namespace kirandel
