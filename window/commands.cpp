// The command table of the popup menu.
#include "window/commands.h"

#include "cp932/cp932.h"
#include "dialogs/about_box.h"
#include "dialogs/alarm_dialog.h"
#include "dialogs/chime_dialog.h"
#include "dialogs/city_dialogs.h"
#include "dialogs/form_dialog.h"
#include "dialogs/message_boxes.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/timer_dialog.h"
#include "platform/dialogs/dialog_messages.h"
#include "platform/sound/sound_output.h"
#include "resources/menu.h"
#include "resources/string_table.h"
#include "settings/settings_store.h"
#include "window/clipboard.h"
#include "window/clock_events.h"
#include "window/placement.h"

#include <array>

namespace kirandel {

namespace {

namespace r = resources;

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

void Quit(const CommandContext& context) {
    const std::string caption = Cp932FromUtf8("キランデル");
    if (ConfirmMessage(&context.owner, static_cast<std::uint16_t>(r::kStringQuit), caption) !=
        platform::IDYES) {
        return;
    }
    // Posted like WM_CLOSE: the close (position saved, window destroyed) runs from the event loop.
    CommandWindow& window = context.window;
    QMetaObject::invokeMethod(
        &context.owner, [&window] { window.CloseByUser(); }, Qt::QueuedConnection);
}

} // namespace

DialogContext MakeDialogContext(const CommandContext& context) {
    // The folders are those the clock's sound output looks in.
    return DialogContext{context.state.settings,
                         context.clock,
                         context.events.Sound(),
                         context.events,
                         context.state.fontFamilies,
                         context.state.clockFont,
                         &context.owner,
                         context.settingsFile.parent_path(),
                         platform::ProgramSoundsFolder()};
}

std::span<const DialogCommand> DialogCommands() {
    return kDialogCommands;
}

void RunDialogCommand(const CommandContext& context, const DialogCommand& command) {
    if (command.run(MakeDialogContext(context)) == 0) {
        return;
    }
    if (command.applyWindowSettings) {
        ApplyWindowSettings(context.state, context.window);
    }
    // The clock shows the settings already; unsaved, they would be lost at the next start unawares.
    int error = 0;
    if (!command.writeSection(context.settingsFile, context.state.settings, &error)) {
        context.window.SaySaveFailed(error);
    }
}

void ClockCommands::DoCommand(const CommandContext& context, int commandId) const {
    for (const DialogCommand& command : dialogs_) {
        if (command.id == commandId) {
            RunDialogCommand(context, command);
            return;
        }
    }
    switch (commandId) {
    case r::kCommandCopy:
        CopyTextToClipboard(context.state.settings, context.clock);
        return;
    case r::kCommandAbout:
        ShowAboutBox(&context.owner);
        return;
    case r::kCommandQuit:
        Quit(context);
        return;
    default:
        break;
    }
    const int city = commandId - r::kCommandFirstCity;
    if (city >= 0 && city < static_cast<int>(kCityCount)) {
        context.state.settings.CurrentCity = static_cast<std::int16_t>(city);
        ApplyWindowSettings(context.state, context.window);
    }
}

} // namespace kirandel
