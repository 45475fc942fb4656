// DoCommand: the commands of the popup menu, their table of configuration dialogs, and what a
// command works on.
#pragma once

#include "core/time_source.h"
#include "dialogs/dialog_context.h"
#include "settings/clock_settings.h"
#include "window/clock_state.h"

#include <cstdint>
#include <filesystem>
#include <span>

class QWidget;

namespace kirandel {

class ClockEvents;

// What a command asks of the clock window beyond placing and painting it.
class CommandWindow : public WindowRequests {
public:
    // A write of the settings file failed with `error` (errno): a message box owned by the clock says
    // so, unless the file was left alone at the start for that reason and the user was told so then.
    virtual void SaySaveFailed(int error) = 0;
    // WM_CLOSE by the user's own quit: a position that cannot be saved is said before the end.
    virtual void CloseByUser() = 0;

protected:
    ~CommandWindow() = default;
};

// What a command works on; everything is the window's, for as long as the command runs.
struct CommandContext {
    ClockState& state;
    const TimeSource& clock;
    ClockEvents& events;
    const std::filesystem::path& settingsFile;
    // The clock window, the owner of the dialogs and message boxes.
    QWidget& owner;
    CommandWindow& window;
};

// One configuration dialog's row of the command table: the dialog, run modally and owned by the
// clock window, and what follows its OK (a non-zero result).
struct DialogCommand {
    int id = 0;
    std::intptr_t (*run)(const DialogContext& context) = nullptr;
    bool applyWindowSettings = false;
    bool (*writeSection)(const std::filesystem::path& file, const ClockSettings& settings,
                         int* error) = nullptr;
};

// What the window hands a dialog: its settings, clock, sound device, countdown, face names and
// font, and itself as the owner. Valid while the window lives.
DialogContext MakeDialogContext(const CommandContext& context);

// The program's rows, commands 100 to 105 in id order.
std::span<const DialogCommand> DialogCommands();

// A row's command: the dialog, then after OK the settings applied (where the row says) and its
// section written; a write that fails leaves the settings in memory and says so in a message box
// owned by the clock. Cancel leaves the window and the file as they are.
void RunDialogCommand(const CommandContext& context, const DialogCommand& command);

// The popup menu's commands, on a table of dialog rows (the program's: DialogCommands()).
class ClockCommands {
public:
    explicit ClockCommands(std::span<const DialogCommand> dialogs) : dialogs_(dialogs) {}
    virtual ~ClockCommands() = default;

    // Carries out a menu command: a configuration dialog of the table, the clipboard copy, the version
    // box, the quit after a question, or a city (110 + i: only CurrentCity changes and the settings are
    // applied; nothing is written). Other ids do nothing. Virtual, for a test that records them.
    virtual void DoCommand(const CommandContext& context, int commandId) const;

private:
    std::span<const DialogCommand> dialogs_;
};

} // namespace kirandel
