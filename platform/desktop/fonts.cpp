// Fonts through QFontDatabase; face names kept as CP932.
#include "platform/desktop/fonts.h"

#include "platform/text_codec.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QSet>

#include <optional>

namespace kirandel::platform {

namespace {

// Fixed-pitch fonts with Japanese glyphs (half-width Latin, full-width kana and kanji), best first.
// The system's fixed font seldom has the kanji, and its line is often taller than the character
// height allows for.
const QStringList& JapaneseFixedFonts() {
    static const QStringList fonts = {
        QStringLiteral("IPAGothic"),
        QStringLiteral("TakaoGothic"),
        QStringLiteral("VL Gothic"),
        QStringLiteral("Noto Sans Mono CJK JP"),
    };
    return fonts;
}

QFont StandInFont(int pixelHeight, int maxLineHeight) {
    for (const QString& family : JapaneseFixedFonts()) {
        if (!QFontDatabase::hasFamily(family)) {
            continue;
        }
        QFont font(family);
        font.setPixelSize(pixelHeight);
        const QFontMetrics metrics(font);
        if (metrics.ascent() + metrics.descent() <= maxLineHeight) {
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelHeight);
    return font;
}

// The family of the toolkit's "family [foundry]", read as the font database reads it; any other
// name as it is.
QString PlainFamily(const QString& name) {
    const qsizetype open = name.indexOf(QLatin1Char('['));
    if (open <= 0 || !name.endsWith(QLatin1Char(']'))) {
        return name;
    }
    return name.left(open).trimmed();
}

} // namespace

QStringList InstalledFontFamilies() {
    return QFontDatabase::families();
}

QFont FontOfFamily(const QString& family, int pixelHeight, int maxLineHeight) {
    // The toolkit lists the desktop's aliases (Monospace, Sans Serif, Serif) but says it has no such
    // family; the font matcher turns them into the faces the desktop chose, so a listed name draws.
    if (family.isEmpty() ||
        (!QFontDatabase::hasFamily(family) && !InstalledFontFamilies().contains(family))) {
        return StandInFont(pixelHeight, maxLineHeight);
    }
    QFont font(family);
    font.setPixelSize(pixelHeight);
    return font;
}

void CollectFontFamilies(FontFamilyList& list, const QStringList& families) {
    list.names.clear();
    QSet<QString> listed;
    for (const QString& family : families) {
        const QString plain = PlainFamily(family);
        if (plain.startsWith(QLatin1Char('@')) || listed.contains(plain)) {
            continue;
        }
        const std::optional<std::string> name = ToCp932(plain);
        if (!name || name->empty() || name->size() > kFaceNameMaxBytes) {
            continue;
        }
        if (list.names.size() == kFontFamilySlots) {
            break;
        }
        listed.insert(plain);
        list.names.push_back(*name);
    }
}

void FreeFontFamilies(FontFamilyList& list) {
    list.names.clear();
    list.names.shrink_to_fit();
}

} // namespace kirandel::platform
