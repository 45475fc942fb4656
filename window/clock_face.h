// The clock's face: the pictures of its line, the strips of changed characters kept, and the
// seconds planned up to the next minute, sent through the X server's pictures of the window.
#pragma once

#include "core/calendar.h"
#include "platform/color.h"
#include "platform/desktop/server_pictures.h"
#include "window/clock_drawing.h"
#include "window/clock_state.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kirandel {

// Knows the window only by its size and pixel ratio: nothing of mouse, focus or moves. Converting and
// drawing text are the dearest parts of a tick, so the face keeps the last two texts converted and
// the last two pictures (with a blinking colon the clock mostly shows one of two), draws a new
// picture from the one on the screen where only some characters changed, and keeps those strips:
// with seconds shown, after a minute every tick finds its strip kept. A tick sends only what differs
// from the screen: a picture shown once goes straight into the window, one shown again from the
// server's copy, one made with a kept strip by copying that strip alone.
class ClockFace {
public:
    // Strips kept: a minute of seconds. With seconds shown a minute uses about 70 (each last digit
    // with the ten before it, each new ten with the minute's digit before it, the new minute); the
    // one used longest ago makes room.
    static constexpr std::size_t kKeptStrips = 96;

    ClockFace() = default;
    ClockFace(const ClockFace&) = delete;
    ClockFace& operator=(const ClockFace&) = delete;

    // The pictures the face is sent through, or none (off X11): the window then draws the face
    // through the toolkit. What other pictures kept is forgotten. Not while a plan runs.
    void SetPictures(platform::ServerPictures* pictures);

    // A clock text (CP932) as the toolkit's string; a second that ticks converts only its digits.
    const QString& TextOf(const std::string& bytes);

    // A paint of the state's text in a window of `size` at `pixelRatio`: makes its picture (kept, or
    // drawn from the one on the screen, or drawn whole) and returns the area in which it differs from
    // the screen, in logical pixels; empty when there is nothing to send.
    QRect Prepare(const ClockState& state, QSize size, qreal pixelRatio);
    const QImage& Prepared() const;
    // Sends that area of the prepared picture through the pictures: the screen then shows it. False
    // (nothing sent) without pictures or when the picture cannot go so.
    bool Send(const QRect& area);
    // The window drew the prepared picture itself: the screen shows it.
    void DrawnByWindow();
    // The toolkit paints the window whole (an Expose, a repaint): the picture of the state's text,
    // which the screen then shows.
    const QImage& PaintWhole(const ClockState& state, QSize size, qreal pixelRatio);
    // What the screen shows as far as the face knows; null before the first picture.
    const QImage& OnScreen() const { return onScreen_; }
    // The strips kept now.
    std::size_t StripCount() const { return strips_.size(); }

    // After a paint: plans the seconds from `now` + 1 up to the next minute whose pictures the
    // pictures keep (the prepared slots, the stored strips), to be sent at their ticks. The seconds
    // end early at a new length, or at one that needs a strip not kept yet: the window paints that
    // one itself. Returns how many seconds were planned; 0 with no pictures, nothing on the screen, a
    // plan running, or when the second has turned since the paint.
    std::size_t PlanAhead(const ClockState& state, QSize size, TimeValue now);
    bool Planned() const { return !plan_.empty(); }
    // Whether PlanAhead may plan: pictures, something known on the screen, no plan running.
    bool CanPlan() const { return plan_.empty() && pictures_ != nullptr && !onScreen_.isNull(); }
    // Ends the plan. The picture its sent seconds left is then the one on the screen, and the state's
    // colon and text are those of the last second sent: a paint of the state after it (the toolkit's,
    // for an Expose) shows the screen as it was, not the second the window itself painted last.
    // Returns how many of its seconds were sent; with none the state is left as it is.
    std::size_t EndPlan(ClockState& state);

private:
    // What a picture of the window is drawn for besides its text.
    struct PictureLook {
        QSize size;
        platform::ColorRef fore = 0;
        platform::ColorRef back = 0;
        QFont font;
        qreal pixelRatio = 1;
        bool operator==(const PictureLook&) const = default;
    };
    struct Rendering {
        QString text;
        PictureLook look;
        QImage image;
        ClockLineLayout layout; // where the text went
        bool stored = false;    // in the pictures' slot of the same index
        int sends = 0;          // how often it was sent: only a picture sent again is worth a slot
        // The area in which it differs from the picture of that cache key, found once.
        qint64 differsFromKey = 0;
        QRect differs;
        // The kept strip that makes it from that picture, or -1: sent, the strip is copied alone.
        std::ptrdiff_t strip = -1;
    };
    // A strip of changed characters, by where it lies and what it holds.
    struct StripKey {
        qsizetype from = 0;
        qsizetype to = 0;
        QString characters;
        bool operator==(const StripKey&) const = default;
    };
    struct Strip {
        StripKey key;
        QImage image;           // device pixels of the strip
        QPoint at;              // where it lies in the window, in device pixels
        int stored = -1;        // its number in the pictures, once it was sent
        std::uint64_t used = 0; // when it was last drawn, copied or planned (stripUses_)
    };
    // A second of a plan: the colon after it, the rendering it leaves on the screen (or -1 for one
    // made of strips), the strip it sends (or -1), and its text as the toolkit's string and as composed.
    struct PlannedSecond {
        bool colon = true;
        std::ptrdiff_t picture = -1;
        std::ptrdiff_t strip = -1;
        QString text;
        std::string bytes;
    };
    struct Conversion {
        std::string bytes;
        QString text;
    };

    // The picture for the state's text, from the two kept or drawn anew; its index.
    std::size_t Render(const ClockState& state, QSize size, qreal pixelRatio);
    // Finds the area in which the rendering differs from `from`, unless it was found for that picture.
    static void CompareWith(Rendering& r, const QImage& from);
    // The area of a picture into the window through the pictures; false when it cannot go so.
    bool SendThroughPictures(std::size_t rendering, const QRect& area);
    // Keeps a new strip, in place of the one used longest ago when there are enough; its index.
    std::ptrdiff_t KeepStrip(Strip strip);
    void DropStrips();
    // The picture the first `sent` seconds of the plan left becomes the one on the screen.
    void TakeScreenOfPlan(std::size_t sent);

    platform::ServerPictures* pictures_ = nullptr;
    std::array<Conversion, 2> conversions_;
    std::size_t nextConversion_ = 0;
    std::array<Rendering, 2> renderings_;
    std::size_t nextRendering_ = 0;
    std::size_t prepared_ = 0;
    // The strips drawn since the line was last laid out.
    std::vector<Strip> strips_;
    std::uint64_t stripUses_ = 0;
    // The strips were drawn for this look and layout: a picture drawn whole with the same keeps them.
    PictureLook stripLook_;
    ClockLineLayout stripLayout_;
    // What the screen shows: a tick sends only what differs from it (mostly the colon, or nothing).
    QImage onScreen_;
    // The seconds of the plan running; none while no plan runs.
    std::vector<PlannedSecond> plan_;
    std::ptrdiff_t planBase_ = -1; // the rendering on the screen when the plan was made
};

} // namespace kirandel
