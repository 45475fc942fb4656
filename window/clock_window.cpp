// The clock window's event handling: creation, tick, paint, moves, mouse, close.
#include "window/clock_window.h"

#include "dialogs/message_boxes.h"
#include "platform/desktop/popup_window.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_codec.h"
#include "settings/settings_store.h"
#include "window/clock_accessibility.h"
#include "window/clock_sizing.h"
#include "window/placement.h"
#include "window/popup_menu.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace kirandel {

namespace {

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

ClockWindow::ClockWindow(const TimeSource& clock, ClockDesktop& desktop, ClockEvents& events,
                         const ClockCommands& commands, std::filesystem::path settingsFile)
    : clock_(clock), desktop_(desktop), events_(events), commands_(commands),
      settingsFile_(std::move(settingsFile)) {
    accessibility_ = std::make_unique<ClockAccessibility>(*this, state_, clock_, events_);
    setWindowTitle(QString::fromLatin1(kClockTitle));
    setCursor(Qt::SizeAllCursor);
    platform::SetUpPopupWindow(*this, true, kClockInstanceName, kClockClassName);
    connect(&tick_, &platform::SecondTick::Tick, this, &ClockWindow::OnTick);
    // A countdown started or stopped changes what every second shows.
    connect(&events_, &ClockEvents::CountdownChanged, this, [this] { EndPlan(); });
}

ClockWindow::~ClockWindow() {
    desktop_.SetChangeCallback({});
    EndPlan();
}

void ClockWindow::Create() {
    // A screen saver or an active window that changes may hide the clock at the next second.
    desktop_.SetChangeCallback([this] { EndPlan(); });
    reports_ = std::make_unique<platform::WindowReports>(
        *this, [this](QPoint position, int reports) { WindowReported(position, reports); });
    int error = 0;
    switch (const SettingsFileState state = LoadSettings(settingsFile_, state_.settings, &error)) {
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
    state_.settings.CurrentCity = 0;
    platform::CollectFontFamilies(state_.fontFamilies);
    ApplyWindowSettings(state_, *this);
    // The first composition gives the window its size.
    ComposeAndFitClock(state_, clock_, events_, *this);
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
    if (IsScreenSaverActive(state_.settings, desktop_)) {
        if (!state_.ClockHidden) {
            hide();
            state_.ClockHidden = true;
        }
        return;
    }
    if (state_.ClockHidden) {
        state_.ClockHidden = false;
        events_.PassOver();
        platform::ShowWithoutActivating(*this);
        tick_.Start(kTickPeriodMs);
    }
    // The paint the invalidation asks for, at once: the tick has nothing else to wait for.
    paintQueued_ = true;
    OnPaint();
}

void ClockWindow::Command(int commandId) {
    commands_.DoCommand(CommandContext{state_, clock_, events_, settingsFile_, *this, *this}, commandId);
    GiveFocusBack(true);
}

void ClockWindow::FollowScreenChanges() {
    kirandel::FollowScreenChanges(*this, [this] { PlaceAgain(state_, *this); });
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
    if (SavePosition(settingsFile_, state_.settings, &error)) {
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

void ClockWindow::SetTopMost(bool topMost) {
    platform::SetTopMost(*this, topMost);
}

void ClockWindow::EraseBackground() {
    update();
}

void ClockWindow::Invalidate() {
    EndPlan();
    if (paintQueued_) {
        return;
    }
    paintQueued_ = true;
    QMetaObject::invokeMethod(this, &ClockWindow::OnPaint, Qt::QueuedConnection);
}

void ClockWindow::OnPaint() {
    if (!paintQueued_) {
        return; // painted meanwhile
    }
    paintQueued_ = false;
    EndPlan();
    // A hidden window gets no paint, so no event check either.
    if (!isVisible()) {
        return;
    }
    PaintClock();
    accessibility_->Painted();
    events_.Check(state_.settings);
    PlanAhead();
}

void ClockWindow::PaintClock() {
    ComposeAndFitClock(state_, clock_, events_, *this);
    const QRect differs = face_.Prepare(state_, size(), devicePixelRatioF());
    if (!differs.isEmpty()) {
        ShowPicture(differs);
    }
}

void ClockWindow::PlanAhead() {
    // Only a window ticking every second with no countdown to show; a plan made in a message box's
    // loop stands.
    if (!face_.CanPlan() || state_.ClockHidden || !isVisible() || !tick_.IsActive() ||
        tick_.Period() != kTickPeriodMs) {
        return;
    }
    ClockTextBuffer caption;
    if (events_.ComposeCaption(caption)) {
        return;
    }
    const TimeValue now = clock_.Now();
    if (const std::size_t seconds = face_.PlanAhead(state_, size(), now); seconds > 0) {
        tick_.SkipTo(now + 1 + static_cast<TimeValue>(seconds));
    }
}

void ClockWindow::EndPlan() {
    if (!face_.Planned()) {
        return;
    }
    face_.EndPlan(state_);
    tick_.Resume();
}

void ClockWindow::ShowPicture(const QRect& area) {
    EndPlan();
    if (pictures_ != nullptr && pictures_->Window() != platform::NativeWindowOf(*this)) {
        // The toolkit has another X window for us now: the pictures go with the old one.
        face_.SetPictures(nullptr);
        pictures_.reset();
    }
    if (pictures_ == nullptr && windowHandle() != nullptr) {
        // Our own copy of the window is then ahead of the toolkit's: an Expose repaints.
        pictures_ = std::make_unique<platform::WindowPictures>(*this, [this] { update(); });
        face_.SetPictures(pictures_->Available() ? pictures_.get() : nullptr);
    }
    if (face_.Send(area)) {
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
    const QImage& image = face_.Prepared();
    const QRegion region(area);
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        painter.drawImage(
            area.topLeft(), image,
            QRectF(area.topLeft() * image.devicePixelRatio(), area.size() * image.devicePixelRatio()));
    }
    store->endPaint();
    store->flush(region, windowHandle());
    face_.DrawnByWindow();
}

void ClockWindow::PlaceWindow(int x, int y, int width, int height, bool toFront) {
    moves_.ExpectMove(QPoint(x, y));
    MoveAsOwn(QPoint(x, y));
    if (width > 0 && height > 0) {
        const QSize size(width, height);
        if (ReportsTellPosition() && isVisible() && size != this->size() &&
            size != windowHandle()->geometry().size()) {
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

const QString& ClockWindow::DrawnText() {
    return face_.TextOf(state_.text.Text());
}

void ClockWindow::paintEvent(QPaintEvent* /*event*/) {
    EndPlan();
    const QImage& picture = face_.PaintWhole(state_, size(), devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

QPoint ClockWindow::WindowPosition() const {
    return reportedKnown_ && moves_.AwaitedAnswers() == 0 ? reported_ : pos();
}

void ClockWindow::MoveAsOwn(QPoint position) {
    // The toolkit sends a request only for a place it does not think the window is at already; a
    // window not yet shown is placed by its map, which is reported on its own.
    if (ReportsTellPosition() && isVisible() && position != pos() &&
        position != windowHandle()->geometry().topLeft()) {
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
    if (ReportsTellPosition() && !placing_) {
        return; // the report of this move follows
    }
    TookPosition(pos(), moves_.Classify(pos()));
}

void ClockWindow::TookPosition(QPoint position, platform::MoveKind kind) {
    if (kind == platform::MoveKind::Foreign) {
        std::int16_t x = Coordinate(position.x());
        std::int16_t y = Coordinate(position.y());
        WindowPosChanging(state_.settings, WindowScreen(state_), state_.ClockHidden, MoveSource::Other,
                          state_.paint.WindowWidth, state_.paint.WindowHeight, x, y);
        if (QPoint(x, y) != position && moves_.MayUndo(position, MonotonicMs())) {
            PlaceWindow(x, y, 0, 0, false);
            return;
        }
    }
    WindowPosChanged(position);
}

void ClockWindow::WindowPosChanged(QPoint position) {
    GiveFocusBack(false);
    state_.settings.xStart = Coordinate(position.x());
    state_.settings.yStart = Coordinate(position.y());
}

void ClockWindow::closeEvent(QCloseEvent* event) {
    EndPlan();
    platform::FreeFontFamilies(state_.fontFamilies);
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
        const int chosen = ShowPopupMenu(*this, event->position().toPoint(), state_.settings);
        if (chosen != 0) {
            // Posted like WM_COMMAND: the command runs after the click that opened the menu is done.
            // Queued on the window itself, so it is dropped if the window is gone by then.
            QMetaObject::invokeMethod(
                this, [this, chosen] { Command(chosen); }, Qt::QueuedConnection);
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
        DragEnded();
    }
}

void ClockWindow::DragEnded() {
    const QPoint position = pos();
    std::int16_t x = Coordinate(position.x());
    std::int16_t y = Coordinate(position.y());
    WindowPosChanging(state_.settings, WindowScreen(state_), state_.ClockHidden, MoveSource::UserDrag,
                      state_.paint.WindowWidth, state_.paint.WindowHeight, x, y);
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
    state_.ClockHidden = true;
    hide();
    tick_.Start(kHiddenTickPeriodMs);
}

void ClockWindow::RememberPreviousFocus() {
    const WindowId active = desktop_.ActiveWindow();
    if (active != 0 && !desktop_.IsOwnWindow(active)) {
        state_.PreviousFocus = active;
    }
}

void ClockWindow::GiveFocusBack(bool afterCommand) {
    if (state_.PreviousFocus == 0 || !desktop_.WindowExists(state_.PreviousFocus)) {
        return;
    }
    const WindowId active = desktop_.ActiveWindow();
    if (active == state_.PreviousFocus) {
        return;
    }
    // Only take the focus back from ourselves: never from a window the user went to since.
    if (active == 0 ? afterCommand : desktop_.IsOwnWindow(active)) {
        desktop_.Activate(state_.PreviousFocus);
    }
}

} // namespace kirandel
