// Moves of a window told apart: the user's drag, the window's own placements, and moves by others.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class QWidget;

struct xcb_connection_t;

namespace kirandel::platform {

enum class MoveKind {
    Own,      // a position the window asked for itself
    Drag,     // the user drags the window with the left button
    Foreign,  // another program or the window manager moved it
    Adjusted, // the window manager's answer to the window's own request: elsewhere than asked
};

// The window system reports a move some time after it was asked for, and reports every step of a
// drag, so the last few positions asked for all count as the window's own.
//
// Where the window system reports its geometry (X11), each request the window sends gets an
// answer: a window manager may keep the window elsewhere than asked (xfwm4 keeps part of every
// window away from the screen's top and bottom edges), and then says so. That answer is final: the
// window records where it really is instead of asking again for ever.
class MoveTracker {
public:
    // The window is about to place itself there.
    void ExpectMove(QPoint position);

    // A request for a new place or size went out at `nowMs` (monotonic): the window system's next
    // report answers it. An answer that has not come within kAnswerMs is no longer waited for.
    static constexpr std::int64_t kAnswerMs = 1000;
    void AwaitAnswer(std::int64_t nowMs);
    int AwaitedAnswers() const { return awaited_; }

    // Left button down at `pointer` (global) with the window at `position`.
    void BeginDrag(QPoint pointer, QPoint position);
    bool Dragging() const { return dragging_; }
    // Where the window goes for the pointer at `pointer`; the position counts as the window's own.
    QPoint DragTo(QPoint pointer);
    void EndDrag() { dragging_ = false; }

    // What the move that put the window at `position` was.
    MoveKind Classify(QPoint position) const;

    // The window system reported the window at `position` `reports` times (at `nowMs`), answering
    // as many requests: what the move was. Adjusted when a request was awaiting its answer and the
    // position is none the window asked for. A report of the place asked for last settles every
    // request still awaiting its answer.
    MoveKind Report(QPoint position, std::int64_t nowMs, int reports = 1);

    // A foreign move that the window undid; when the window system insists on the same position
    // more often than that within a second, the window gives in (a window manager that keeps it
    // on the screen, say), rather than moving back and forth for ever.
    static constexpr int kMaxUndos = 5;
    // Whether to undo this foreign move, at `nowMs` on a monotonic clock.
    bool MayUndo(QPoint position, std::int64_t nowMs);

private:
    static constexpr std::size_t kRemembered = 8;
    std::array<QPoint, kRemembered> asked_{};
    std::size_t askedCount_ = 0;
    std::size_t next_ = 0;
    bool dragging_ = false;
    QPoint grabOffset_;
    QPoint undonePosition_;
    std::int64_t undoWindowStartMs_ = 0;
    int undos_ = 0;
    int awaited_ = 0;
    std::int64_t lastRequestMs_ = 0;
};

// The window system's reports of where a window is: every ConfigureNotify of its X window (the
// synthetic ones a window manager sends when it moved the frame or kept the window where it was),
// and its ReparentNotify and MapNotify. The toolkit tells of a move only when the place differs
// from the one it last asked for, so a request the window manager refused would go unnoticed.
class WindowReports : private QAbstractNativeEventFilter {
public:
    // `reported(position, answers)` runs from the event loop after reports that came together,
    // with the place the X server holds the window at then (logical pixels); `answers` counts the
    // ConfigureNotify among them, each the answer to a request. Off X11 Available() is false and
    // nothing is reported. Lives no longer than the window.
    WindowReports(QWidget& window, std::function<void(QPoint, int)> reported);
    ~WindowReports() override;
    WindowReports(const WindowReports&) = delete;
    WindowReports& operator=(const WindowReports&) = delete;

    bool Available() const { return connection_ != nullptr; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void Tell();

    QWidget& window_;
    std::function<void(QPoint, int)> reported_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    bool queued_ = false;
    int answers_ = 0;
};

} // namespace kirandel::platform
