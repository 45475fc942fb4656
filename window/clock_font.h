// The clock font.
#pragma once

#include <QFont>

#include <string_view>

namespace kirandel {

class ClockWindow;

// The clock font of a family (CP932), at the clock height; a family that is not installed gives the
// system's fixed-pitch font.
QFont CreateClockFont(std::string_view FontName);

// A non-empty name makes the family's font the window's clock font; an empty one changes nothing.
// Returns the font in use.
const QFont& ClockFont(ClockWindow& window, std::string_view FontName);

} // namespace kirandel
