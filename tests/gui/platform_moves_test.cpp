// Telling the window's own moves from foreign ones, and the second-aligned tick delays.
#include "platform/second_tick.h"
#include "platform/window_moves.h"

#include <gtest/gtest.h>

namespace kirandel::platform {
namespace {

TEST(MoveTracker, PositionsAskedForAreOwnOthersForeign) {
    MoveTracker moves;
    EXPECT_EQ(moves.Classify(QPoint(0, 0)), MoveKind::Foreign);
    moves.ExpectMove(QPoint(0, 0));
    moves.ExpectMove(QPoint(540, 461));
    // The window system may report the older request after the newer one.
    EXPECT_EQ(moves.Classify(QPoint(0, 0)), MoveKind::Own);
    EXPECT_EQ(moves.Classify(QPoint(540, 461)), MoveKind::Own);
    EXPECT_EQ(moves.Classify(QPoint(200, 200)), MoveKind::Foreign);
}

TEST(MoveTracker, OnlyTheLastFewRequestsCount) {
    MoveTracker moves;
    for (int i = 0; i < 20; ++i) {
        moves.ExpectMove(QPoint(i, i));
    }
    EXPECT_EQ(moves.Classify(QPoint(19, 19)), MoveKind::Own);
    EXPECT_EQ(moves.Classify(QPoint(0, 0)), MoveKind::Foreign);
}

TEST(MoveTracker, DragFollowsThePointerFromTheGrabPoint) {
    MoveTracker moves;
    moves.BeginDrag(QPoint(110, 205), QPoint(100, 200));
    EXPECT_EQ(moves.DragTo(QPoint(310, 405)), QPoint(300, 400));
    EXPECT_EQ(moves.Classify(QPoint(123, 45)), MoveKind::Drag);
    moves.EndDrag();
    EXPECT_EQ(moves.Classify(QPoint(300, 400)), MoveKind::Own);
    EXPECT_EQ(moves.Classify(QPoint(123, 45)), MoveKind::Foreign);
}

TEST(MoveTracker, GivesInToAWindowSystemThatInsists) {
    MoveTracker moves;
    for (int i = 0; i < MoveTracker::kMaxUndos; ++i) {
        EXPECT_TRUE(moves.MayUndo(QPoint(5, 5), 1000 + i));
    }
    EXPECT_FALSE(moves.MayUndo(QPoint(5, 5), 1100));
    // Another position, or the same a while later, is undone again.
    EXPECT_TRUE(moves.MayUndo(QPoint(6, 6), 1100));
    EXPECT_TRUE(moves.MayUndo(QPoint(6, 6), 1101));
    EXPECT_TRUE(moves.MayUndo(QPoint(5, 5), 5000));
}

TEST(SecondTick, FiresJustAfterTheWholeSecond) {
    struct Case {
        std::int64_t nowUs;
        int periodMs;
        std::int64_t want;
    };
    const Case cases[] = {
        {1'000'000'000, 1000, 1'000'000 + kTickLateUs}, // on a boundary: the next one
        {1'000'999'999, 1000, 1 + kTickLateUs}, // just before a boundary: that one, not a second later
        {1'000'000'100, 1000, 1'000'150},       // a tick that came early still aims at the next second
        {1'000'500'000, 5000, 4'500'000 + kTickLateUs}, // after a double click: the fifth boundary
        {-1'500'000, 1000, 500'000 + kTickLateUs},      // before 1970
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MicrosecondsToTick(c.nowUs, c.periodMs), c.want) << c.nowUs << " " << c.periodMs;
    }
}

} // namespace
} // namespace kirandel::platform
