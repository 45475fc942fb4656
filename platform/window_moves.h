// Moves of a window told apart: the user's drag, the window's own placements, and moves by others.
#pragma once

#include <QPoint>

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirandel::platform {

enum class MoveKind {
    Own,     // a position the window asked for itself
    Drag,    // the user drags the window with the left button
    Foreign, // another program or the window manager moved it
};

// The window system reports a move some time after it was asked for, and reports every step of a
// drag, so the last few positions asked for all count as the window's own.
class MoveTracker {
public:
    // The window is about to place itself there.
    void ExpectMove(QPoint position);

    // Left button down at `pointer` (global) with the window at `position`.
    void BeginDrag(QPoint pointer, QPoint position);
    bool Dragging() const { return dragging_; }
    // Where the window goes for the pointer at `pointer`; the position counts as the window's own.
    QPoint DragTo(QPoint pointer);
    void EndDrag() { dragging_ = false; }

    // What the move that put the window at `position` was.
    MoveKind Classify(QPoint position) const;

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
};

} // namespace kirandel::platform
