// The clock font and the list of installed font families that the environment dialog offers.
#pragma once

#include <QFont>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kirandel {

class ClockWindow;

inline constexpr std::size_t kFontFamilySlots = 1024;
// A face name holds at most 31 bytes.
inline constexpr std::size_t kFaceNameMaxBytes = 31;

// Face names as CP932, in the toolkit's order, at most kFontFamilySlots; filled once at start-up
// and released at close.
struct FontFamilyList {
    std::vector<std::string> names;
};

// Fills the list from the installed families: vertical variants ("@...") and names that have no
// CP932 form or are longer than kFaceNameMaxBytes are left out; beyond the last slot names are dropped.
void CollectFontFamilies(FontFamilyList& list);
void FreeFontFamilies(FontFamilyList& list);

// The clock font of a family (CP932), at the clock height; a family that is not installed gives the
// system's fixed-pitch font.
QFont CreateClockFont(std::string_view FontName);

// A non-empty name makes the family's font the window's clock font; an empty one changes nothing.
// Returns the font in use.
const QFont& ClockFont(ClockWindow& window, std::string_view FontName);

} // namespace kirandel
