// The command table of the popup menu.
#include "commands.h"

#include "clipboard.h"
#include "clock_events.h"
#include "clock_window.h"
#include "cp932/cp932.h"
#include "dialogs/about_box.h"
#include "dialogs/alarm_dialog.h"
#include "dialogs/chime_dialog.h"
#include "dialogs/city_dialogs.h"
#include "dialogs/form_dialog.h"
#include "dialogs/message_boxes.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/timer_dialog.h"
#include "placement.h"
#include "platform/dialogs/dialog_messages.h"
#include "platform/sound/sound_output.h"
#include "popup_menu.h"
#include "resources/menu.h"
#include "resources/string_table.h"
#include "settings/settings_store.h"

#include <array>

namespace kirandel {

namespace {

namespace r = resources;

// Each configuration dialog joins its row here as it is built; until then `run` stays null.
constexpr std::array kDialogCommands{
    // SetupDialog, the environment settings.
    DialogCommand{r::kCommandSetup, RunSetupDialog, true, WriteEnvSection},
    // FormDialog, the display format.
    DialogCommand{r::kCommandForm, RunFormDialog, true, WriteFormSection},
    // LocalDialog, the city list.
    DialogCommand{r::kCommandLocal, RunLocalDialog, true, WriteLocalSection},
    // AlarmDialog: alarms change nothing the window shows.
    DialogCommand{r::kCommandAlarm, RunAlarmDialog, false, WriteAlarmSection},
    // ChimeDialog: nor does the chime.
    DialogCommand{r::kCommandChime, RunChimeDialog, false, WriteChimeSection},
    // TimerDialog: applied, so that a started countdown shows its caption at once.
    DialogCommand{r::kCommandTimer, RunTimerDialog, true, WriteTimerSection},
};

void Quit(ClockWindow& window) {
    const std::string caption = Cp932FromUtf8("キランデル");
    if (ConfirmMessage(&window, static_cast<std::uint16_t>(r::kStringQuit), caption) != platform::IDYES) {
        return;
    }
    // Posted like WM_CLOSE: the close (position saved, window destroyed) runs from the event loop.
    QMetaObject::invokeMethod(
        &window, [&window] { window.CloseByUser(); }, Qt::QueuedConnection);
}

} // namespace

DialogContext MakeDialogContext(ClockWindow& window) {
    ClockEvents& events = EventsOf(window);
    // The folders are those the clock's sound output looks in.
    return DialogContext{window.Settings(),
                         window.Clock(),
                         events.Sound(),
                         events,
                         window.FontFamilies(),
                         window.CurrentClockFont(),
                         &window,
                         window.SettingsFile().parent_path(),
                         platform::ProgramSoundsFolder()};
}

std::span<const DialogCommand> DialogCommands() {
    return kDialogCommands;
}

void RunDialogCommand(ClockWindow& window, const DialogCommand& command) {
    if (command.run == nullptr || command.run(MakeDialogContext(window)) == 0) {
        return;
    }
    if (command.applyWindowSettings) {
        ApplyWindowSettings(window);
    }
    // The clock shows the settings already; unsaved, they would be lost at the next start unawares.
    int error = 0;
    if (!command.writeSection(window.SettingsFile(), window.Settings(), &error)) {
        window.SaySaveFailed(error);
    }
}

void DoCommand(ClockWindow& window, int commandId) {
    for (const DialogCommand& command : kDialogCommands) {
        if (command.id == commandId) {
            RunDialogCommand(window, command);
            return;
        }
    }
    switch (commandId) {
    case r::kCommandCopy:
        CopyTextToClipboard(window);
        return;
    case r::kCommandAbout:
        ShowAboutBox(&window);
        return;
    case r::kCommandQuit:
        Quit(window);
        return;
    default:
        break;
    }
    const int city = commandId - r::kCommandFirstCity;
    if (city >= 0 && city < static_cast<int>(kCityCount)) {
        window.Settings().CurrentCity = static_cast<std::int16_t>(city);
        ApplyWindowSettings(window);
    }
}

void AddPopupMenuHooks(ClockHooks& hooks) {
    hooks.ShowPopupMenu = ShowPopupMenu;
    hooks.DoCommand = DoCommand;
}

} // namespace kirandel
