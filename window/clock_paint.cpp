// The paint rules and the drawing of the clock.
#include "clock_paint.h"

#include "clock_font.h"
#include "clock_window.h"
#include "placement.h"
#include "platform/screen_metrics.h"
#include "resources/colors.h"

#include <algorithm>
#include <cstring>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace kirandel {

namespace {

// The sign is tested before the cast because a negative index would turn into a huge std::size_t;
// -1 therefore gives the fallback. The fallback itself is not tested, so callers must pass an
// index that lies inside the table.
platform::ColorRef ColorAt(std::int16_t index, std::int16_t fallback) {
    const bool inTable = index >= 0 && static_cast<std::size_t>(index) < resources::ColorTable.size();
    return resources::ColorTable[static_cast<std::size_t>(inTable ? index : fallback)];
}

} // namespace

platform::ColorRef ForeColorOf(const ClockSettings& settings) {
    return ColorAt(settings.ForeColor, resources::kDefaultForeColor);
}

platform::ColorRef BackColorOf(const ClockSettings& settings) {
    return ColorAt(settings.BackColor, resources::kDefaultBackColor);
}

// Takes the bytes from the lowest up: 0x0000FFFF gives red 255, green 255, blue 0, which is
// yellow. The top byte is ignored and the result is opaque.
QColor ToQColor(platform::ColorRef color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Only computes the flag from the previous paint's; PaintClock stores it, and without that store
// the colon would not alternate.
bool ColonForPaint(const DisplayFormat& format, const PaintState& state) {
    if (format.BlinkColon && !format.ShowSecond && state.LastTextLength != 0) {
        return !state.ColonVisible;
    }
    return true;
}

// With a caption-button height of 18, a text 60 pixels wide gives 9 + 60 = 69 by 19.
WindowSize ClockWindowSize(int textWidth) {
    return {static_cast<std::int16_t>(platform::kCaptionButtonHeight / 2 + textWidth),
            static_cast<std::int16_t>(platform::kCaptionButtonHeight + 1)};
}

// Integer division drops the fraction: for 18, 162 / -10 is -16, and the outer minus makes it 16.
int ClockFontPixelHeight() {
    // A negative height asks for the character height without internal leading.
    return -((platform::kCaptionButtonHeight * 9) / -10);
}

void PaintClock(ClockWindow& window) {
    ClockSettings& settings = window.Settings();
    PaintState& paint = window.Paint();
    // Set before the text is composed, since ComposeClockText takes the flag.
    paint.ColonVisible = ColonForPaint(settings.Form, paint);

    ClockTextBuffer& text = window.Text();
    const ClockHooks& hooks = window.Hooks();
    // The first test keeps an empty hook from being called, which would throw; an empty hook and
    // one returning false both lead to the clock text.
    if (!hooks.ComposeCountdownCaption || !hooks.ComposeCountdownCaption(window, text)) {
        ComposeClockText(settings.Form, ShownCity(settings.CityTable, settings.CurrentCity),
                         paint.ColonVisible, window.Clock(), text);
    }
    const auto length = static_cast<std::int16_t>(text.Length());
    // Only the byte count is compared: a text of the same length never resizes the window.
    if (length == paint.LastTextLength) {
        // Placement is skipped too, so the corner and screen rules below run only when the length
        // changes.
        return;
    }
    const QFontMetrics metrics(ClockFont(window, {}));
    const WindowSize size = ClockWindowSize(metrics.horizontalAdvance(window.ShownText()));
    paint.WindowWidth = size.width;
    paint.WindowHeight = size.height;
    AttractToCorner(settings, window.Screen(), settings.xStart, settings.yStart, size.width, size.height);
    BringOntoScreen(platform::Screens(), settings.xStart, settings.yStart, size.width, size.height);
    window.PlaceWindow(settings.xStart, settings.yStart, size.width, size.height, true);
    // Stored last, as the length the window now fits. A change that alters the width but not the
    // length, such as another font, needs this reset to 0 to be measured.
    paint.LastTextLength = length;
}

QRect ChangedArea(const QImage& before, const QImage& after) {
    const qreal ratio = after.devicePixelRatio();
    const QRect whole(QPoint(0, 0), after.deviceIndependentSize().toSize());
    // The loop below reads both pictures as rows of 32-bit pixels at the same positions, so any
    // mismatch in size, format or ratio means a full redraw.
    if (before.isNull() || before.size() != after.size() || before.format() != after.format() ||
        before.devicePixelRatio() != ratio || after.depth() != 32) {
        return whole;
    }
    if (before.cacheKey() == after.cacheKey()) {
        return {}; // the very same picture
    }
    const int width = after.width();
    const int height = after.height();
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    // The bounds start inverted so that the first differing row sets all four; right stays -1 if
    // no row differs.
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        // Besides skipping equal rows, this guarantees a differing pixel in the row, which is what
        // stops the two scans below; they have no bounds check of their own.
        if (std::memcmp(a, b, rowBytes) == 0) {
            continue;
        }
        int first = 0;
        while (a[first] == b[first]) {
            ++first;
        }
        int last = width - 1;
        while (a[last] == b[last]) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (right < 0) {
        return {};
    }
    // Device pixels back to logical ones, rounded outwards.
    const QRectF area(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio);
    // At ratio 1.5, device columns 4 to 7 span 2.67 to 5.33 and become logical columns 2 to 5.
    // Rounding outwards can pass the picture's edge, hence the intersection.
    return area.toAlignedRect().intersected(whole);
}

// The colour is opaque, so nothing drawn earlier in the rectangle shows through.
void FillClockBackground(QPainter& painter, const QRect& client, const ClockSettings& settings) {
    painter.fillRect(client, ToQColor(BackColorOf(settings)));
}

void DrawClock(QPainter& painter, const QRect& windowRect, const QFont& font, const QString& text,
               const ClockSettings& settings) {
    // The border is part of the window, as WS_BORDER's was; inside it lies the client area. Four
    // fills are far cheaper than stroking a rectangle.
    const QRect r = windowRect;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
    // QRect's bottom() is the last row inside the rectangle, 18 for a height of 19 from 0, so this
    // line stays within the window; right() works likewise.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
    const QRect client = windowRect.adjusted(1, 1, -1, -1);
    FillClockBackground(painter, client, settings);

    // The character cells stay inside the client area, as a client device context keeps them.
    painter.save();
    // Needed because Qt::TextDontClip lets a text larger than its rectangle run over, which would
    // otherwise paint on the border.
    painter.setClipRect(client);
    painter.setFont(font);
    painter.setPen(ToQColor(ForeColorOf(settings)));
    painter.setBackground(ToQColor(BackColorOf(settings)));
    painter.setBackgroundMode(Qt::OpaqueMode);
    // Centred both ways on one line; "&" is drawn as itself.
    painter.drawText(client.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     text);
    // Gives the caller back its own clip, font, pen and background mode.
    painter.restore();
}

} // namespace kirandel
