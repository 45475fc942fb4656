// The clock window: the clock's program-wide state and its handling of every window event.
#pragma once

#include "core/display_text.h"
#include "core/time_source.h"
#include "platform/desktop/fonts.h"
#include "platform/desktop/screen_metrics.h"
#include "platform/desktop/second_tick.h"
#include "platform/desktop/window_moves.h"
#include "platform/desktop/window_pictures.h"
#include "settings/clock_settings.h"
#include "settings/settings_store.h"
#include "window/clock_desktop.h"
#include "window/clock_face.h"
#include "window/clock_font.h"
#include "window/clock_hooks.h"
#include "window/clock_sizing.h"
#include "window/clock_state.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace kirandel {

// Window title (seen in window lists) and X11 class of the clock.
inline constexpr char kClockTitle[] = "KIRANDEL";
inline constexpr char kClockInstanceName[] = "kirandel";
inline constexpr char kClockClassName[] = "KIRANDEL";

// The one timer of the clock window and its periods.
inline constexpr int kTickTimerId = 1;
inline constexpr int kTickPeriodMs = 1000;
inline constexpr int kHiddenTickPeriodMs = 5000;

class ClockAccessibility;

class ClockWindow : public QWidget {
    Q_OBJECT
public:
    // Nothing happens before Create(); the settings file is read there.
    ClockWindow(const TimeSource& clock, ClockDesktop& desktop, std::filesystem::path settingsFile,
                ClockHooks hooks);
    ~ClockWindow() override;

    // Creation: stores the window as MainWindowHandle, loads every setting, collects the font
    // families, applies the window settings, sizes the window by one paint and starts the tick.
    // The caller then shows it without activating it. A settings file too large to be one is left
    // alone, and a message box from the event loop says so.
    void Create();

    // The tick: hides the clock while a screen saver is active, else shows it again and repaints.
    void OnTick();
    // A menu command (DoCommand), then the focus goes back to the window the user worked in.
    void Command(int commandId);
    // The session asks whether it may end: the position is saved; the clock always agrees.
    bool QueryEndSession();
    // WM_CLOSE by the user's own quit: as close(), but a position that cannot be saved is said in a
    // message box before the end. Any other close (a signal) says it on standard error only.
    void CloseByUser();

    // InvalidateRect: PaintClock, the drawing and CheckEvents run once from the event loop, however
    // often this was asked for before.
    void Invalidate();

    // The tick comes every second again from the next one on: what the coming seconds show is no
    // longer known ahead (the countdown started or stopped, the desktop changed).
    void TickEachSecond();

    // SetWindowPos by the clock itself, placed as given; `toFront` raises it within its band. A size
    // of 0 keeps the size.
    void PlaceWindow(int x, int y, int width, int height, bool toFront);

    // The usable area of the screen that holds the window's centre: at the window position, in the size
    // it was last placed in (not yet sized: the position itself).
    platform::ScreenRect Screen() const;

    // The clock text of the last paint as the toolkit draws it.
    const QString& ShownText();

    ClockState& State() { return state_; }
    ClockSettings& Settings() { return state_.settings; }
    const std::filesystem::path& SettingsFile() const { return settingsFile_; }
    PaintState& Paint() { return state_.paint; }
    ClockTextBuffer& Text() { return state_.text; }
    platform::FontFamilyList& FontFamilies() { return state_.fontFamilies; }
    QFont& CurrentClockFont() { return state_.clockFont; }
    const TimeSource& Clock() const { return clock_; }
    const ClockHooks& Hooks() const { return hooks_; }
    platform::SecondTick& Tick() { return tick_; }
    bool ClockHidden() const { return state_.ClockHidden; }
    // A write of the settings file failed with `error` (errno): a message box owned by the clock says
    // so, unless the file was left alone at the start for that reason and the user was told so then.
    void SaySaveFailed(int error);
    WindowId PreviousFocus() const { return state_.PreviousFocus; }
    ClockAccessibility& Accessibility() { return *accessibility_; }

signals:
    // The window is gone (PostQuitMessage): the program ends.
    void Destroyed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void HandlePaint();
    // The coming seconds up to the next minute whose pictures the X server keeps are shown from the
    // pictures' own thread; the tick comes back at the first second that needs the window (a new
    // minute, a picture not kept). Everything that may change the window ends the plan first.
    void PlanAhead();
    void EndPlan();
    // The settings file was too large to be a settings file, or a link to another owner's file: says
    // once that it was left alone.
    void SayTheFileWasLeftAlone(SettingsFileState state);
    // SavePosition; a failure is said to the user who asked to quit, else on standard error.
    void SavePositionSayingFailure(bool toUser);
    // The area of the face's prepared picture onto the screen: through the pictures of the X window
    // the toolkit has now, else through the toolkit.
    void ShowPicture(const QRect& area);
    void Drop();
    // Where the window is as far as the window system has said, or where it was last placed.
    QPoint WindowPosition() const;
    // move() as the clock's own request, which the window system will answer.
    void MoveAsOwn(QPoint position);
    // The window system reported the window at `position`, `reports` times.
    void WindowReported(QPoint position, int reports);
    // The window is at `position`, put there by a move of that kind: a foreign move the rules do not
    // allow is undone, any other is where the clock now is.
    void TookPosition(QPoint position, platform::MoveKind kind);
    // Whether the window system's reports, not the toolkit's move events, tell where the window is.
    bool Reported() const { return reports_ != nullptr && reports_->Available(); }
    void WindowPosChanged(QPoint position);
    // WM_SETFOCUS: the window the user works in, unless it is one of ours (the clock's dialogs).
    void RememberPreviousFocus();
    // Back to PreviousFocus when one of our windows holds the focus, or, after a command, nothing does.
    void GiveFocusBack(bool afterCommand);

    const TimeSource& clock_;
    ClockDesktop& desktop_;
    std::filesystem::path settingsFile_;
    ClockHooks hooks_;

    ClockState state_;
    bool paintQueued_ = false;
    // The writers' error for a file left alone at the start, and said so (EFBIG too large, EACCES a
    // link to another owner's file); 0 for none.
    int leftAloneError_ = 0;
    bool closeByUser_ = false;
    std::unique_ptr<ClockAccessibility> accessibility_;

    // The pictures of the X window the toolkit has now, which the face is sent through.
    std::unique_ptr<platform::WindowPictures> pictures_;
    ClockFace face_;

    platform::SecondTick tick_;
    platform::MoveTracker moves_;
    // Where the window system reports the window's place (X11), those reports decide where it is;
    // the toolkit's move events then count only while the clock moves itself (`placing_`).
    std::unique_ptr<platform::WindowReports> reports_;
    bool placing_ = false;
    QPoint reported_;
    bool reportedKnown_ = false;
};

// The clock window: a non-null window is stored; the stored one is returned in every case.
ClockWindow* MainWindowHandle(ClockWindow* window = nullptr);

// KillTimer and SetTimer of the main window's tick with a new period.
void RestartTick(int timerId, int periodMs);

// Whether to hide for a screen saver: with ScreenSaverCheck set, when ScreenSaverName occurs in the
// active window's class name (case-sensitive; an empty name matches none), or the session reports
// its own screen saver active.
bool IsScreenSaverActive(const ClockSettings& settings, ClockDesktop& desktop);

} // namespace kirandel
