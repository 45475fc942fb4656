// The installed font families, and fonts by family name with the system's fixed font for the rest.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace kirandel::platform {

// Every family the toolkit can draw with, in its own order.
QStringList InstalledFontFamilies();

// The family at the given character height in pixels; "FixedSys" (a Windows bitmap font) and any
// family that is not installed give the system's fixed-pitch font at that height.
QFont FontOfFamily(const QString& family, int pixelHeight);

} // namespace kirandel::platform
