// The installed font families, the face-name list the clock keeps of them, and fonts by family name
// with a fixed-pitch stand-in for the rest.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

namespace kirandel::platform {

// Every family the toolkit can draw with, in its own order.
QStringList InstalledFontFamilies();

// The family at the given character height in pixels (a listed alias, such as "Monospace", as the
// desktop resolves it). A family that is not installed, "FixedSys" (a Windows bitmap font) among
// them, gives a stand-in: the first installed Japanese fixed-pitch font whose line (ascent and
// descent) at that height is at most `maxLineHeight` pixels, so that its descenders stay off a border
// below; without one, the system's fixed-pitch font, whatever its line.
QFont FontOfFamily(const QString& family, int pixelHeight, int maxLineHeight);

inline constexpr std::size_t kFontFamilySlots = 1024;
// A face name holds at most 31 bytes.
inline constexpr std::size_t kFaceNameMaxBytes = 31;

// Face names as CP932, in the toolkit's order, at most kFontFamilySlots: what the environment dialog
// offers. Filled once at start-up and released at close.
struct FontFamilyList {
    std::vector<std::string> names;
};

// Fills the list from `families` (the installed ones by default), one name per family: the toolkit's
// "family [foundry]" for a family that more than one foundry makes is listed once as the plain
// family, the name users know it by, which draws with the toolkit's choice among them; a stored
// "family [foundry]" still draws with that foundry's face. Vertical variants ("@...") and names that
// have no CP932 form or are longer than kFaceNameMaxBytes are left out; beyond the last slot names
// are dropped.
void CollectFontFamilies(FontFamilyList& list, const QStringList& families = InstalledFontFamilies());
void FreeFontFamilies(FontFamilyList& list);

} // namespace kirandel::platform
