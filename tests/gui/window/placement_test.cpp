// The corner rule, the rules for proposed moves and the docks' struts, as tables.
#include "window/placement.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

namespace kirandel {
namespace {

// Checks window placement as plain arithmetic on rectangles, without opening a window. Each table
// row feeds one call: pulling a window into a corner, bringing a lost one back onto a monitor,
// cutting reserved strips off a monitor, or adjusting a proposed move. Positions go in as 16-bit
// variables that the call changes in place, and the test compares them with the wanted values
// afterwards. The rectangles are x, y, width and height, and are shared between the tables.
constexpr platform::ScreenRect kVga{0, 0, 640, 480};
// A second monitor to the right of the first.
constexpr platform::ScreenRect kRightMonitor{640, 0, 1024, 768};

// The first four numbers are the window before the call, the last two its position afterwards. The
// size is the same before and after.
struct CornerCase {
    const char* name;
    platform::ScreenRect screen;
    bool attract;
    int x, y, width, height;
    int wantX, wantY;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CornerCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const CornerCase& c, std::ostream* out) {
    *out << c.name;
}

class AttractToCornerTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(AttractToCornerTest, PutsTheWindowIntoTheCornerOfItsQuarter) {
    const CornerCase& c = GetParam();
    ClockSettings settings;
    settings.Attract = c.attract;
    // The call writes its result back through these variables, so they must have the 16-bit type
    // it works on. The row keeps plain ints, which saves a cast in every table entry.
    auto x = static_cast<std::int16_t>(c.x);
    auto y = static_cast<std::int16_t>(c.y);
    AttractToCorner(settings, c.screen, x, y, c.width, c.height);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
}

// The side follows from the window's centre: 2x + w against the width, and 2y + h against the
// height. LowerRight has 2*300 + 100 = 700, at least 640, so x becomes 640 - 100 = 540; 2*300 + 19
// = 619 is at least 480, so y becomes 480 - 19 = 461. UpperLeft stays just below both lines with
// 638 and 479. On the second monitor x counts from its left edge: 1200 - 640 = 560 gives 1220, at
// least 1024, hence 640 + 1024 - 100 = 1564.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttractToCornerTest,
    ::testing::Values(CornerCase{"LowerRight", kVga, true, 300, 300, 100, 19, 540, 461},
                      CornerCase{"UpperLeft", kVga, true, 269, 230, 100, 19, 0, 0},
                      // 2x + w equal to the width: the centre on the middle line goes right.
                      CornerCase{"CentreOnVerticalLineGoesRight", kVga, true, 270, 230, 100, 19, 540, 0},
                      CornerCase{"CentreOnHorizontalLineGoesDown", kVga, true, 0, 230, 100, 20, 0, 460},
                      CornerCase{"AlreadyInCorner", kVga, true, 540, 461, 100, 19, 540, 461},
                      CornerCase{"OffTheScreen", kVga, true, -500, 900, 100, 19, 0, 461},
                      // 2x + w would wrap in 16 bits.
                      CornerCase{"FarRight", kVga, true, 20000, 10, 100, 19, 540, 0},
                      CornerCase{"SizeZeroAtStart", kVga, true, 0, 0, 0, 0, 0, 0},
                      CornerCase{"AttractClearKeepsPosition", kVga, false, 300, 300, 100, 19, 300, 300},
                      CornerCase{"SecondMonitorLeft", kRightMonitor, true, 700, 10, 100, 19, 640, 0},
                      CornerCase{"SecondMonitorLowerRight", kRightMonitor, true, 1200, 500, 100, 19, 1564,
                                 749}),
    [](const ::testing::TestParamInfo<CornerCase>& row) { return std::string(row.param.name); });

// A 640x480 monitor with a 30-pixel panel along its bottom.
constexpr platform::ScreenRect kVgaAbovePanel{0, 0, 640, 450};

// The rectangle passed in sets the corners, so the panel's height comes off y: 450 - 19 = 431,
// where the full monitor would give 461.
TEST(AttractToCorner, GoesIntoTheCornersOfTheUsableArea) {
    ClockSettings settings;
    auto x = static_cast<std::int16_t>(500);
    auto y = static_cast<std::int16_t>(400);
    AttractToCorner(settings, kVgaAbovePanel, x, y, 100, 19);
    EXPECT_EQ(x, 540);
    EXPECT_EQ(y, 431); // just above the panel
}

// Each ScreenArea pairs a whole monitor with the part of it that panels leave free. An empty list
// stands for no known monitor.
struct OnScreenCase {
    const char* name;
    std::vector<platform::ScreenArea> screens;
    int x, y, width, height;
    int wantX, wantY;
};

void PrintTo(const OnScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class BringOntoScreenTest : public ::testing::TestWithParam<OnScreenCase> {};

// A window with even one column on a monitor must not move. Only one that shows nowhere is
// shifted, and then just as far as needed to fit whole into the nearest monitor's free part.
TEST_P(BringOntoScreenTest, KeepsTheWindowWhereItShows) {
    const OnScreenCase& c = GetParam();
    auto x = static_cast<std::int16_t>(c.x);
    auto y = static_cast<std::int16_t>(c.y);
    BringOntoScreen(c.screens, x, y, c.width, c.height);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
}

// Without a panel the free part equals the monitor. In the list with the panel the two differ,
// which separates the test for showing, made on the whole monitor, from the place a lost window
// returns to.
const std::vector<platform::ScreenArea> kOneVga{{kVga, kVga}};
const std::vector<platform::ScreenArea> kVgaWithPanel{{kVga, kVgaAbovePanel}};
// The primary VGA monitor and a larger one to its right.
const std::vector<platform::ScreenArea> kTwoMonitors{{kVga, kVga}, {kRightMonitor, kRightMonitor}};

// The 16-bit field turns -100000 into -100000 + 2*65536 = 31072, which lies past the right edge
// and comes back to 640 - 100 = 540. The edge itself is between x 639, where one column shows, and
// x 640, where none does. For BelowTheSmallerMonitor the gap down from the first monitor is 600 -
// 480 = 120, while the second starts 640 - 200 = 440 to the right of the window, so the first
// wins. A window of size zero has no extent to judge by and is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BringOntoScreenTest,
    ::testing::Values(
        // xStart=-100000 read through the 16-bit field.
        OnScreenCase{"WrappedFarRight", kOneVga, 31072, 0, 100, 19, 540, 0},
        OnScreenCase{"FarLeft", kOneVga, -500, 100, 100, 19, 0, 100},
        OnScreenCase{"BelowAndRight", kOneVga, 900, 700, 100, 19, 540, 461},
        OnScreenCase{"JustPastTheRightEdge", kOneVga, 640, 10, 100, 19, 540, 10},
        OnScreenCase{"OneColumnShowingStays", kOneVga, 639, 10, 100, 19, 639, 10},
        OnScreenCase{"PartlyBelowStays", kOneVga, 300, 470, 100, 19, 300, 470},
        OnScreenCase{"NotYetSizedStays", kOneVga, 31072, 0, 0, 0, 31072, 0},
        // On the screen but under the panel: saved there, so it stays; off the screen it comes back
        // above the panel.
        OnScreenCase{"UnderThePanelStays", kVgaWithPanel, 540, 461, 100, 19, 540, 461},
        OnScreenCase{"BelowComesAboveThePanel", kVgaWithPanel, 100, 900, 100, 19, 100, 431},
        OnScreenCase{"OnTheSecondMonitorStays", kTwoMonitors, 1500, 700, 100, 19, 1500, 700},
        OnScreenCase{"PastTheSecondMonitor", kTwoMonitors, 3000, 100, 100, 19, 1564, 100},
        // Below the smaller monitor: it is nearer than the larger one beside it.
        OnScreenCase{"BelowTheSmallerMonitor", kTwoMonitors, 100, 600, 100, 19, 100, 461},
        OnScreenCase{"NoScreensLeavesIt", {}, 31072, 0, 100, 19, 31072, 0}),
    [](const ::testing::TestParamInfo<OnScreenCase>& row) { return std::string(row.param.name); });

// The struts are measured from the edges of the whole X screen, not of the monitor. That is why a
// row needs the root size beside the monitor's rectangle.
struct StrutCase {
    const char* name;
    platform::ScreenRect monitor;
    std::vector<platform::Strut> struts;
    int rootWidth, rootHeight;
    platform::ScreenRect want;
};

void PrintTo(const StrutCase& c, std::ostream* out) {
    *out << c.name;
}

class UsableWithStrutsTest : public ::testing::TestWithParam<StrutCase> {};

TEST_P(UsableWithStrutsTest, LeavesOutTheStripsReservedOnTheMonitor) {
    const StrutCase& c = GetParam();
    EXPECT_EQ(platform::UsableWithStruts(c.monitor, c.struts, c.rootWidth, c.rootHeight), c.want);
}

// left, right, top, bottom, then the stretches: left and right in y, top and bottom in x.
platform::Strut Partial(std::array<std::uint32_t, 12> values) {
    // The dereference relies on StrutFromValues accepting this length. The array type fixes it at
    // twelve, so a row with too many values does not compile, and one with too few is filled with
    // zeros.
    return *platform::StrutFromValues(values);
}

// The short form names no stretches, so the strip runs along the entire edge.
platform::Strut Whole(std::array<std::uint32_t, 4> values) {
    return *platform::StrutFromValues(values);
}

// Together these fill a root of 1600 by 900, with x 800 as the first column of the right one.
constexpr platform::ScreenRect kLeft800{0, 0, 800, 900};
constexpr platform::ScreenRect kRight800{800, 0, 800, 900};

// A strip counts for a monitor only if its stretch meets the monitor and it leaves some of it
// free. Stretch ends are inclusive: 800 to 1599 is the full width of the right monitor. The dock
// reserves 840 from the right edge, so it begins at 1600 - 840 = 760: the left monitor keeps 760
// columns, while the right one would lose all 800 and ignores it. In the same way 1800 - 930 = 870
// cuts the upper monitor to 870 rows and is passed over for the lower one.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsableWithStrutsTest,
    ::testing::Values(
        StrutCase{"BottomPanel",
                  kVga,
                  {Partial({0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 639})},
                  640,
                  480,
                  {0, 0, 640, 450}},
        StrutCase{"WholeEdgeStrut", kVga, {Whole({40, 0, 0, 0})}, 640, 480, {40, 0, 600, 480}},
        StrutCase{"TopAndLeftTogether",
                  kVga,
                  {Partial({0, 0, 25, 0, 0, 0, 0, 0, 0, 639, 0, 0}),
                   Partial({50, 0, 0, 0, 0, 479, 0, 0, 0, 0, 0, 0})},
                  640,
                  480,
                  {50, 25, 590, 455}},
        StrutCase{"NoStrutsAllOfIt", kVga, {}, 640, 480, kVga},
        // Two monitors side by side: a panel along the bottom of the right one only.
        StrutCase{"PanelOfTheRightMonitorOnIt",
                  kRight800,
                  {Partial({0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 800, 1599})},
                  1600,
                  900,
                  {800, 0, 800, 870}},
        StrutCase{"PanelOfTheRightMonitorNotOnTheLeft",
                  kLeft800,
                  {Partial({0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 800, 1599})},
                  1600,
                  900,
                  kLeft800},
        // A shorter right monitor: its panel, at y 570, reserves 330 from the X screen's bottom.
        StrutCase{"PanelOfAShorterMonitor",
                  {800, 0, 800, 600},
                  {Partial({0, 0, 0, 330, 0, 0, 0, 0, 0, 0, 800, 1599})},
                  1600,
                  900,
                  {800, 0, 800, 570}},
        // A dock along the right edge of the left monitor reserves from the X screen's right edge.
        StrutCase{"DockBetweenTheMonitorsOnTheLeft",
                  kLeft800,
                  {Partial({0, 840, 0, 0, 0, 0, 0, 899, 0, 0, 0, 0})},
                  1600,
                  900,
                  {0, 0, 760, 900}},
        StrutCase{"DockBetweenTheMonitorsNotOnTheRight",
                  kRight800,
                  {Partial({0, 840, 0, 0, 0, 0, 0, 899, 0, 0, 0, 0})},
                  1600,
                  900,
                  kRight800},
        // Monitors one above the other: the upper one's panel takes the whole lower monitor's height.
        StrutCase{"UpperMonitorsPanelOnIt",
                  {0, 0, 800, 900},
                  {Partial({0, 0, 0, 930, 0, 0, 0, 0, 0, 0, 0, 799})},
                  800,
                  1800,
                  {0, 0, 800, 870}},
        StrutCase{"UpperMonitorsPanelPassedOverBelow",
                  {0, 900, 800, 900},
                  {Partial({0, 0, 0, 930, 0, 0, 0, 0, 0, 0, 0, 799})},
                  800,
                  1800,
                  {0, 900, 800, 900}},
        StrutCase{"StrutOfTheWholeScreenPassedOver", kVga, {Whole({0, 0, 0, 480})}, 640, 480, kVga}),
    [](const ::testing::TestParamInfo<StrutCase>& row) { return std::string(row.param.name); });

// The number of values picks the form: twelve or four, and nothing else gives a strut. The huge
// value would turn negative in a signed 32-bit int, so it has to be limited to 65535 before it is
// used in sums.
TEST(StrutFromValues, TakesThePartialOrTheWholeEdgeForm) {
    const std::uint32_t partial[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const platform::Strut strut = *platform::StrutFromValues(partial);
    EXPECT_EQ(strut, (platform::Strut{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const std::uint32_t whole[4] = {0, 0, 0, 30};
    const platform::Strut edge = *platform::StrutFromValues(whole);
    EXPECT_EQ(edge.bottom, 30);
    EXPECT_EQ(edge.bottomStartX, 0);
    EXPECT_GT(edge.bottomEndX, 65535); // however wide the screen
    const std::uint32_t huge[4] = {0, 0, 0, 0xFFFFFFF0};
    EXPECT_EQ(platform::StrutFromValues(huge)->bottom, 65535);
    const std::uint32_t odd[3] = {0, 0, 0};
    EXPECT_FALSE(platform::StrutFromValues(odd));
}

// The outcome has two halves: where the window goes, and what xStart and yStart hold afterwards. A
// move can be allowed without being remembered.
struct MoveCase {
    const char* name;
    MoveSource source;
    bool attract;
    bool antiCascade;
    bool hidden;
    int proposedX, proposedY;
    int wantX, wantY;
    int wantStartX, wantStartY; // the window position afterwards
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPosChangingTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(WindowPosChangingTest, AdjustsTheProposal) {
    const MoveCase& c = GetParam();
    ClockSettings settings;
    settings.Attract = c.attract;
    settings.AntiCascade = c.antiCascade;
    // The remembered position is the lower left corner, 480 - 19 = 461. It differs from both
    // proposals used for foreign moves and drops, so an undone move can be told from one that was
    // kept.
    settings.xStart = 0;
    settings.yStart = 461;
    auto x = static_cast<std::int16_t>(c.proposedX);
    auto y = static_cast<std::int16_t>(c.proposedY);
    WindowPosChanging(settings, kVga, c.hidden, c.source, 100, 19, x, y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
    EXPECT_EQ(settings.xStart, c.wantStartX);
    EXPECT_EQ(settings.yStart, c.wantStartY);
}

// A drop is remembered after the corner rule: 400, 300 has 2*400 + 100 = 900 and 2*300 + 19 = 619,
// so it becomes 540, 461 in both halves. While the clock is hidden neither half changes. A move
// from elsewhere never alters the remembered position here; AntiCascade decides whether 200, 200
// stands or is replaced by 0, 461.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPosChangingTest,
    ::testing::Values(
        MoveCase{"DropGoesIntoCorner", MoveSource::UserDrag, true, true, false, 400, 300, 540, 461, 540, 461},
        MoveCase{"DropWithoutAttractStays", MoveSource::UserDrag, false, true, false, 400, 300, 400, 300, 400,
                 300},
        MoveCase{"DropWhileHiddenLeftAlone", MoveSource::UserDrag, true, true, true, 400, 300, 400, 300, 0,
                 461},
        MoveCase{"OtherUndoneWithAntiCascade", MoveSource::Other, true, true, false, 200, 200, 0, 461, 0,
                 461},
        MoveCase{"OtherKeptWithoutAntiCascade", MoveSource::Other, true, false, false, 200, 200, 200, 200, 0,
                 461},
        // The clock's own moves pass the window position itself, so both branches leave them.
        MoveCase{"OwnMoveStands", MoveSource::Other, true, true, false, 0, 461, 0, 461, 0, 461}),
    [](const ::testing::TestParamInfo<MoveCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace kirandel
