// Centring on the 8-pixel grid, the fields of settings lines and the help button.
#include "dialogs/dialog_conventions.h"

#include "platform/dialogs/help.h"
#include "settings/settings_format.h"

namespace kirandel {

DialogPosition CenterPosition(int screenWidth, int screenHeight, int width, int height) {
    // 16-bit values as the window coordinates are; "/" truncates towards zero.
    const auto half = [](int difference) {
        // The difference is cut to 16 bits before halving; it is negative for a window larger than
        // the screen, and -5 gives -2.
        return static_cast<std::int16_t>(static_cast<std::int16_t>(difference) / 2);
    };
    // Adding 4 and clearing the low three bits rounds to the nearest multiple of 8: 99 gives 96,
    // 100 gives 104, and -5 gives -8.
    const auto x = static_cast<std::int16_t>(static_cast<std::int16_t>(half(screenWidth - width) + 4) & ~7);
    const std::int16_t y = half(screenHeight - height);
    return {x, y};
}

void CenterDialog(platform::Dialog& dialog) {
    const platform::Rect window = dialog.GetWindowRect();
    const platform::Rect screen = dialog.ScreenArea();
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const DialogPosition position =
        CenterPosition(screen.right - screen.left, screen.bottom - screen.top, width, height);
    // The position counts from the screen's own corner, so left and top are added for a screen
    // that does not start at 0, 0.
    dialog.MoveWindow(screen.left + position.x, screen.top + position.y, width, height, false);
}

void LimitLineField(platform::Dialog& dialog, int id, std::size_t maxBytes) {
    dialog.LimitText(id, maxBytes);
    dialog.RefuseCharacters(id, ",");
}

std::string ReadLineField(const platform::Dialog& dialog, int id, std::size_t maxBytes) {
    return LineFieldText(dialog.GetItemText(id, maxBytes), maxBytes);
}

void DialogHelp(platform::Dialog& dialog, unsigned command, std::uint32_t data) {
    // The help belongs to the owner, not to this dialog, which ends on the next line.
    platform::WinHelp(dialog.Owner(), kHelpFile, command, data);
    dialog.EndDialog(kDialogCancelled);
}

} // namespace kirandel
