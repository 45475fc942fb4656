// The face's pictures, its kept strips and its plan of seconds.
#include "window/clock_face.h"

#include "core/cities.h"
#include "core/display_text.h"
#include "core/time_source.h"
#include "platform/text_codec.h"
#include "window/clock_sizing.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace kirandel {

namespace {

// The device pixels that cover an area of logical pixels.
QRect DeviceRect(const QRect& area, qreal ratio) {
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
}

// Copies a strip of device pixels into a picture with its top left corner at `at`.
void CopyStrip(QImage& into, const QImage& strip, QPoint at) {
    for (int row = 0; row < strip.height(); ++row) {
        std::memcpy(into.scanLine(at.y() + row) + at.x() * 4, strip.constScanLine(row),
                    static_cast<std::size_t>(strip.width()) * 4);
    }
}

// The time of a planned second, for the text it will show.
class InstantSource final : public TimeSource {
public:
    TimeValue Now() const override { return at; }
    TimeValue at = 0;
};

} // namespace

void ClockFace::SetPictures(platform::ServerPictures* pictures) {
    if (pictures == pictures_) {
        return;
    }
    pictures_ = pictures;
    for (Rendering& each : renderings_) {
        each.stored = false;
    }
    for (Strip& strip : strips_) {
        strip.stored = -1;
    }
}

const QString& ClockFace::TextOf(const std::string& bytes) {
    for (const Conversion& entry : conversions_) {
        if (entry.bytes == bytes) {
            return entry.text;
        }
    }
    // A second that ticks changes digits only: the last text converted, with those replaced.
    const Conversion& last = conversions_[(nextConversion_ + conversions_.size() - 1) % conversions_.size()];
    std::optional<QString> changed = platform::FromCp932Changed(last.bytes, last.text, bytes);
    Conversion& entry = conversions_[nextConversion_];
    nextConversion_ = (nextConversion_ + 1) % conversions_.size();
    entry.bytes = bytes;
    entry.text = changed ? *std::move(changed) : platform::FromCp932(entry.bytes);
    return entry.text;
}

QRect ClockFace::Prepare(const ClockState& state, QSize size, qreal pixelRatio) {
    prepared_ = Render(state, size, pixelRatio);
    Rendering& r = renderings_[prepared_];
    CompareWith(r, onScreen_);
    return r.differs;
}

void ClockFace::CompareWith(Rendering& r, const QImage& from) {
    // Nothing known of the screen (a null picture, whose key is that of no picture yet compared): all.
    if (from.isNull() || r.differsFromKey != from.cacheKey()) {
        r.differsFromKey = from.cacheKey();
        r.differs = ChangedArea(from, r.image);
        r.strip = -1;
    }
}

const QImage& ClockFace::Prepared() const {
    return renderings_[prepared_].image;
}

bool ClockFace::Send(const QRect& area) {
    if (pictures_ == nullptr || !SendThroughPictures(prepared_, area)) {
        return false;
    }
    Rendering& r = renderings_[prepared_];
    ++r.sends;
    onScreen_ = r.image;
    return true;
}

void ClockFace::DrawnByWindow() {
    onScreen_ = renderings_[prepared_].image;
}

const QImage& ClockFace::PaintWhole(const ClockState& state, QSize size, qreal pixelRatio) {
    onScreen_ = renderings_[Render(state, size, pixelRatio)].image;
    return onScreen_;
}

bool ClockFace::SendThroughPictures(std::size_t rendering, const QRect& area) {
    Rendering& r = renderings_[rendering];
    // A picture made from the one on the screen with a kept strip: the strip is copied alone, from its
    // copy in the server.
    if (!r.stored && r.strip >= 0 && area == r.differs) {
        Strip& strip = strips_[static_cast<std::size_t>(r.strip)];
        if (strip.stored < 0) {
            strip.stored = pictures_->StoreStrip(strip.image);
        }
        if (pictures_->ShowStrip(strip.stored, strip.at)) {
            return true;
        }
    }
    // A picture seen once (every second with seconds shown) goes straight to the window, only the area
    // that changed; one that comes again (the blinking colon) is kept in the server.
    const auto slot = static_cast<int>(rendering);
    const QRect device = DeviceRect(area, r.image.devicePixelRatio());
    if (r.stored || (r.sends > 0 && pictures_->Store(slot, r.image))) {
        r.stored = true;
        pictures_->Show(slot, device);
        return true;
    }
    return pictures_->Put(r.image, device);
}

std::size_t ClockFace::Render(const ClockState& state, QSize size, qreal pixelRatio) {
    const QString& text = TextOf(state.text.Text());
    const QRect window(QPoint(0, 0), size);
    const PictureLook look{size, ForeColorOf(state.settings), BackColorOf(state.settings), state.clockFont,
                           pixelRatio};
    const auto sameWindow = [&](const Rendering& r) { return !r.image.isNull() && r.look == look; };
    for (std::size_t i = 0; i < renderings_.size(); ++i) {
        const Rendering& r = renderings_[i];
        if (sameWindow(r) && r.text == text) {
            return i;
        }
    }
    const std::size_t index = nextRendering_;
    nextRendering_ = (nextRendering_ + 1) % renderings_.size();
    // The picture on the screen, if the new one can start from it: only the characters that changed
    // are drawn, and the area that differs is known without comparing pictures.
    const Rendering* base = nullptr;
    for (const Rendering& r : renderings_) {
        if (&r != &renderings_[index] && sameWindow(r) && r.image.cacheKey() == onScreen_.cacheKey() &&
            r.text.size() == text.size()) {
            base = &r;
        }
    }
    Rendering& r = renderings_[index];
    Rendering drawn;
    drawn.text = text;
    drawn.look = look;
    if (base != nullptr) {
        const std::optional<ChangedCharacters> change =
            FindChangedCharacters(window, base->text, text, base->layout);
        if (change && !change->strip.isEmpty()) {
            // Into the picture this one replaces, when it fits: its memory and its paint engine are kept.
            drawn.image = std::move(r.image);
            if (drawn.image.size() != base->image.size() || drawn.image.format() != base->image.format()) {
                drawn.image = QImage(base->image.size(), base->image.format());
            }
            drawn.image.setDevicePixelRatio(pixelRatio);
            std::memcpy(drawn.image.bits(), base->image.constBits(),
                        static_cast<std::size_t>(base->image.sizeInBytes()));
            const QRect device = DeviceRect(change->strip, pixelRatio).intersected(drawn.image.rect());
            StripKey key{change->from, change->to, text.mid(change->from, change->to - change->from)};
            const auto kept = std::find_if(strips_.begin(), strips_.end(),
                                           [&](const Strip& strip) { return strip.key == key; });
            bool done = false;
            if (kept != strips_.end() && kept->image.size() == device.size()) {
                CopyStrip(drawn.image, kept->image, device.topLeft());
                done = true;
                drawn.strip = kept - strips_.begin();
                kept->used = ++stripUses_;
            } else {
                QPainter painter(&drawn.image);
                done = DrawChangedCharacters(painter, state.clockFont, text, state.settings, base->layout,
                                             *change);
                painter.end();
                if (done) {
                    drawn.strip = KeepStrip({std::move(key), drawn.image.copy(device), device.topLeft()});
                }
            }
            if (done) {
                drawn.layout = base->layout;
                drawn.differsFromKey = base->image.cacheKey();
                drawn.differs = change->strip;
                r = std::move(drawn);
                return index;
            }
        }
    }
    drawn.image = QImage(size * pixelRatio, QImage::Format_RGB32);
    drawn.image.setDevicePixelRatio(pixelRatio);
    {
        QPainter painter(&drawn.image);
        DrawClock(painter, window, state.clockFont, text, state.settings, &drawn.layout);
    }
    // Strips drawn for another layout (or font, colours, size) are dropped; the same line keeps them.
    if (stripLook_ != drawn.look || stripLayout_ != drawn.layout) {
        DropStrips();
        stripLook_ = drawn.look;
        stripLayout_ = drawn.layout;
    }
    r = std::move(drawn);
    return index;
}

std::ptrdiff_t ClockFace::KeepStrip(Strip strip) {
    strip.used = ++stripUses_;
    if (strips_.size() < kKeptStrips) {
        strips_.push_back(std::move(strip));
        return static_cast<std::ptrdiff_t>(strips_.size()) - 1;
    }
    const auto oldest = std::min_element(strips_.begin(), strips_.end(),
                                         [](const Strip& a, const Strip& b) { return a.used < b.used; });
    const std::ptrdiff_t index = oldest - strips_.begin();
    if (oldest->stored >= 0 && pictures_ != nullptr) {
        pictures_->DropStrip(oldest->stored);
    }
    for (Rendering& each : renderings_) {
        if (each.strip == index) {
            each.strip = -1;
        }
    }
    *oldest = std::move(strip);
    return index;
}

void ClockFace::DropStrips() {
    if (strips_.empty()) {
        return;
    }
    strips_.clear();
    for (Rendering& each : renderings_) {
        each.strip = -1;
    }
    if (pictures_ != nullptr) {
        pictures_->DropStrips();
    }
}

std::size_t ClockFace::PlanAhead(const ClockState& state, QSize size, TimeValue now) {
    if (!CanPlan()) {
        return 0;
    }
    std::ptrdiff_t picture = -1; // the kept rendering on the screen
    for (std::size_t i = 0; i < renderings_.size(); ++i) {
        if (!renderings_[i].image.isNull() && renderings_[i].image.cacheKey() == onScreen_.cacheKey()) {
            picture = static_cast<std::ptrdiff_t>(i);
        }
    }
    if (picture < 0) {
        return 0;
    }
    const ClockSettings& settings = state.settings;
    const Rendering& start = renderings_[static_cast<std::size_t>(picture)];
    const CityRecord& city = ShownCity(settings.CityTable, settings.CurrentCity);
    InstantSource at;
    at.at = now;
    PaintState paint = state.paint;
    ClockTextBuffer text;
    ComposeClockText(settings.Form, city, paint.ColonVisible, at, text);
    if (text.Text() != state.text.Text()) {
        return 0; // the second turned since the paint; its tick is due
    }
    const QRect window(QPoint(0, 0), size);
    const qreal ratio = start.look.pixelRatio;
    const QRect whole(QPoint(0, 0), start.image.size());
    std::string bytes = state.text.Text();
    QString before = start.text;
    std::vector<std::vector<platform::ServerPictures::PlannedCopy>> seconds;
    std::vector<PlannedSecond> plan;
    const auto base = picture;
    // Up to the next minute: a new minute is the window's own (its alarms, its chime, a new text).
    for (TimeValue second = at.at + 1; second % 60 != 0; ++second) {
        paint.ColonVisible = ColonForPaint(settings.Form, paint);
        at.at = second;
        ComposeClockText(settings.Form, city, paint.ColonVisible, at, text);
        if (static_cast<std::int16_t>(text.Length()) != state.paint.LastTextLength) {
            break; // the window changes its size
        }
        std::optional<QString> changed = platform::FromCp932Changed(bytes, before, text.Text());
        QString after = changed ? *std::move(changed) : platform::FromCp932(text.Text());
        std::vector<platform::ServerPictures::PlannedCopy> copies;
        std::ptrdiff_t stripSent = -1;
        if (after != before) {
            std::ptrdiff_t kept = -1;
            for (std::size_t i = 0; i < renderings_.size(); ++i) {
                const Rendering& r = renderings_[i];
                if (r.stored && r.text == after && r.look == start.look) {
                    kept = static_cast<std::ptrdiff_t>(i);
                }
            }
            if (kept >= 0) {
                Rendering& r = renderings_[static_cast<std::size_t>(kept)];
                QRect area = whole;
                if (picture >= 0) {
                    CompareWith(r, renderings_[static_cast<std::size_t>(picture)].image);
                    area = DeviceRect(r.differs, ratio);
                }
                copies.push_back({static_cast<int>(kept), area, -1, {}});
                picture = kept;
            } else {
                const std::optional<ChangedCharacters> change =
                    FindChangedCharacters(window, before, after, start.layout);
                if (!change || change->strip.isEmpty()) {
                    break;
                }
                const QRect device = DeviceRect(change->strip, ratio).intersected(whole);
                const StripKey key{change->from, change->to,
                                   after.mid(change->from, change->to - change->from)};
                const auto strip = std::find_if(strips_.begin(), strips_.end(), [&](const Strip& each) {
                    return each.key == key && each.stored >= 0 && each.image.size() == device.size();
                });
                if (strip == strips_.end()) {
                    break; // drawn at that second, and kept from then on
                }
                copies.push_back({-1, {}, strip->stored, strip->at});
                stripSent = strip - strips_.begin();
                strip->used = ++stripUses_; // sent by the plan: in use as much as one drawn
                picture = -1;
            }
        }
        seconds.push_back(std::move(copies));
        plan.push_back({paint.ColonVisible, picture, stripSent, after, text.Text()});
        bytes = text.Text();
        before = std::move(after);
    }
    if (seconds.empty() || !pictures_->PlanSeconds(now + 1, seconds)) {
        return 0;
    }
    plan_ = std::move(plan);
    planBase_ = base;
    return seconds.size();
}

std::size_t ClockFace::EndPlan(ClockState& state) {
    if (plan_.empty()) {
        return 0;
    }
    const std::size_t sent = pictures_ != nullptr ? pictures_->EndPlan() : 0;
    if (sent > 0) {
        // Where those seconds left the colon, the text and the screen.
        state.paint.ColonVisible = plan_[sent - 1].colon;
        state.text.Assign(plan_[sent - 1].bytes);
        TakeScreenOfPlan(sent);
    }
    plan_.clear();
    return sent;
}

void ClockFace::TakeScreenOfPlan(std::size_t sent) {
    const std::ptrdiff_t last = plan_[sent - 1].picture;
    if (last >= 0) {
        onScreen_ = renderings_[static_cast<std::size_t>(last)].image;
        return;
    }
    // Strips over the last kept picture: the same picture is made here, so that the next second's
    // characters are drawn into it and their strip is kept too (the tens of the seconds, at :10).
    std::size_t from = sent;
    while (from > 0 && plan_[from - 1].picture < 0) {
        --from;
    }
    const std::ptrdiff_t kept = from > 0 ? plan_[from - 1].picture : planBase_;
    const Rendering& start = renderings_[static_cast<std::size_t>(kept)];
    Rendering made;
    made.text = plan_[sent - 1].text;
    made.look = start.look;
    made.layout = start.layout;
    made.image = start.image.copy();
    made.sends = 1;
    for (std::size_t i = from; i < sent; ++i) {
        if (plan_[i].strip < 0) {
            continue;
        }
        const Strip& strip = strips_[static_cast<std::size_t>(plan_[i].strip)];
        CopyStrip(made.image, strip.image, strip.at);
    }
    Rendering& slot = renderings_[nextRendering_];
    nextRendering_ = (nextRendering_ + 1) % renderings_.size();
    slot = std::move(made);
    onScreen_ = slot.image;
}

} // namespace kirandel
