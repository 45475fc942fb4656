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
#include "window/clock_drawing.h"
#include "window/clock_font.h"
#include "window/clock_hooks.h"
#include "window/clock_sizing.h"
#include "window/clock_state.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>
#include <string>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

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

    ClockSettings& Settings() { return settings_; }
    const std::filesystem::path& SettingsFile() const { return settingsFile_; }
    PaintState& Paint() { return paint_; }
    ClockTextBuffer& Text() { return text_; }
    platform::FontFamilyList& FontFamilies() { return fontFamilies_; }
    QFont& CurrentClockFont() { return clockFont_; }
    const TimeSource& Clock() const { return clock_; }
    const ClockHooks& Hooks() const { return hooks_; }
    platform::SecondTick& Tick() { return tick_; }
    bool ClockHidden() const { return clockHidden_; }
    // A write of the settings file failed with `error` (errno): a message box owned by the clock says
    // so, unless the file was left alone at the start for that reason and the user was told so then.
    void SaySaveFailed(int error);
    WindowId PreviousFocus() const { return previousFocus_; }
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
    // The picture of the window as it should look now, from the cache or drawn anew.
    std::size_t RenderedClock();
    void ShowPicture(std::size_t rendering, const QRect& area);
    // The area of a picture into the window through the X server's pictures; false when it cannot go so.
    bool SendPicture(std::size_t rendering, const QRect& area);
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

    ClockSettings settings_;
    PaintState paint_;
    ClockTextBuffer text_;
    platform::FontFamilyList fontFamilies_;
    QFont clockFont_;
    bool clockHidden_ = false;
    WindowId previousFocus_ = 0;
    bool paintQueued_ = false;
    // The writers' error for a file left alone at the start, and said so (EFBIG too large, EACCES a
    // link to another owner's file); 0 for none.
    int leftAloneError_ = 0;
    bool closeByUser_ = false;
    std::unique_ptr<ClockAccessibility> accessibility_;

    // The last two texts converted and the last two pictures of the window: with a blinking colon
    // the clock mostly shows one of two texts, and converting and drawing text are the dearest
    // parts of a tick.
    struct ShownTextEntry {
        std::string bytes;
        QString text;
    };
    std::array<ShownTextEntry, 2> shownTexts_;
    std::size_t nextShownText_ = 0;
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
        bool stored = false;    // in the X server's slot of the same index
        int shown = 0;          // how often it was sent: only a picture shown again is worth a slot
        // The area in which it differs from the picture of that cache key, found once.
        qint64 differsFromKey = 0;
        QRect differs;
        // The kept strip that makes it from that picture, or -1: shown, the strip is copied alone.
        std::ptrdiff_t strip = -1;
    };
    std::array<Rendering, 2> renderings_;
    // The strips of changed characters drawn since the line was last laid out, by where they lie and
    // what they hold: with seconds shown, after a minute every tick finds its strip here.
    struct StripKey {
        qsizetype from = 0;
        qsizetype to = 0;
        QString piece;
        bool operator==(const StripKey&) const = default;
    };
    struct Strip {
        StripKey key;
        QImage image;           // device pixels of the strip
        QPoint at;              // where it lies in the window, in device pixels
        int piece = -1;         // its copy in the X server, once it was shown
        std::uint64_t used = 0; // when it was last drawn, copied or planned (stripUses_)
    };
    std::uint64_t stripUses_ = 0;
    // Keeps a new strip, in place of the one used longest ago when there are enough; its index.
    std::ptrdiff_t KeepStrip(Strip strip);
    std::vector<Strip> strips_;
    void DropStrips();
    std::size_t nextRendering_ = 0;
    // What the screen shows: a tick sends only what differs from it (mostly the colon, or nothing).
    QImage shownImage_;
    std::unique_ptr<platform::WindowPictures> pictures_;
    // The strips were drawn for this look and layout: a picture drawn whole with the same keeps them.
    PictureLook stripLook_;
    ClockLineLayout stripLayout_;
    // A plan of seconds is running: the colon flag after each planned second, and the rendering each
    // leaves on the screen (or -1 for one made of strips).
    bool planned_ = false;
    std::vector<bool> plannedColons_;
    std::vector<std::ptrdiff_t> plannedPictures_;
    std::vector<std::ptrdiff_t> plannedStrips_; // the strip each second sent, or -1
    std::vector<QString> plannedTexts_;
    std::ptrdiff_t planBase_ = -1; // the rendering on the screen when the plan was made
    // The picture the first `shown` seconds of the plan left on the screen becomes the shown one.
    void ShownByPlan(std::size_t shown);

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
