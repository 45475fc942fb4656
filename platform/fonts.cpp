// Fonts through QFontDatabase; face names kept as CP932.
#include "fonts.h"

#include "text_codec.h"

#include <QFontDatabase>

#include <optional>

namespace kirandel::platform {

// Lists the installed font families, builds a font of a given pixel height, and fills or empties a
// caller's list with the names that CP932 can hold.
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

void CollectFontFamilies(FontFamilyList& list) {
    list.names.clear();
    for (const QString& family : InstalledFontFamilies()) {
        if (family.startsWith(QLatin1Char('@'))) {
            continue;
        }
        const std::optional<std::string> name = ToCp932(family);
        // The limit counts encoded bytes, not characters: a kanji takes two. A name that is too
        // long is dropped, since a cut one would match no family.
        if (!name || name->empty() || name->size() > kFaceNameMaxBytes) {
            continue;
        }
        // Tested after the filters, so skipped names use up no slot.
        if (list.names.size() == kFontFamilySlots) {
            break;
        }
        list.names.push_back(*name);
    }
}

void FreeFontFamilies(FontFamilyList& list) {
    list.names.clear();
    list.names.shrink_to_fit();
}

} // namespace kirandel::platform
