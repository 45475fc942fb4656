// The clock's line drawn: whole, or only the characters that changed.
#include "window/clock_drawing.h"

#include "resources/colors.h"

#include <algorithm>
#include <cstring>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <string_view>

namespace kirandel {

namespace {

platform::ColorRef ColorAt(std::int16_t index, std::int16_t fallback) {
    const bool inTable = index >= 0 && static_cast<std::size_t>(index) < resources::ColorTable.size();
    return resources::ColorTable[static_cast<std::size_t>(inTable ? index : fallback)];
}

// Advances are compared to the 64th of a pixel the text engine counts in.
constexpr qreal kSameAdvance = 1.0 / 64;

// What a second or the colon puts into a line besides its own characters.
constexpr char16_t kTickingCharacters[] = u"0123456789: ";

// How far the ink of the characters reaches past their advances, left and right; false when a
// character outside the basic plane is among them (its bearings are not asked for).
bool InkReach(const QFontMetricsF& metrics, const QString& text, qreal& left, qreal& right) {
    left = 0;
    right = 0;
    const auto take = [&](QChar c) {
        left = std::max(left, -metrics.leftBearing(c));
        right = std::max(right, -metrics.rightBearing(c));
    };
    for (const QChar c : text) {
        if (c.isSurrogate()) {
            return false;
        }
        take(c);
    }
    for (const char16_t c : std::u16string_view(kTickingCharacters)) {
        take(QChar(c));
    }
    return true;
}

// Drawn on the baseline itself: a layout drawn from its top would put the baseline where rounding
// takes it.
void DrawLine(QPainter& painter, const QString& text, qreal left, int baseline) {
    painter.drawText(QPointF(left, baseline), text);
}

// The measure of one line, not wrapped; trailing blanks count, as they do in the window's width.
struct LaidOutLine {
    LaidOutLine(const QString& text, const QFont& font, QPaintDevice* device) : layout(text, font, device) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }
    qreal Width() const { return line.isValid() ? line.horizontalAdvance() : 0; }

    QTextLayout layout;
    QTextLine line;
};

// The text's area: the client area less one pixel all round.
QRect TextArea(const QRect& windowRect) {
    return windowRect.adjusted(2, 2, -2, -2);
}

void SetTextColours(QPainter& painter, const QFont& font, const ClockSettings& settings) {
    painter.setFont(font);
    painter.setPen(ToQColor(ForeColorOf(settings)));
}

} // namespace

platform::ColorRef ForeColorOf(const ClockSettings& settings) {
    return ColorAt(settings.ForeColor, resources::kDefaultForeColor);
}

platform::ColorRef BackColorOf(const ClockSettings& settings) {
    return ColorAt(settings.BackColor, resources::kDefaultBackColor);
}

QColor ToQColor(platform::ColorRef color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QRect ChangedArea(const QImage& before, const QImage& after) {
    const qreal ratio = after.devicePixelRatio();
    const QRect whole(QPoint(0, 0), after.deviceIndependentSize().toSize());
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
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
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
    return area.toAlignedRect().intersected(whole);
}

void FillClockBackground(QPainter& painter, const QRect& client, const ClockSettings& settings) {
    painter.fillRect(client, ToQColor(BackColorOf(settings)));
}

void DrawClock(QPainter& painter, const QRect& windowRect, const QFont& font, const QString& text,
               const ClockSettings& settings, ClockLineLayout* layout) {
    // The border is part of the window, as WS_BORDER's was; inside it lies the client area. Four
    // fills are far cheaper than stroking a rectangle.
    const QRect r = windowRect;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
    const QRect client = windowRect.adjusted(1, 1, -1, -1);
    FillClockBackground(painter, client, settings);

    // The character cells stay inside the client area, as a client device context keeps them; the
    // cells' background is the client area's own. "&" is drawn as itself.
    painter.save();
    painter.setClipRect(client);
    SetTextColours(painter, font, settings);
    const LaidOutLine line(text, font, painter.device());
    const QRect area = TextArea(windowRect);
    const QFontMetrics metrics(font);
    // Centred down as DT_VCENTER centres: the cell of ascent and descent, the division truncating
    // toward zero even where the cell is higher than the area.
    const int cell = metrics.ascent() + metrics.descent();
    const int baseline = area.top() + (area.height() - cell) / 2 + metrics.ascent();
    const qreal left = area.left() + (area.width() - line.Width()) / 2;
    DrawLine(painter, text, left, baseline);
    painter.restore();

    if (layout != nullptr) {
        const QFontMetricsF exact(font);
        // The reach of the line's own characters and of the ticking ones; the font's widest otherwise.
        if (!InkReach(exact, text, layout->reachLeft, layout->reachRight)) {
            layout->reachLeft = std::max<qreal>(0, -exact.minLeftBearing());
            layout->reachRight = std::max<qreal>(0, -exact.minRightBearing());
        }
        layout->baseline = baseline;
        layout->x.resize(static_cast<std::size_t>(text.size()) + 1);
        for (qsizetype i = 0; i <= text.size(); ++i) {
            layout->x[static_cast<std::size_t>(i)] =
                left + (line.line.isValid() ? line.line.cursorToX(static_cast<int>(i)) : 0);
        }
    }
}

std::optional<ChangedCharacters> FindChangedCharacters(const QRect& windowRect, const QString& before,
                                                       const QString& after, const ClockLineLayout& layout) {
    const qsizetype n = after.size();
    if (before.size() != n || layout.x.size() != static_cast<std::size_t>(n) + 1) {
        return std::nullopt;
    }
    ChangedCharacters change;
    qsizetype& first = change.first;
    while (first < n && before[first] == after[first]) {
        ++first;
    }
    if (first == n) {
        change.first = change.last = change.from = change.to = n;
        return change; // nothing differs: an empty strip
    }
    qsizetype& last = change.last; // the changed characters are [first, last)
    last = n;
    while (last > first && before[last - 1] == after[last - 1]) {
        --last;
    }
    // A character outside the basic plane is two code units: never split.
    while (first > 0 && after[first].isLowSurrogate()) {
        --first;
    }
    while (last < n && after[last].isLowSurrogate()) {
        ++last;
    }
    const auto x = [&](qsizetype i) { return layout.x[static_cast<std::size_t>(i)]; };
    // Ink may reach past a character's advance: the strip takes that in, and the neighbours whose ink
    // reaches into the strip are drawn again with the changed characters.
    const QRect client = windowRect.adjusted(1, 1, -1, -1);
    change.strip = QRectF(QPointF(x(first) - layout.reachLeft, client.top()),
                          QPointF(x(last) + layout.reachRight, client.bottom() + 1))
                       .toAlignedRect()
                       .intersected(client);
    qsizetype& from = change.from;
    from = first;
    while (from > 0 && x(from) + layout.reachRight > change.strip.left()) {
        --from;
    }
    qsizetype& to = change.to;
    to = last;
    while (to < n && x(to) - layout.reachLeft < change.strip.right() + 1) {
        ++to;
    }
    while (from > 0 && after[from].isLowSurrogate()) {
        --from;
    }
    while (to < n && after[to].isLowSurrogate()) {
        ++to;
    }
    return change;
}

bool DrawChangedCharacters(QPainter& painter, const QFont& font, const QString& after,
                           const ClockSettings& settings, const ClockLineLayout& layout,
                           const ChangedCharacters& change) {
    if (change.strip.isEmpty()) {
        return true;
    }
    const auto x = [&](qsizetype i) { return layout.x[static_cast<std::size_t>(i)]; };
    const QFontMetricsF metrics(font);
    // The characters' own advances, without shaping: a run whose advances add up to the room the
    // line gave it was laid out without kerning or shaping across it.
    const auto fits = [&](qsizetype from, qsizetype to) {
        qreal sum = 0;
        for (qsizetype i = from; i < to; ++i) {
            if (after[i].isSurrogate()) {
                return false;
            }
            sum += metrics.horizontalAdvance(after[i]);
        }
        return std::abs(sum - (x(to) - x(from))) <= kSameAdvance;
    };
    // The characters around keep their places only when the new ones take the room the old had; and
    // drawn alone, the characters drawn again must take the room they took in the line.
    if (!fits(change.first, change.last) || !fits(change.from, change.to)) {
        return false;
    }
    // A character whose ink reaches further than the line was laid out for would be cut at the strip.
    qreal left = 0;
    qreal right = 0;
    if (!InkReach(metrics, after, left, right) || left > layout.reachLeft + kSameAdvance ||
        right > layout.reachRight + kSameAdvance) {
        return false;
    }
    painter.save();
    painter.setClipRect(change.strip);
    FillClockBackground(painter, change.strip, settings);
    SetTextColours(painter, font, settings);
    DrawLine(painter, after.mid(change.from, change.to - change.from), x(change.from), layout.baseline);
    painter.restore();
    return true;
}

std::optional<QRect> RedrawChangedCharacters(QPainter& painter, const QRect& windowRect, const QFont& font,
                                             const QString& before, const QString& after,
                                             const ClockSettings& settings, const ClockLineLayout& layout) {
    const std::optional<ChangedCharacters> change = FindChangedCharacters(windowRect, before, after, layout);
    if (!change || !DrawChangedCharacters(painter, font, after, settings, layout, *change)) {
        return std::nullopt;
    }
    return change->strip;
}

} // namespace kirandel
