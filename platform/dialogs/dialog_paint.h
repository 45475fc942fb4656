// Drawing for owner-drawn dialog items: solid fills and one-pixel frames on a device context.
#pragma once

#include "platform/dialogs/dialog_messages.h"

namespace kirandel::platform {

// Colours of the stock brushes.
inline constexpr ColorRef BLACK_BRUSH = Rgb(0, 0, 0);
inline constexpr ColorRef GRAY_BRUSH = Rgb(128, 128, 128);

// The system's window colour (the background of edit fields and lists).
ColorRef WindowColor();

// `rect` grown by d on every side (shrunk for negative d).
Rect InflateRect(const Rect& rect, int d);

// Both paint nothing for an empty rectangle.
void FillRect(QPainter* dc, const Rect& rect, ColorRef color);
// The rectangle's outermost ring of pixels.
void FrameRect(QPainter* dc, const Rect& rect, ColorRef color);

} // namespace kirandel::platform
