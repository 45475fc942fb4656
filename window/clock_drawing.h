// Drawing the clock's line: its colours, the whole picture, and the characters that changed alone.
#pragma once

#include "platform/color.h"
#include "settings/clock_settings.h"

#include <QColor>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;
class QFont;
class QImage;
class QString;

namespace kirandel {

// The colours of the settings' indexes; out of range, kDefaultForeColor and kDefaultBackColor.
platform::ColorRef ForeColorOf(const ClockSettings& settings);
platform::ColorRef BackColorOf(const ClockSettings& settings);
QColor ToQColor(platform::ColorRef color);

// The background fill: the whole client area in the background colour.
void FillClockBackground(QPainter& painter, const QRect& client, const ClockSettings& settings);

// The part of the window that differs between two pictures of it, in logical pixels: all of it when
// the sizes differ, nothing when they are equal.
QRect ChangedArea(const QImage& before, const QImage& after);

// Where DrawClock put the text, in the window's logical pixels: the left edge of each character and
// the end of the last (x has one entry more than the text), and the baseline.
// How far ink may reach past a character's advance, left and right, in the font.
struct ClockLineLayout {
    std::vector<qreal> x;
    int baseline = 0;
    qreal reachLeft = 0;
    qreal reachRight = 0;
    bool operator==(const ClockLineLayout&) const = default;
};

// Draws the window: background, the 1-pixel black border, the text centred in the colours (across,
// by its advance; down, the line of the font's ascent and descent, as DT_VCENTER centres it).
// `layout`, when given, receives where the text went.
void DrawClock(QPainter& painter, const QRect& windowRect, const QFont& font, const QString& text,
               const ClockSettings& settings, ClockLineLayout* layout = nullptr);

// Draws `after` over a picture DrawClock made of `before` (same length, font, colours and window),
// only where their characters differ: a second that turns costs the width of a digit, not the line.
// Returns the area drawn (empty when nothing differs), or nothing when the characters around would
// not keep their places (another width, shaping across them); the caller then draws the whole line.
// The characters [first, last) differ; [from, to) are drawn again into `strip` (the changed ones and
// the neighbours whose ink reaches it).
struct ChangedCharacters {
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    QRect strip;
};

// RedrawChangedCharacters in two steps, so that a caller may keep what the second drew: where the
// change lies (nothing for texts of different lengths; an empty strip when nothing differs), and the
// drawing (false, with nothing drawn, when the characters around would not keep their places).
std::optional<ChangedCharacters> FindChangedCharacters(const QRect& windowRect, const QString& before,
                                                       const QString& after, const ClockLineLayout& layout);
bool DrawChangedCharacters(QPainter& painter, const QFont& font, const QString& after,
                           const ClockSettings& settings, const ClockLineLayout& layout,
                           const ChangedCharacters& change);

std::optional<QRect> RedrawChangedCharacters(QPainter& painter, const QRect& windowRect, const QFont& font,
                                             const QString& before, const QString& after,
                                             const ClockSettings& settings, const ClockLineLayout& layout);

} // namespace kirandel
