// Template fonts and dialog units.
#include "platform/dialogs/dialog_units.h"

#include "platform/dialogs/dialog_text.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace kirandel::platform {

namespace {

// Installed Japanese gothic fonts that stand in for the templates' "ＭＳ ゴシック", best first.
const QStringList& GothicFonts() {
    static const QStringList fonts = {
        QStringLiteral("IPAGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("VL Gothic"),
        QStringLiteral("TakaoGothic"),
    };
    return fonts;
}

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is formed in 64 bits so that it cannot overflow before the division. For -5 * 2
    // / 4 it is -10, and (-10 - 2) / 4 gives -3; c must be positive.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

QFont TemplateFont(const DialogTemplate& dialogTemplate) {
    for (const char* name : {"ＭＳ ゴシック", "MS Gothic"}) {
        QFont::insertSubstitutions(QString::fromUtf8(name), GothicFonts());
    }
    // "System" is the desktop's own user-interface font.
    const bool system = dialogTemplate.fontName == "System";
    QFont font = system ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                        : QFont(FromUtf8(dialogTemplate.fontName));
    if (!system) {
        // Steers the choice towards a fixed-width font when the named family is not found.
        font.setStyleHint(QFont::TypeWriter);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
    // 9 points at 96 dpi become 12 pixels. The lower bound keeps the size valid, since
    // setPixelSize needs a value above zero.
    font.setPixelSize(std::max(1, MulDiv(dialogTemplate.pointSize, dpi, 72)));
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The string has 52 letters, so dividing by 26 gives twice the mean width, and (n + 1) / 2
    // rounds it: 338 pixels give 13, then 7.
    return {(width / 26 + 1) / 2, metrics.height()};
}

Rect MapDialogRect(const DialogUnitsRect& rect, DialogBaseUnits units) {
    const int left = MulDiv(rect.x, units.cx, 4);
    const int top = MulDiv(rect.y, units.cy, 8);
    // Sizes are converted apart from positions, so equal template sizes give equal pixel sizes
    // anywhere. With a base width of 6, x = 1 and cx = 1 give left 2 and right 2 + 2 = 4, whereas
    // converting the edge 2 directly would give 3.
    return {left, top, left + MulDiv(rect.cx, units.cx, 4), top + MulDiv(rect.cy, units.cy, 8)};
}

} // namespace kirandel::platform
