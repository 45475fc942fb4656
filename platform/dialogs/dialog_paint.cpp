// Fills and frames with exact pixels: no antialiasing, right and bottom edges outside the rectangle.
#include "platform/dialogs/dialog_paint.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPalette>

namespace kirandel::platform {

namespace {

// Converts between packed colours and QColor and paints rectangles as plain fills. Red sits in the
// lowest byte, so 0xFF8000 becomes red 0, green 128, blue 255. FillRect and FrameRect both end in
// Fill, which skips empty or inverted rectangles.
QColor ToQColor(ColorRef color) {
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

void Fill(QPainter* dc, int left, int top, int right, int bottom, const QColor& color) {
    if (right > left && bottom > top) {
        dc->fillRect(QRect(left, top, right - left, bottom - top), color);
    }
}

} // namespace

ColorRef WindowColor() {
    // The Active group is named so that the colour does not follow the window's activation state.
    const QColor color = QApplication::palette().color(QPalette::Active, QPalette::Base);
    return Rgb(static_cast<unsigned>(color.red()), static_cast<unsigned>(color.green()),
               static_cast<unsigned>(color.blue()));
}

Rect InflateRect(const Rect& rect, int d) {
    return {rect.left - d, rect.top - d, rect.right + d, rect.bottom + d};
}

void FillRect(QPainter* dc, const Rect& rect, ColorRef color) {
    if (dc != nullptr) {
        Fill(dc, rect.left, rect.top, rect.right, rect.bottom, ToQColor(color));
    }
}

void FrameRect(QPainter* dc, const Rect& rect, ColorRef color) {
    if (dc == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    const QColor c = ToQColor(color);
    Fill(dc, rect.left, rect.top, rect.right, rect.top + 1, c);
    Fill(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom, c);
    // The sides leave out the corner rows already painted. For {0, 0, 4, 3} they cover only row 1;
    // for a rectangle one pixel high they are empty and Fill skips them.
    Fill(dc, rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1, c);
    Fill(dc, rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1, c);
}

} // namespace kirandel::platform
