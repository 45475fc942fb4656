// The positions a window asked for, and the drag that follows the pointer.
#include "window_moves.h"

#include <algorithm>

namespace kirandel::platform {

// Requested positions go into a ring of the last eight, which later tells the window's own
// reported moves from foreign ones unless a drag is on, while undoing of foreign moves is counted
// and capped.
void MoveTracker::ExpectMove(QPoint position) {
    asked_[next_] = position;
    next_ = (next_ + 1) % kRemembered;
    askedCount_ = std::min(askedCount_ + 1, kRemembered);
}

void MoveTracker::BeginDrag(QPoint pointer, QPoint position) {
    dragging_ = true;
    grabOffset_ = pointer - position;
}

QPoint MoveTracker::DragTo(QPoint pointer) {
    const QPoint position = pointer - grabOffset_;
    ExpectMove(position);
    return position;
}

MoveKind MoveTracker::Classify(QPoint position) const {
    if (dragging_) {
        return MoveKind::Drag;
    }
    // Unfilled slots hold (0,0), so searching them would pass a foreign move there as the window's
    // own.
    const auto end = asked_.begin() + static_cast<std::ptrdiff_t>(askedCount_);
    return std::find(asked_.begin(), end, position) != end ? MoveKind::Own : MoveKind::Foreign;
}

bool MoveTracker::MayUndo(QPoint position, std::int64_t nowMs) {
    // The second runs from the first undo and does not slide; a sixth try within it returns false.
    if (position != undonePosition_ || nowMs - undoWindowStartMs_ > 1000) {
        undonePosition_ = position;
        undoWindowStartMs_ = nowMs;
        undos_ = 0;
    }
    return ++undos_ <= kMaxUndos;
}

} // namespace kirandel::platform
