// Dialog units: the template font and the mapping of template rectangles to pixels.
#pragma once

#include "platform/dialogs/dialog_messages.h"
#include "platform/dialogs/dialog_template.h"

#include <QFont>

namespace kirandel::platform {

// The template font's average character width and height in pixels.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;

    bool operator==(const DialogBaseUnits&) const = default;
};

// The font a template names, at its point size on the primary screen. "ＭＳ ゴシック" and
// "MS Gothic" stand for an installed Japanese gothic font.
QFont TemplateFont(const DialogTemplate& dialogTemplate);

// Base units of a font: the mean width of the Latin letters (a CJK font's own average would count
// its full-width glyphs) and the line height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Dialog units to pixels: x * cx / 4 and y * cy / 8, rounded to the nearest pixel.
Rect MapDialogRect(const DialogUnitsRect& rect, DialogBaseUnits units);

} // namespace kirandel::platform
