// DoCommand: the commands of the popup menu, and the hooks that plug the menu into the clock window.
#pragma once

#include "dialogs/dialog_context.h"
#include "window/clock_hooks.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace kirandel {

class ClockWindow;
struct ClockSettings;

// One configuration dialog's row of the command table: the dialog, run modally and owned by the
// clock window, and what follows its OK (a non-zero result).
struct DialogCommand {
    int id = 0;
    // Runs the dialog on what the window hands it; null until the dialog exists: nothing happens.
    std::intptr_t (*run)(const DialogContext& context) = nullptr;
    bool applyWindowSettings = false;
    bool (*writeSection)(const std::filesystem::path& file, const ClockSettings& settings,
                         int* error) = nullptr;
};

// What the window hands a dialog: its settings, clock, sound device, countdown, face names and
// font, and itself as the owner. Valid while the window lives.
DialogContext MakeDialogContext(ClockWindow& window);

// The rows of commands 100 to 105, in id order.
std::span<const DialogCommand> DialogCommands();

// A row's command: the dialog, then after OK the settings applied (where the row says) and its
// section written; a write that fails leaves the settings in memory and says so in a message box
// owned by the clock. Cancel leaves the window and the file as they are.
void RunDialogCommand(ClockWindow& window, const DialogCommand& command);

// Carries out a menu command: a configuration dialog (after OK the settings applied and its section
// written), the clipboard copy, the version box, the quit after a question, or a city (110 + i: only
// CurrentCity changes and the settings are applied; nothing is written). Other ids do nothing.
void DoCommand(ClockWindow& window, int commandId);

// Plugs ShowPopupMenu and DoCommand into the clock window's hooks.
void AddPopupMenuHooks(ClockHooks& hooks);

} // namespace kirandel
