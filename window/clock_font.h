// The clock font.
#pragma once

#include "window/clock_state.h"

#include <QFont>

#include <string_view>

namespace kirandel {

// The clock font of a family (CP932), at the clock height. A family that is not installed ("FixedSys",
// the default, among them) gives a Japanese fixed-pitch font whose line fits inside the window's
// border, or the system's fixed-pitch font where none is installed.
QFont CreateClockFont(std::string_view FontName);

// A non-empty name makes the family's font the clock's current font; an empty one changes nothing.
// Returns the font in use.
const QFont& ClockFont(ClockState& state, std::string_view FontName);

} // namespace kirandel
