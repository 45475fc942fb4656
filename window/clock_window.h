// The clock window: owns the clock's state and its face, and handles every window event.
#pragma once

#include "core/display_text.h"
#include "core/time_source.h"
#include "platform/desktop/fonts.h"
#include "platform/desktop/second_tick.h"
#include "platform/desktop/window_moves.h"
#include "platform/desktop/window_pictures.h"
#include "settings/clock_settings.h"
#include "settings/settings_store.h"
#include "window/clock_desktop.h"
#include "window/clock_events.h"
#include "window/clock_face.h"
#include "window/clock_state.h"
#include "window/commands.h"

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

// The periods of the clock window's one timer, the tick.
inline constexpr int kTickPeriodMs = 1000;
inline constexpr int kHiddenTickPeriodMs = 5000;

class ClockAccessibility;

class ClockWindow : public QWidget, public CommandWindow {
    Q_OBJECT
public:
    // On the program's parts, which outlive the window. Nothing happens before Create(); the settings
    // file is read there.
    ClockWindow(const TimeSource& clock, ClockDesktop& desktop, ClockEvents& events,
                const ClockCommands& commands, std::filesystem::path settingsFile);
    ~ClockWindow() override;

    // Creation: loads every setting, collects the font families, applies the window settings, sizes
    // the window by one composition and starts the tick. The caller then shows it without activating
    // it. A settings file too large to be one is left alone, and a message box from the event loop
    // says so.
    void Create();
    // Places the clock again whenever a screen or its usable area changes, from now on.
    void FollowScreenChanges();

    // The tick: hides the clock while a screen saver is active, else shows it again and repaints.
    void OnTick();
    // WM_COMMAND: DoCommand, then the focus goes back to the window the user worked in.
    void Command(int commandId);
    // The session asks whether it may end: the position is saved; the clock always agrees.
    bool QueryEndSession();
    // As close(), but a position that cannot be saved is said in a message box before the end. Any
    // other close (a signal) says it on standard error only.
    void CloseByUser() override;
    void SaySaveFailed(int error) override;

    // InvalidateRect: PaintClock and CheckEvents run once from the event loop.
    void Invalidate() override;
    void PlaceWindow(int x, int y, int width, int height, bool toFront) override;
    void SetTopMost(bool topMost) override;
    void EraseBackground() override;

    // The clock text of the last paint as the toolkit draws it.
    const QString& DrawnText();

    ClockState& State() { return state_; }
    ClockSettings& Settings() { return state_.settings; }
    PaintState& Paint() { return state_.paint; }
    ClockTextBuffer& Text() { return state_.text; }
    platform::FontFamilyList& FontFamilies() { return state_.fontFamilies; }
    QFont& CurrentClockFont() { return state_.clockFont; }
    bool ClockHidden() const { return state_.ClockHidden; }
    WindowId PreviousFocus() const { return state_.PreviousFocus; }
    const std::filesystem::path& SettingsFile() const { return settingsFile_; }
    const TimeSource& Clock() const { return clock_; }
    platform::SecondTick& Tick() { return tick_; }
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
    // WM_PAINT: PaintClock, then CheckEvents and the seconds planned ahead.
    void OnPaint();
    // Composes the text, fits the window to it and sends the face's picture of it.
    void PaintClock();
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
    // The user's drag is dropped: placed by the rules as the user's own move.
    void DragEnded();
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
    bool ReportsTellPosition() const { return reports_ != nullptr && reports_->Available(); }
    void WindowPosChanged(QPoint position);
    // WM_SETFOCUS: the window the user works in, unless it is one of ours (the clock's dialogs).
    void RememberPreviousFocus();
    // Back to PreviousFocus when one of our windows holds the focus, or, after a command, nothing does.
    void GiveFocusBack(bool afterCommand);

    const TimeSource& clock_;
    ClockDesktop& desktop_;
    ClockEvents& events_;
    const ClockCommands& commands_;
    std::filesystem::path settingsFile_;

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

// Whether to hide for a screen saver: with ScreenSaverCheck set, when ScreenSaverName occurs in the
// active window's class name (case-sensitive; an empty name matches none), or the session reports
// its own screen saver active.
bool IsScreenSaverActive(const ClockSettings& settings, ClockDesktop& desktop);

} // namespace kirandel
