// Fonts through QFontDatabase.
#include "fonts.h"

#include <QFontDatabase>

namespace kirandel::platform {

QStringList InstalledFontFamilies() {
    return QFontDatabase::families();
}

QFont FontOfFamily(const QString& family, int pixelHeight) {
    QFont font;
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
        font = QFont(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace kirandel::platform
