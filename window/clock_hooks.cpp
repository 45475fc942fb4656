// The program's hooks: the popup menu (ShowPopupMenu, DoCommand), the event checks (CheckEvents) and the
// countdown caption, joined to the window in one place so tests can plug in their own.
#include "clock_hooks.h"

#include "clock_events.h"
#include "commands.h"

namespace kirandel {

ClockHooks ProgramClockHooks() {
    ClockHooks hooks;
    AddPopupMenuHooks(hooks); // ShowPopupMenu and DoCommand: the popup menu and its commands.
    // CheckEvents and ComposeCountdownCaption: alarms, chime and countdown.
    AddEventHooks(hooks);
    return hooks;
}

} // namespace kirandel
