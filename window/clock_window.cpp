// The clock window's event handling: creation, tick, paint, moves, mouse, close.
#include "clock_window.h"

#include "clock_accessibility.h"
#include "dialogs/message_boxes.h"
#include "placement.h"
#include "platform/desktop/popup_window.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_codec.h"
#include "settings/settings_store.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace kirandel {

namespace {

ClockWindow* gMainWindow = nullptr;

// Strips kept: a minute of seconds.
// With seconds shown a minute uses about 70 (each last digit with the ten before it, each new ten with
// the minute's digit before it, the new minute); the one used longest ago makes room.
constexpr std::size_t kKeptStrips = 96;

// The device pixels that cover an area of logical pixels.
QRect DeviceRect(const QRect& area, qreal ratio) {
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
}

std::int16_t Coordinate(int value) {
    return static_cast<std::int16_t>(value);
}

std::int64_t MonotonicMs() {
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

ClockWindow* MainWindowHandle(ClockWindow* window) {
    if (window != nullptr) {
        gMainWindow = window;
    }
    return gMainWindow;
}

void RestartTick(int /*timerId: the clock has one timer*/, int periodMs) {
    if (ClockWindow* window = MainWindowHandle(); window != nullptr) {
        window->Tick().Start(periodMs);
    }
}

bool IsScreenSaverActive(const ClockSettings& settings, ClockDesktop& desktop) {
    if (!settings.ScreenSaverCheck) {
        return false;
    }
    // An empty name, which only a hand-edited file gives, would be found in every class and hide the
    // clock, its menu with it, for good.
    const bool classMatches = !settings.ScreenSaverName.empty() &&
                              desktop.ActiveWindowClass().find(settings.ScreenSaverName) != std::string::npos;
    return classMatches || desktop.SessionScreenSaverActive();
}

ClockWindow::ClockWindow(const TimeSource& clock, ClockDesktop& desktop, std::filesystem::path settingsFile,
                         ClockHooks hooks)
    : clock_(clock), desktop_(desktop), settingsFile_(std::move(settingsFile)), hooks_(std::move(hooks)) {
    accessibility_ = std::make_unique<ClockAccessibility>(*this);
    setWindowTitle(QString::fromLatin1(kClockTitle));
    setCursor(Qt::SizeAllCursor);
    platform::SetUpPopupWindow(*this, true, kClockInstanceName, kClockClassName);
    connect(&tick_, &platform::SecondTick::Tick, this, &ClockWindow::OnTick);
}

ClockWindow::~ClockWindow() {
    desktop_.SetChangeCallback({});
    EndPlan();
    if (gMainWindow == this) {
        gMainWindow = nullptr;
    }
}

void ClockWindow::Create() {
    MainWindowHandle(this);
    // A screen saver or an active window that changes may hide the clock at the next second.
    desktop_.SetChangeCallback([this] { TickEachSecond(); });
    reports_ = std::make_unique<platform::WindowReports>(
        *this, [this](QPoint position, int reports) { WindowReported(position, reports); });
    int error = 0;
    switch (const SettingsFileState state = LoadSettings(settingsFile_, settings_, &error)) {
    case SettingsFileState::TooLarge:
    case SettingsFileState::LinkRefused:
        leftAloneError_ = state == SettingsFileState::TooLarge ? EFBIG : EACCES;
        QMetaObject::invokeMethod(
            this, [this, state] { SayTheFileWasLeftAlone(state); }, Qt::QueuedConnection);
        break;
    case SettingsFileState::FirstStartUnsaved:
        // The clock runs on what it found; the user learns that nothing of it will last.
        QMetaObject::invokeMethod(
            this, [this, error] { SaveFailedMessage(this, settingsFile_, error); }, Qt::QueuedConnection);
        break;
    case SettingsFileState::Usable:
        break;
    }
    settings_.CurrentCity = 0;
    platform::CollectFontFamilies(fontFamilies_);
    ApplyWindowSettings(*this);
    PaintClock(*this);
    tick_.Start(kTickPeriodMs);
}

void ClockWindow::SayTheFileWasLeftAlone(SettingsFileState state) {
    const QString why = state == SettingsFileState::TooLarge
                            ? QString::fromUtf8("は大きすぎる (%1 MB を超える) ため")
                                  .arg(kSettingsFileMaxBytes / (1024 * 1024))
                            : QString::fromUtf8("はほかのユーザーのファイルへのリンクのため");
    const QString text =
        QString::fromUtf8("設定ファイル %1 %2、読み込みも書き込みもせずにそのまま残しました。\n"
                          "時計は既定の設定で動いています。設定を変えても保存されません。")
            .arg(QString::fromStdString(settingsFile_.string()), why);
    platform::MessageBox(this, platform::Cp932Lossy(text),
                         platform::Cp932Lossy(QString::fromUtf8("キランデル")),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void ClockWindow::OnTick() {
    EndPlan();
    if (IsScreenSaverActive(settings_, desktop_)) {
        if (!clockHidden_) {
            hide();
            clockHidden_ = true;
        }
        return;
    }
    if (clockHidden_) {
        clockHidden_ = false;
        if (hooks_.PassOverEvents) {
            hooks_.PassOverEvents(*this);
        }
        platform::ShowWithoutActivating(*this);
        RestartTick(kTickTimerId, kTickPeriodMs);
    }
    // The paint the invalidation asks for, at once: the tick has nothing else to wait for.
    paintQueued_ = true;
    HandlePaint();
}

void ClockWindow::Command(int commandId) {
    if (hooks_.DoCommand) {
        hooks_.DoCommand(*this, commandId);
    }
    GiveFocusBack(true);
}

bool ClockWindow::QueryEndSession() {
    SavePositionSayingFailure(false);
    return true;
}

void ClockWindow::CloseByUser() {
    closeByUser_ = true;
    close();
    closeByUser_ = false;
}

void ClockWindow::SavePositionSayingFailure(bool toUser) {
    int error = 0;
    if (SavePosition(settingsFile_, settings_, &error)) {
        return;
    }
    if (toUser) {
        SaySaveFailed(error);
        return;
    }
    // A session's end or a signal: nobody is there to answer a box.
    std::fprintf(stderr, "kirandel: the position could not be saved to %s: %s\n", settingsFile_.c_str(),
                 std::error_code(error, std::generic_category()).message().c_str());
}

void ClockWindow::SaySaveFailed(int error) {
    // A file said at the start to be left alone, changes unsaved included, is not said again.
    if (leftAloneError_ == 0 || error != leftAloneError_) {
        SaveFailedMessage(this, settingsFile_, error);
    }
}

void ClockWindow::TickEachSecond() {
    EndPlan();
}

void ClockWindow::Invalidate() {
    EndPlan();
    if (paintQueued_) {
        return;
    }
    paintQueued_ = true;
    QMetaObject::invokeMethod(this, &ClockWindow::HandlePaint, Qt::QueuedConnection);
}

void ClockWindow::HandlePaint() {
    if (!paintQueued_) {
        return; // painted meanwhile
    }
    paintQueued_ = false;
    EndPlan();
    // A hidden window gets no paint, so no event check either.
    if (!isVisible()) {
        return;
    }
    PaintClock(*this);
    Rendering& r = renderings_[RenderedClock()];
    // Nothing known of the screen (a null picture, whose key is that of no picture yet compared): all.
    if (shownImage_.isNull() || r.differsFromKey != shownImage_.cacheKey()) {
        r.differsFromKey = shownImage_.cacheKey();
        r.differs = ChangedArea(shownImage_, r.image);
        r.strip = -1;
    }
    if (!r.differs.isEmpty()) {
        ShowPicture(static_cast<std::size_t>(&r - renderings_.data()), r.differs);
    }
    accessibility_->Painted();
    if (hooks_.CheckEvents) {
        hooks_.CheckEvents(*this);
    }
    PlanAhead();
}

namespace {

// The time of a planned second, for the text it will show.
class InstantSource final : public TimeSource {
public:
    TimeValue Now() const override { return at; }
    TimeValue at = 0;
};

} // namespace

void ClockWindow::PlanAhead() {
    // Only a window of the X server's pictures, ticking every second with no countdown to show; a plan
    // made in a message box's loop stands.
    if (planned_ || pictures_ == nullptr || !pictures_->Available() || clockHidden_ || !isVisible() ||
        !tick_.IsActive() || tick_.Period() != kTickPeriodMs || shownImage_.isNull()) {
        return;
    }
    ClockTextBuffer text;
    if (hooks_.ComposeCountdownCaption && hooks_.ComposeCountdownCaption(*this, text)) {
        return;
    }
    std::ptrdiff_t picture = -1; // the kept rendering on the screen
    for (std::size_t i = 0; i < renderings_.size(); ++i) {
        if (!renderings_[i].image.isNull() && renderings_[i].image.cacheKey() == shownImage_.cacheKey()) {
            picture = static_cast<std::ptrdiff_t>(i);
        }
    }
    if (picture < 0) {
        return;
    }
    const Rendering& shown = renderings_[static_cast<std::size_t>(picture)];
    const CityRecord& city = ShownCity(settings_.CityTable, settings_.CurrentCity);
    const TimeValue now = clock_.Now();
    InstantSource at;
    at.at = now;
    PaintState paint = paint_;
    ComposeClockText(settings_.Form, city, paint.ColonVisible, at, text);
    if (text.Text() != text_.Text()) {
        return; // the second turned since the paint; its tick is due
    }
    const qreal ratio = shown.look.pixelRatio;
    const QRect whole(QPoint(0, 0), shown.image.size());
    std::string bytes = text_.Text();
    QString before = shown.text;
    std::vector<std::vector<platform::WindowPictures::PlannedCopy>> seconds;
    std::vector<bool> colons;
    std::vector<std::ptrdiff_t> pictures;
    std::vector<std::ptrdiff_t> stripsSent;
    std::vector<QString> texts;
    const auto base = picture;
    // Up to the next minute: a new minute is the window's own (its alarms, its chime, a new text).
    for (TimeValue second = at.at + 1; second % 60 != 0; ++second) {
        paint.ColonVisible = ColonForPaint(settings_.Form, paint);
        at.at = second;
        ComposeClockText(settings_.Form, city, paint.ColonVisible, at, text);
        if (static_cast<std::int16_t>(text.Length()) != paint_.LastTextLength) {
            break; // the window changes its size
        }
        std::optional<QString> changed = platform::FromCp932Changed(bytes, before, text.Text());
        QString after = changed ? *std::move(changed) : platform::FromCp932(text.Text());
        std::vector<platform::WindowPictures::PlannedCopy> copies;
        std::ptrdiff_t stripSent = -1;
        if (after != before) {
            std::ptrdiff_t kept = -1;
            for (std::size_t i = 0; i < renderings_.size(); ++i) {
                const Rendering& r = renderings_[i];
                if (r.stored && r.text == after && r.look == shown.look) {
                    kept = static_cast<std::ptrdiff_t>(i);
                }
            }
            if (kept >= 0) {
                Rendering& r = renderings_[static_cast<std::size_t>(kept)];
                QRect area = whole;
                if (picture >= 0) {
                    const QImage& from = renderings_[static_cast<std::size_t>(picture)].image;
                    if (r.differsFromKey != from.cacheKey()) {
                        r.differsFromKey = from.cacheKey();
                        r.differs = ChangedArea(from, r.image);
                        r.strip = -1;
                    }
                    area = DeviceRect(r.differs, ratio);
                }
                copies.push_back({static_cast<int>(kept), area, -1, {}});
                picture = kept;
            } else {
                const std::optional<ChangedCharacters> change =
                    FindChangedCharacters(rect(), before, after, shown.layout);
                if (!change || change->strip.isEmpty()) {
                    break;
                }
                const QRect device = DeviceRect(change->strip, ratio).intersected(whole);
                const StripKey key{change->from, change->to,
                                   after.mid(change->from, change->to - change->from)};
                const auto strip = std::find_if(strips_.begin(), strips_.end(), [&](const Strip& each) {
                    return each.key == key && each.piece >= 0 && each.image.size() == device.size();
                });
                if (strip == strips_.end()) {
                    break; // drawn at that second, and kept from then on
                }
                copies.push_back({-1, {}, strip->piece, strip->at});
                stripSent = strip - strips_.begin();
                strip->used = ++stripUses_; // sent by the plan: in use as much as one drawn
                picture = -1;
            }
        }
        seconds.push_back(std::move(copies));
        colons.push_back(paint.ColonVisible);
        pictures.push_back(picture);
        stripsSent.push_back(stripSent);
        texts.push_back(after);
        bytes = text.Text();
        before = std::move(after);
    }
    if (seconds.empty() || !pictures_->PlanSeconds(now + 1, seconds)) {
        return;
    }
    planned_ = true;
    plannedColons_ = std::move(colons);
    plannedPictures_ = std::move(pictures);
    plannedStrips_ = std::move(stripsSent);
    plannedTexts_ = std::move(texts);
    planBase_ = base;
    tick_.SkipTo(now + 1 + static_cast<TimeValue>(seconds.size()));
}

void ClockWindow::ShownByPlan(std::size_t shown) {
    const std::ptrdiff_t last = plannedPictures_[shown - 1];
    if (last >= 0) {
        shownImage_ = renderings_[static_cast<std::size_t>(last)].image;
        return;
    }
    // Strips over the last kept picture: the same picture is made here, so that the next second's
    // characters are drawn into it and their strip is kept too (the tens of the seconds, at :10).
    std::size_t from = shown;
    while (from > 0 && plannedPictures_[from - 1] < 0) {
        --from;
    }
    const std::ptrdiff_t kept = from > 0 ? plannedPictures_[from - 1] : planBase_;
    const Rendering& start = renderings_[static_cast<std::size_t>(kept)];
    Rendering made;
    made.text = plannedTexts_[shown - 1];
    made.look = start.look;
    made.layout = start.layout;
    made.image = start.image.copy();
    made.shown = 1;
    for (std::size_t i = from; i < shown; ++i) {
        if (plannedStrips_[i] < 0) {
            continue;
        }
        const Strip& strip = strips_[static_cast<std::size_t>(plannedStrips_[i])];
        for (int row = 0; row < strip.image.height(); ++row) {
            std::memcpy(made.image.scanLine(strip.at.y() + row) + strip.at.x() * 4,
                        strip.image.constScanLine(row), static_cast<std::size_t>(strip.image.width()) * 4);
        }
    }
    Rendering& slot = renderings_[nextRendering_];
    nextRendering_ = (nextRendering_ + 1) % renderings_.size();
    slot = std::move(made);
    shownImage_ = slot.image;
}

void ClockWindow::EndPlan() {
    if (!planned_) {
        return;
    }
    planned_ = false;
    const std::size_t shown = pictures_ != nullptr ? pictures_->EndPlan() : 0;
    if (shown > 0) {
        // Where those seconds left the colon and the screen; a screen made of strips is sent whole next.
        paint_.ColonVisible = plannedColons_[shown - 1];
        ShownByPlan(shown);
    }
    plannedColons_.clear();
    plannedPictures_.clear();
    plannedStrips_.clear();
    plannedTexts_.clear();
    tick_.Resume();
}

void ClockWindow::ShowPicture(std::size_t rendering, const QRect& area) {
    EndPlan();
    Rendering& r = renderings_[rendering];
    if (pictures_ != nullptr && pictures_->Window() != platform::NativeWindowOf(*this)) {
        // The toolkit has another X window for us now: the pictures go with the old one.
        pictures_.reset();
        for (Rendering& each : renderings_) {
            each.stored = false;
        }
        for (Strip& strip : strips_) {
            strip.piece = -1;
        }
    }
    if (pictures_ == nullptr && windowHandle() != nullptr) {
        // Our own copy of the window is then ahead of the toolkit's: an Expose repaints.
        pictures_ = std::make_unique<platform::WindowPictures>(*this, [this] { update(); });
    }
    if (pictures_ != nullptr && pictures_->Available() && SendPicture(rendering, area)) {
        ++r.shown;
        shownImage_ = r.image;
        return;
    }
    // Otherwise straight into the window's backing store and out to the screen: the widget repaint
    // machinery costs more than the picture itself, once a second.
    QBackingStore* store = backingStore();
    if (store == nullptr || windowHandle() == nullptr || !windowHandle()->isExposed() ||
        store->size() != size()) {
        repaint(area);
        return;
    }
    const QRegion region(area);
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        painter.drawImage(
            area.topLeft(), r.image,
            QRectF(area.topLeft() * r.image.devicePixelRatio(), area.size() * r.image.devicePixelRatio()));
    }
    store->endPaint();
    store->flush(region, windowHandle());
    shownImage_ = r.image;
}

bool ClockWindow::SendPicture(std::size_t rendering, const QRect& area) {
    Rendering& r = renderings_[rendering];
    // A picture made from the one on the screen with a kept strip: the strip is copied alone, from its
    // copy in the server.
    if (!r.stored && r.strip >= 0 && area == r.differs) {
        Strip& strip = strips_[static_cast<std::size_t>(r.strip)];
        if (strip.piece < 0) {
            strip.piece = pictures_->StoreStrip(strip.image);
        }
        if (pictures_->ShowStrip(strip.piece, strip.at)) {
            return true;
        }
    }
    // A picture seen once (every second with seconds shown) goes straight to the window, only the area
    // that changed; one that comes again (the blinking colon) is kept in the server.
    const auto slot = static_cast<int>(rendering);
    const QRect device = DeviceRect(area, r.image.devicePixelRatio());
    if (r.stored || (r.shown > 0 && pictures_->Store(slot, r.image))) {
        r.stored = true;
        pictures_->Show(slot, device);
        return true;
    }
    return pictures_->Put(r.image, device);
}

void ClockWindow::PlaceWindow(int x, int y, int width, int height, bool toFront) {
    moves_.ExpectMove(QPoint(x, y));
    MoveAsOwn(QPoint(x, y));
    if (width > 0 && height > 0) {
        const QSize size(width, height);
        if (Reported() && isVisible() && size != this->size() && size != windowHandle()->geometry().size()) {
            moves_.AwaitAnswer(MonotonicMs());
        }
        // Fixed in the size hints too: a tiling window manager gives a floating window of no fixed size
        // room it thinks sensible (i3 makes the clock 50 pixels high, over its bar).
        setFixedSize(size);
    }
    if (toFront) {
        raise();
    }
}

platform::ScreenRect ClockWindow::Screen() const {
    return platform::ScreenAt(settings_.xStart + paint_.WindowWidth / 2,
                              settings_.yStart + paint_.WindowHeight / 2);
}

const QString& ClockWindow::ShownText() {
    for (const ShownTextEntry& entry : shownTexts_) {
        if (entry.bytes == text_.Text()) {
            return entry.text;
        }
    }
    // A second that ticks changes digits only: the last text converted, with those replaced.
    const ShownTextEntry& last = shownTexts_[(nextShownText_ + shownTexts_.size() - 1) % shownTexts_.size()];
    std::optional<QString> changed = platform::FromCp932Changed(last.bytes, last.text, text_.Text());
    ShownTextEntry& entry = shownTexts_[nextShownText_];
    nextShownText_ = (nextShownText_ + 1) % shownTexts_.size();
    entry.bytes = text_.Text();
    entry.text = changed ? *std::move(changed) : platform::FromCp932(entry.bytes);
    return entry.text;
}

std::size_t ClockWindow::RenderedClock() {
    const QString& text = ShownText();
    const qreal ratio = devicePixelRatioF();
    const PictureLook look{size(), ForeColorOf(settings_), BackColorOf(settings_), clockFont_, ratio};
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
        if (&r != &renderings_[index] && sameWindow(r) && r.image.cacheKey() == shownImage_.cacheKey() &&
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
            FindChangedCharacters(rect(), base->text, text, base->layout);
        if (change && !change->strip.isEmpty()) {
            // Into the picture this one replaces, when it fits: its memory and its paint engine are kept.
            drawn.image = std::move(r.image);
            if (drawn.image.size() != base->image.size() || drawn.image.format() != base->image.format()) {
                drawn.image = QImage(base->image.size(), base->image.format());
            }
            drawn.image.setDevicePixelRatio(ratio);
            std::memcpy(drawn.image.bits(), base->image.constBits(),
                        static_cast<std::size_t>(base->image.sizeInBytes()));
            const QRect device = DeviceRect(change->strip, ratio).intersected(drawn.image.rect());
            StripKey key{change->from, change->to, text.mid(change->from, change->to - change->from)};
            const auto kept = std::find_if(strips_.begin(), strips_.end(),
                                           [&](const Strip& strip) { return strip.key == key; });
            bool done = false;
            if (kept != strips_.end() && kept->image.size() == device.size()) {
                for (int row = 0; row < device.height(); ++row) {
                    std::memcpy(drawn.image.scanLine(device.top() + row) + device.left() * 4,
                                kept->image.constScanLine(row), static_cast<std::size_t>(device.width()) * 4);
                }
                done = true;
                drawn.strip = kept - strips_.begin();
                kept->used = ++stripUses_;
            } else {
                QPainter painter(&drawn.image);
                done = DrawChangedCharacters(painter, clockFont_, text, settings_, base->layout, *change);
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
    drawn.image = QImage(size() * ratio, QImage::Format_RGB32);
    drawn.image.setDevicePixelRatio(ratio);
    {
        QPainter painter(&drawn.image);
        DrawClock(painter, rect(), clockFont_, text, settings_, &drawn.layout);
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

std::ptrdiff_t ClockWindow::KeepStrip(Strip strip) {
    strip.used = ++stripUses_;
    if (strips_.size() < kKeptStrips) {
        strips_.push_back(std::move(strip));
        return static_cast<std::ptrdiff_t>(strips_.size()) - 1;
    }
    const auto oldest = std::min_element(strips_.begin(), strips_.end(),
                                         [](const Strip& a, const Strip& b) { return a.used < b.used; });
    const std::ptrdiff_t index = oldest - strips_.begin();
    if (oldest->piece >= 0 && pictures_ != nullptr) {
        pictures_->DropStrip(oldest->piece);
    }
    for (Rendering& each : renderings_) {
        if (each.strip == index) {
            each.strip = -1;
        }
    }
    *oldest = std::move(strip);
    return index;
}

void ClockWindow::DropStrips() {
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

void ClockWindow::paintEvent(QPaintEvent* /*event*/) {
    EndPlan();
    shownImage_ = renderings_[RenderedClock()].image;
    QPainter painter(this);
    painter.drawImage(0, 0, shownImage_);
}

QPoint ClockWindow::WindowPosition() const {
    return reportedKnown_ && moves_.AwaitedAnswers() == 0 ? reported_ : pos();
}

void ClockWindow::MoveAsOwn(QPoint position) {
    // The toolkit sends a request only for a place it does not think the window is at already; a
    // window not yet shown is placed by its map, which is reported on its own.
    if (Reported() && isVisible() && position != pos() && position != windowHandle()->geometry().topLeft()) {
        moves_.AwaitAnswer(MonotonicMs());
    }
    placing_ = true;
    move(position);
    placing_ = false;
}

void ClockWindow::WindowReported(QPoint position, int reports) {
    reported_ = position;
    reportedKnown_ = true;
    // The window manager's answer to the clock's own move is where the clock now is.
    TookPosition(position, moves_.Report(position, MonotonicMs(), reports));
}

void ClockWindow::moveEvent(QMoveEvent* /*event*/) {
    if (Reported() && !placing_) {
        return; // the report of this move follows
    }
    TookPosition(pos(), moves_.Classify(pos()));
}

void ClockWindow::TookPosition(QPoint position, platform::MoveKind kind) {
    if (kind == platform::MoveKind::Foreign) {
        std::int16_t x = Coordinate(position.x());
        std::int16_t y = Coordinate(position.y());
        WindowPosChanging(settings_, Screen(), clockHidden_, MoveSource::Other, paint_.WindowWidth,
                          paint_.WindowHeight, x, y);
        if (QPoint(x, y) != position && moves_.MayUndo(position, MonotonicMs())) {
            PlaceWindow(x, y, 0, 0, false);
            return;
        }
    }
    WindowPosChanged(position);
}

void ClockWindow::WindowPosChanged(QPoint position) {
    GiveFocusBack(false);
    settings_.xStart = Coordinate(position.x());
    settings_.yStart = Coordinate(position.y());
}

void ClockWindow::closeEvent(QCloseEvent* event) {
    EndPlan();
    platform::FreeFontFamilies(fontFamilies_);
    SavePositionSayingFailure(closeByUser_);
    event->accept();
    // The window is gone: the tick stops and the program ends.
    tick_.Stop();
    emit Destroyed();
}

void ClockWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        RememberPreviousFocus();
        moves_.BeginDrag(event->globalPosition().toPoint(), WindowPosition());
    } else if (event->button() == Qt::RightButton) {
        RememberPreviousFocus();
        if (hooks_.ShowPopupMenu) {
            hooks_.ShowPopupMenu(*this, event->position().toPoint());
        }
    }
}

void ClockWindow::mouseMoveEvent(QMouseEvent* event) {
    if (moves_.Dragging() && (event->buttons() & Qt::LeftButton)) {
        const QPoint position = moves_.DragTo(event->globalPosition().toPoint());
        if (position != pos()) {
            MoveAsOwn(position);
        }
    }
}

void ClockWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && moves_.Dragging()) {
        moves_.EndDrag();
        Drop();
    }
}

void ClockWindow::Drop() {
    const QPoint position = pos();
    std::int16_t x = Coordinate(position.x());
    std::int16_t y = Coordinate(position.y());
    WindowPosChanging(settings_, Screen(), clockHidden_, MoveSource::UserDrag, paint_.WindowWidth,
                      paint_.WindowHeight, x, y);
    if (QPoint(x, y) != position) {
        PlaceWindow(x, y, 0, 0, false);
    } else {
        WindowPosChanged(position);
    }
}

void ClockWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The second press began a drag; its release goes to a hidden window, if anywhere.
    moves_.EndDrag();
    EndPlan();
    clockHidden_ = true;
    hide();
    RestartTick(kTickTimerId, kHiddenTickPeriodMs);
}

void ClockWindow::RememberPreviousFocus() {
    const WindowId active = desktop_.ActiveWindow();
    if (active != 0 && !desktop_.IsOwnWindow(active)) {
        previousFocus_ = active;
    }
}

void ClockWindow::GiveFocusBack(bool afterCommand) {
    if (previousFocus_ == 0 || !desktop_.WindowExists(previousFocus_)) {
        return;
    }
    const WindowId active = desktop_.ActiveWindow();
    if (active == previousFocus_) {
        return;
    }
    // Only take the focus back from ourselves: never from a window the user went to since.
    if (active == 0 ? afterCommand : desktop_.IsOwnWindow(active)) {
        desktop_.Activate(previousFocus_);
    }
}

} // namespace kirandel
