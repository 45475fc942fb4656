// Message boxes with Japanese button texts, and the default beep.
#pragma once

#include "dialog_messages.h"

#include <string_view>

class QMessageBox;
class QWidget;

namespace kirandel::platform {

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;

// Shows a modal message box (texts in CP932; a line feed breaks the line) and returns the button
// pressed: IDOK, or IDYES / IDNO for MB_YESNO, whose buttons read "はい(&Y)" and "いいえ(&N)".
// Esc or the close button give IDNO in a Yes/No box and IDOK otherwise.
int MessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned type);

// The width a box needs for its caption in a title bar, and the minimum that keeps the box at least
// that wide (the caption is never cut).
int MessageBoxCaptionWidth(const QMessageBox& box);
void KeepCaptionWhole(QMessageBox& box);

// The default beep (type 0), or the sound of an icon type; the desktop may have it switched off.
void MessageBeep(unsigned type);

} // namespace kirandel::platform
