// Message boxes with Japanese button texts, and the default beep.
#pragma once

#include "platform/desktop/screen_metrics.h"
#include "platform/dialogs/dialog_frame.h"
#include "platform/dialogs/dialog_messages.h"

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
// Esc or the close button give IDNO in a Yes/No box and IDOK otherwise. The box opens centred, its
// window manager's frame included, on MessageBoxArea(owner). A box with no owner belongs to no window
// of the program, yet opens above all of them: in the top-most band while one of them is in it (an
// open popup menu, which nothing shows above, is closed as any modal window closes it).
int MessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned type);

// The width a box needs for its caption in a title bar, and the minimum that keeps the box at least
// that wide (the caption is never cut).
int MessageBoxCaptionWidth(const QMessageBox& box);
void KeepCaptionWhole(QMessageBox& box);

// The usable area a box of `owner` is centred on: that of the screen holding the centre of the
// owner's window; with no owner, that of the screen holding the pointer; else the primary one's.
ScreenRect MessageBoxArea(const QWidget* owner);

// Where a window of width x height (frame included) goes on `area`: centred, halves rounded towards
// the top left; one larger than the area starts at its left or top edge, so that the caption with its
// close button stays on the screen.
ScreenRect CenteredInArea(const ScreenRect& area, int width, int height);

// Moves `box`, a top-level window at its final size and not mapped yet, so that it and `frame`
// around it sit centred on MessageBoxArea(owner).
void CenterMessageBox(QWidget& box, const QWidget* owner, const FrameExtents& frame);

// The default beep (type 0), or the sound of an icon type; the desktop may have it switched off.
void MessageBeep(unsigned type);

} // namespace kirandel::platform
