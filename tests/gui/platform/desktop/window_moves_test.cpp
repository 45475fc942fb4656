// Telling the window's own moves from foreign ones, and the second-aligned tick delays.
#include "platform/desktop/second_tick.h"
#include "platform/desktop/window_moves.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

// Requests and the window system's reports, as they come: a window manager that keeps part of every
// window away from the screen's edges (xfwm4 holds a 19-pixel window 10 pixels off the top and the
// bottom) answers the clock's own move with another place, which stands; a move nobody asked for is
// foreign.
struct MoveStep {
    bool ask; // a request to `where`; else a report of the window at `where`
    QPoint where;
    std::int64_t ms;
    int reports;
    MoveKind want;
};

MoveStep Ask(QPoint where, std::int64_t ms) {
    return {true, where, ms, 0, MoveKind::Own};
}

MoveStep Reported(QPoint where, std::int64_t ms, MoveKind want, int reports = 1) {
    return {false, where, ms, reports, want};
}

struct AnswerCase {
    const char* name;
    std::vector<MoveStep> steps;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class MoveAnswersTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MoveAnswersTest, TheWindowManagersAnswerStandsOthersAreForeign) {
    MoveTracker moves;
    int step = 0;
    for (const MoveStep& s : GetParam().steps) {
        ++step;
        if (s.ask) {
            moves.ExpectMove(s.where);
            moves.AwaitAnswer(s.ms);
        } else {
            EXPECT_EQ(moves.Report(s.where, s.ms, s.reports), s.want) << "step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveAnswersTest,
    ::testing::Values(
        AnswerCase{"AnsweredAsAsked",
                   {Ask({0, 0}, 0), Reported({0, 0}, 5, MoveKind::Own),
                    Reported({200, 200}, 10, MoveKind::Foreign)}},
        // The drop into the upper corner: the window manager keeps it 10 pixels down.
        AnswerCase{"KeptOffTheTopEdge",
                   {Ask({0, 0}, 0), Reported({0, 10}, 5, MoveKind::Adjusted),
                    Reported({200, 200}, 900, MoveKind::Foreign)}},
        // The undo of that foreign move goes back to where the window was, and is answered as asked.
        AnswerCase{"UndoneToTheAdjustedPlace",
                   {Ask({0, 0}, 0), Reported({0, 10}, 5, MoveKind::Adjusted),
                    Reported({200, 200}, 900, MoveKind::Foreign), Ask({0, 10}, 901),
                    Reported({0, 10}, 905, MoveKind::Own)}},
        // A request refused outright: the answer is the place the window had.
        AnswerCase{"RefusedKeepsThePlace", {Ask({422, 461}, 0), Reported({422, 451}, 3, MoveKind::Adjusted)}},
        AnswerCase{"TwoRequestsAnsweredInTurn",
                   {Ask({10, 10}, 0), Ask({20, 20}, 1), Reported({10, 10}, 2, MoveKind::Own),
                    Reported({20, 30}, 3, MoveKind::Adjusted), Reported({300, 300}, 4, MoveKind::Foreign)}},
        AnswerCase{"ReportsTogetherAnswerTogether",
                   {Ask({10, 10}, 0), Ask({20, 20}, 1), Reported({20, 30}, 3, MoveKind::Adjusted, 2),
                    Reported({300, 300}, 4, MoveKind::Foreign)}},
        // A move and a resize answered by one report at the place asked for: nothing is awaited.
        AnswerCase{"TheLastPlaceAskedForSettlesAll",
                   {Ask({40, 30}, 0), Ask({40, 30}, 0), Reported({40, 30}, 5, MoveKind::Own),
                    Reported({200, 200}, 10, MoveKind::Foreign)}},
        // An answer that never came excuses nothing for long.
        AnswerCase{"NoAnswerWithinASecond",
                   {Ask({0, 0}, 0), Reported({0, 10}, MoveTracker::kAnswerMs + 1, MoveKind::Foreign)}},
        AnswerCase{"NothingAskedIsForeign", {Reported({200, 200}, 5, MoveKind::Foreign)}}),
    [](const ::testing::TestParamInfo<AnswerCase>& row) { return std::string(row.param.name); });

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
