// What every dialog of the clock shares: centring, results, the help button and its contexts.
#pragma once

#include "platform/dialogs/dialog.h"
#include "resources/control_ids.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kirandel {

// Results: OK accepted, or Cancel / Esc / Close / Help.
inline constexpr std::intptr_t kDialogAccepted = 1;
inline constexpr std::intptr_t kDialogCancelled = 0;

// Every number field (minutes, months, days, offsets) is read from at most this many bytes.
inline constexpr std::size_t kNumberReadBytes = 127;

// The help file the help button names.
inline constexpr std::string_view kHelpFile = "kirandel.hlp";

// Help context of each dialog (AboutBox opens the index instead).
inline constexpr std::uint32_t kHelpSetupDialog = 103;
inline constexpr std::uint32_t kHelpFormDialog = 104;
inline constexpr std::uint32_t kHelpLocalDialog = 105;
inline constexpr std::uint32_t kHelpAlarmDialog = 106;
inline constexpr std::uint32_t kHelpChimeDialog = 107;
inline constexpr std::uint32_t kHelpTimerDialog = 108;
inline constexpr std::uint32_t kHelpUpdateDialog = 110;
inline constexpr std::uint32_t kHelpSoundDialog = 111;

struct DialogPosition {
    int x = 0;
    int y = 0;

    bool operator==(const DialogPosition&) const = default;
};

// Where a w x h window goes on a W x H screen: x on the multiple of 8 nearest the exact centre (ties
// to the larger), y at the centre, both in 16-bit arithmetic with division towards zero.
DialogPosition CenterPosition(int screenWidth, int screenHeight, int width, int height);

// Moves the dialog there (on the screen it opens on), size unchanged, without repainting. The first
// step of every dialog's WM_INITDIALOG.
void CenterDialog(platform::Dialog& dialog);

// A text field whose value goes into a comma-separated line of the settings file (a city, an alarm):
// at most `maxBytes` by typing, and no comma, which would shift the line's later fields.
void LimitLineField(platform::Dialog& dialog, int id, std::size_t maxBytes);

// What OK stores of such a field: at most `maxBytes` of its text, without the blanks and quotes at
// its ends that reading the settings file would drop (LineFieldText), so what is kept is what the
// file gives back. Empty for a text of blanks or of a pair of quotes.
std::string ReadLineField(const platform::Dialog& dialog, int id, std::size_t maxBytes);

// The help button: opens the help for `data` (a context, or the index) on behalf of the dialog's
// owner, then ends the dialog like Cancel. The help stays open.
void DialogHelp(platform::Dialog& dialog, unsigned command, std::uint32_t data);

} // namespace kirandel
