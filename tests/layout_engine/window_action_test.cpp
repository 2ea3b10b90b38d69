/*
 * Checks the catalogue of window actions and the engine that turns an action into a target frame.
 * The first tests cover exact raw-value parsing, the fixed order of 40 actions in eight contiguous
 * groups, and the unit-square region each action covers. This includes the edge halves that cycle
 * through 1/2, 2/3 and 1/3 with the repeat count. A fixture then runs the standard engine on a
 * 1440 by 900 display. It checks how the gap separates neighbouring spans, how size and move
 * actions stay inside the padded area, how frames snap to a window's size steps, and how a frame
 * is scaled onto another display.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "layout_engine/window_action.h"
#include "layout_engine/window_action_engine.h"

namespace tilvar {
namespace {

using A = WindowAction;

// Gives the action's raw value as a string, used to label failing rows.
std::string name(WindowAction action) {
    return std::string(rawValue(action));
}

// Expected values are written as arithmetic on exact points; allow for rounding.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.w, expected.w, 1e-9);
    EXPECT_NEAR(actual.h, expected.h, 1e-9);
}

// Parsing is exact and case-sensitive. "LeftHalf", "lefthalf" and the empty string give no action,
// and a capitalised group name fails the same way.
TEST(WindowAction, RawValuesRoundTripExactly) {
    for (WindowAction action : allWindowActions)
        EXPECT_EQ(windowActionFromRawValue(rawValue(action)), action) << name(action);
    EXPECT_EQ(windowActionFromRawValue("leftHalf"), A::leftHalf);
    EXPECT_FALSE(windowActionFromRawValue("LeftHalf"));
    EXPECT_FALSE(windowActionFromRawValue("lefthalf"));
    EXPECT_FALSE(windowActionFromRawValue(""));
    for (WindowActionGroup g : allWindowActionGroups)
        EXPECT_EQ(windowActionGroupFromRawValue(rawValue(g)), g);
    EXPECT_FALSE(windowActionGroupFromRawValue("Halves"));
}

// Maximize sits at index 27 because the halves, corners, thirds, fourths and sixths before it hold
// 5 + 4 + 6 + 6 + 6 = 27 actions, making it the first size action. Titles need not match raw
// values, as rightHalf shows.
TEST(WindowAction, DeclarationOrderTitlesAndGroups) {
    ASSERT_EQ(allWindowActions.size(), 40u);
    EXPECT_EQ(allWindowActions.front(), A::leftHalf);
    EXPECT_EQ(allWindowActions[27], A::maximize);
    EXPECT_EQ(allWindowActions.back(), A::previousDisplay);
    EXPECT_EQ(title(A::center), "Move to Center");
    EXPECT_EQ(title(A::bottomCenterSixth), "Bottom Center Sixth");
    EXPECT_EQ(title(A::rightHalf), "Right");

    // Each group is one contiguous run, in group order.
    const std::vector<std::pair<WindowActionGroup, int>> runs = {
        {WindowActionGroup::halves, 5}, {WindowActionGroup::corners, 4},
        {WindowActionGroup::thirds, 6}, {WindowActionGroup::fourths, 6},
        {WindowActionGroup::sixths, 6}, {WindowActionGroup::size, 5},
        {WindowActionGroup::move, 5},   {WindowActionGroup::display, 3}};
    // The index runs across all groups without resetting, so the final check at 40 proves the runs
    // cover every action exactly once.
    int index = 0;
    for (const auto& [g, count] : runs)
        for (int i = 0; i < count; ++i, ++index)
            EXPECT_EQ(group(allWindowActions[index]), g) << name(allWindowActions[index]);
    EXPECT_EQ(index, 40);
}

// unitRect gives fractions of the unit square as x, y, width and height. It returns nullopt for
// larger, center and nextDisplay. The widths of inner regions are written as the difference of
// their two edges.
TEST(WindowAction, UnitRects) {
    const double third = 1.0 / 3.0;
    struct Row {
        WindowAction action;
        std::optional<Rect> unit;
    } rows[] = {
        {A::leftHalf, Rect{0, 0, 0.5, 1}},
        {A::bottomHalf, Rect{0, 0.5, 1, 0.5}},
        {A::centerHalf, Rect{0.25, 0, 0.5, 1}},
        {A::bottomRight, Rect{0.5, 0.5, 0.5, 0.5}},
        {A::centerThird, Rect{third, 0, 2.0 / 3.0 - third, 1}},
        {A::centerTwoThirds, Rect{1.0 / 6.0, 0, 5.0 / 6.0 - 1.0 / 6.0, 1}},
        {A::lastThreeFourths, Rect{0.25, 0, 0.75, 1}},
        {A::bottomCenterSixth, Rect{third, 0.5, 2.0 / 3.0 - third, 0.5}},
        {A::maximize, Rect{0, 0, 1, 1}},
        {A::almostMaximize, Rect{0.05, 0.05, 0.9, 0.9}},
        {A::maximizeHeight, Rect{0.25, 0, 0.5, 1}},
        {A::larger, std::nullopt},
        {A::center, std::nullopt},
        {A::nextDisplay, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(name(row.action));
        EXPECT_EQ(unitRect(row.action), row.unit);  // exact: thirds are the nearest doubles
    }
    // These two have a unit rect in the table above but no span, so span and unitRect answer
    // differently for them.
    EXPECT_FALSE(span(A::almostMaximize, 0));
    EXPECT_FALSE(span(A::maximizeHeight, 0));
}

// A span holds start and end fractions along x, then along y. The repeat count picks the fraction
// modulo 3, also for negative counts: 0 gives 1/2, 1 gives 2/3 and 2 gives 1/3. So -1 acts as 2,
// -301 acts as 2, and 300 acts as 0. Left and top halves keep their edge at 0; right and bottom
// halves keep theirs at 1.
TEST(WindowAction, EdgeHalvesCycleWithRepeatCount) {
    const double half = 0.5, twoThirds = 2.0 / 3.0, third = 1.0 / 3.0;
    const std::map<int, double> fractionByRepeat = {
        {-4, third}, {-3, half}, {-2, twoThirds}, {-1, third}, {0, half},   {1, twoThirds},
        {2, third},  {3, half},  {4, twoThirds},  {5, third},  {300, half}, {-301, third}};
    for (const auto& [k, f] : fractionByRepeat) {
        SCOPED_TRACE("repeat " + std::to_string(k));
        EXPECT_EQ(span(A::leftHalf, k), (WindowActionSpan{0, f, 0, 1}));
        EXPECT_EQ(span(A::rightHalf, k), (WindowActionSpan{1 - f, 1, 0, 1}));
        EXPECT_EQ(span(A::topHalf, k), (WindowActionSpan{0, 1, 0, f}));
        EXPECT_EQ(span(A::bottomHalf, k), (WindowActionSpan{0, 1, 1 - f, 1}));
        // Everything else with a span keeps it.
        EXPECT_EQ(span(A::centerHalf, k), span(A::centerHalf, 0));
        EXPECT_EQ(span(A::topLeft, k), span(A::topLeft, 0));
        EXPECT_EQ(span(A::lastTwoThirds, k), span(A::lastTwoThirds, 0));
        EXPECT_EQ(span(A::maximize, k), (WindowActionSpan{0, 1, 0, 1}));
        EXPECT_FALSE(span(A::larger, k));
    }
}

// The controller's engine: gap 8, margin 8, step 32, fraction 0.9, minimum 320x220;
// a 1440x900 display at the origin, padded to (8, 8, 1424, 884).
class WindowActionEngineTest : public ::testing::Test {
  protected:
    WindowActionEngine engine = WindowActionEngine::standard(8, 8);
    Rect area{0, 0, 1440, 900};
    Rect padded{8, 8, 1424, 884};
    // A small window well inside the padded area, used where the result should not depend on the
    // window.
    Rect someWindow{100, 100, 400, 300};

    // Wraps the area-based frame call. A missing result fails the test, and the -1 rect keeps
    // later comparisons running without reading an empty optional.
    Rect frame(WindowAction action, const Rect& window, int repeatCount = 0) const {
        const std::optional<Rect> result = engine.frame(action, window, area, repeatCount);
        EXPECT_TRUE(result) << name(action);
        return result.value_or(Rect{-1, -1, -1, -1});
    }
};

// Every edge inside the padded area is pulled in by half the gap, and edges on the padded border
// are not. The left half is 1424 * 0.5 = 712, minus 4, giving 708. The right half starts at 8 +
// 712 + 4 = 724. The centre half has two inner edges, so x = 8 + 356 + 4 = 368 and width = 712 - 8
// = 704. Repeats leave centerHalf and maximize unchanged.
TEST_F(WindowActionEngineTest, SpansOfEveryGroup) {
    // One third of the padded width, about 474.67, kept unrounded so expected values follow the
    // engine's arithmetic.
    const double third = 1424.0 / 3.0;
    struct Row {
        WindowAction action;
        int repeat;
        Rect expected;
    } rows[] = {
        {A::leftHalf, 0, {8, 8, 708, 884}},
        {A::rightHalf, 0, {724, 8, 708, 884}},
        {A::leftHalf, 1, {8, 8, 2 * third - 4, 884}},
        {A::leftHalf, 2, {8, 8, third - 4, 884}},
        {A::leftHalf, -1, {8, 8, third - 4, 884}},
        {A::rightHalf, 1, {8 + third + 4, 8, 2 * third - 4, 884}},
        {A::centerHalf, 0, {368, 8, 704, 884}},
        {A::centerHalf, 1, {368, 8, 704, 884}},
        {A::topHalf, 0, {8, 8, 1424, 438}},
        {A::bottomHalf, 0, {8, 454, 1424, 438}},
        {A::bottomHalf, 2, {8, 8 + 884.0 * 2 / 3 + 4, 1424, 884.0 / 3 - 4}},
        {A::topRight, 0, {724, 8, 708, 438}},
        {A::bottomLeft, 0, {8, 454, 708, 438}},
        {A::centerThird, 0, {8 + third + 4, 8, third - 8, 884}},
        {A::lastTwoThirds, 0, {8 + third + 4, 8, 2 * third - 4, 884}},
        {A::secondFourth, 0, {8 + 356 + 4, 8, 348, 884}},
        {A::bottomRightSixth, 0, {8 + 2 * third + 4, 454, third - 4, 438}},
        {A::maximize, 0, padded},
        {A::maximize, 5, padded},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(name(row.action) + " repeat " + std::to_string(row.repeat));
        expectRect(frame(row.action, someWindow, row.repeat), row.expected);
    }
}

// Neighbouring spans tile the padded area exactly `gap` apart, whatever the window.
TEST_F(WindowActionEngineTest, NeighbouringSpansAreOneGapApart) {
    // The outer pieces of each run touch the padded edges, and neighbours sit exactly 8 apart
    // because each shared edge is pulled in by 4 from both sides.
    const std::vector<std::vector<WindowAction>> acrossX = {
        {A::leftHalf, A::rightHalf},
        {A::firstThird, A::centerThird, A::lastThird},
        {A::firstTwoThirds, A::lastThird},
        {A::firstThird, A::lastTwoThirds},
        {A::firstFourth, A::secondFourth, A::thirdFourth, A::lastFourth},
        {A::firstThreeFourths, A::lastFourth},
        {A::firstFourth, A::lastThreeFourths},
        {A::topLeft, A::topRight},
        {A::bottomLeftSixth, A::bottomCenterSixth, A::bottomRightSixth},
    };
    const std::vector<std::vector<WindowAction>> acrossY = {
        {A::topHalf, A::bottomHalf},
        {A::topRight, A::bottomRight},
        {A::topCenterSixth, A::bottomCenterSixth},
    };
    for (const auto& run : acrossX) {
        SCOPED_TRACE(name(run.front()));
        EXPECT_DOUBLE_EQ(frame(run.front(), someWindow).minX(), padded.minX());
        EXPECT_DOUBLE_EQ(frame(run.back(), someWindow).maxX(), padded.maxX());
        for (std::size_t i = 1; i < run.size(); ++i)
            EXPECT_NEAR(frame(run[i], someWindow).minX() - frame(run[i - 1], someWindow).maxX(), 8,
                        1e-9);
    }
    for (const auto& run : acrossY) {
        SCOPED_TRACE(name(run.front()));
        EXPECT_DOUBLE_EQ(frame(run.front(), someWindow).minY(), padded.minY());
        EXPECT_DOUBLE_EQ(frame(run.back(), someWindow).maxY(), padded.maxY());
        EXPECT_NEAR(frame(run[1], someWindow).minY() - frame(run[0], someWindow).maxY(), 8, 1e-9);
    }
    // Cycled halves: left after k presses meets right after -k presses (1/2 with
    // 1/2, 2/3 with 1/3, 1/3 with 2/3).
    for (int k : {0, 1, 2, -1}) {
        SCOPED_TRACE("repeat " + std::to_string(k));
        EXPECT_NEAR(
            frame(A::rightHalf, someWindow, -k).minX() - frame(A::leftHalf, someWindow, k).maxX(),
            8, 1e-9);
        EXPECT_NEAR(
            frame(A::bottomHalf, someWindow, -k).minY() - frame(A::topHalf, someWindow, k).maxY(),
            8, 1e-9);
    }
}

TEST_F(WindowActionEngineTest, SpanOfAnEmptyAreaIsEmpty) {
    // The 10 by 10 area leaves nothing after an 8-point margin on each side, yet a frame is still
    // returned, with zero width and height.
    const std::optional<Rect> r = engine.frame(A::centerThird, someWindow, {0, 0, 10, 10}, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->w, 0);
    EXPECT_EQ(r->h, 0);
}

// For almostMaximize, 0.9 of 1424 by 884 is 1281.6 by 795.6, centred at 8 + 71.2 = 79.2 and 8 +
// 44.2 = 52.2. larger adds 32 on every side, so 400 by 300 becomes 464 by 364; when the right edge
// would pass 1432 the frame shifts left, giving x 968. smaller removes 32 per side but stops at
// 320 by 220 around the same centre: 336 by 236 at 132 becomes 320 by 220 at 140. maximizeHeight
// keeps x unless the window would cross 1432.
TEST_F(WindowActionEngineTest, SizeActions) {
    struct Row {
        const char* name;
        WindowAction action;
        Rect window;
        Rect expected;
    } rows[] = {
        {"almost maximize", A::almostMaximize, someWindow, {79.2, 52.2, 1281.6, 795.6}},
        {"maximize height keeps x", A::maximizeHeight, {100, 300, 400, 300}, {100, 8, 400, 884}},
        {"maximize height clamps x", A::maximizeHeight, {1300, 300, 400, 300}, {1032, 8, 400, 884}},
        {"maximize height of a wide window", A::maximizeHeight, {-50, 0, 2000, 10}, padded},
        {"larger grows about the centre", A::larger, {500, 300, 400, 300}, {468, 268, 464, 364}},
        {"larger at the right edge grows left",
         A::larger,
         {1032, 300, 400, 300},
         {968, 268, 464, 364}},
        {"larger stops at the padded area", A::larger, padded, padded},
        {"smaller", A::smaller, {100, 100, 400, 300}, {132, 132, 336, 236}},
        {"smaller stops at the minimum", A::smaller, {132, 132, 336, 236}, {140, 140, 320, 220}},
        {"smaller never grows", A::smaller, {100, 100, 300, 200}, {100, 100, 300, 200}},
        {"smaller fits an oversized window", A::smaller, {0, 0, 2000, 1000}, padded},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectRect(frame(row.action, row.window), row.expected);
    }
}

TEST_F(WindowActionEngineTest, AlmostMaximizeFractionIsLimited) {
    // The fraction is held between 0 and 1. At 1.2 the result is the whole padded area. At -0.5 it
    // is a zero-size frame at the padded centre, (8 + 712, 8 + 442).
    engine.almostMaximizeFraction = 1.2;
    expectRect(frame(A::almostMaximize, someWindow), padded);
    engine.almostMaximizeFraction = -0.5;
    expectRect(frame(A::almostMaximize, someWindow), {720, 450, 0, 0});
}

// Move actions push one edge to the padded border and clamp the other axis into range. moveRight
// puts the right edge at 1432, so x = 1032, and pulls y 700 up to 892 - 300 = 592. A window larger
// than the padded area on an axis is cut to 1424 or 884 and placed at 8. Centring gives 8 + (1424
// - 400) / 2 = 520 and 8 + (884 - 300) / 2 = 300.
TEST_F(WindowActionEngineTest, MoveActions) {
    struct Row {
        const char* name;
        WindowAction action;
        Rect window;
        Rect expected;
    } rows[] = {
        {"center", A::center, someWindow, {520, 300, 400, 300}},
        {"center of a wide window", A::center, {0, 0, 2000, 300}, {8, 300, 1424, 300}},
        {"left keeps y", A::moveLeft, {500, 200, 400, 300}, {8, 200, 400, 300}},
        {"left clamps y", A::moveLeft, {500, -50, 400, 300}, {8, 8, 400, 300}},
        {"right", A::moveRight, {500, 700, 400, 300}, {1032, 592, 400, 300}},
        {"right of a too wide window", A::moveRight, {100, 100, 2000, 300}, {8, 100, 1424, 300}},
        {"up clamps x", A::moveUp, {1300, 500, 400, 300}, {1032, 8, 400, 300}},
        {"down", A::moveDown, {300, 100, 400, 300}, {300, 592, 400, 300}},
        {"down of a too tall window", A::moveDown, {300, 100, 400, 1000}, {300, 8, 400, 884}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectRect(frame(row.action, row.window), row.expected);
    }
}

// A terminal (outer base 10x36, 6x13 cells) gets the largest size it can
// take in the region; the edges on the margin stay, the sliver faces inwards.
TEST_F(WindowActionEngineTest, TerminalsTakeTheLargestSizeInTheirRegion) {
    // A width of 708 fits (708 - 10) / 6 = 116 whole cells, so the frame is 10 + 696 = 706 wide. A
    // height of 884 fits (884 - 36) / 13 = 65 rows, so it is 36 + 845 = 881 tall. Maximize fits
    // 235 cells, giving 1420.
    const SizeSteps terminal{{10, 36}, {6, 13}, {2, 24}, 0, 0};
    struct Row {
        WindowAction action;
        Rect expected;
    } rows[] = {
        // Halves of 708x884: 116 cells (706) by 65 rows (881).
        {A::leftHalf, {8, 8, 706, 881}},
        {A::rightHalf, {726, 8, 706, 881}},
        // Corners 708x438: 30 rows (426).
        {A::topLeft, {8, 8, 706, 426}},
        {A::bottomRight, {726, 466, 706, 426}},
        {A::maximize, {8, 8, 1420, 881}},
    };
    // The right half keeps its right edge at 1432, so x moves from 724 to 726. The bottom-right
    // corner keeps its bottom at 892, so y moves from 454 to 466. Frames touching the left or top
    // margin keep x or y at 8.
    for (const Row& row : rows) {
        SCOPED_TRACE(name(row.action));
        const auto fitted = engine.frame(row.action, someWindow, area, 0, terminal, Size{});
        ASSERT_TRUE(fitted);
        expectRect(*fitted, row.expected);
    }
    // Actions that keep the window's own size leave it to the window.
    for (WindowAction action : {A::center, A::moveLeft, A::larger, A::smaller}) {
        SCOPED_TRACE(name(action));
        // Whole optionals are compared, so presence and the exact frame must both equal the call
        // without size steps.
        EXPECT_EQ(engine.frame(action, someWindow, area, 0, terminal, Size{}),
                  engine.frame(action, someWindow, area, 0));
    }
    // Restore still gives no frame when size steps are supplied.
    EXPECT_FALSE(engine.frame(A::restore, someWindow, area, 0, terminal, Size{}));
}

TEST_F(WindowActionEngineTest, DisplayActionsHaveNoFrame) {
    // None of these three actions yields a frame from this call.
    for (WindowAction action : {A::restore, A::nextDisplay, A::previousDisplay})
        EXPECT_FALSE(engine.frame(action, someWindow, area, 0)) << name(action);
}

// From the 1440x900 display to a 1920x1080 one on its right, padded to
// (1448, 8, 1904, 1064).
TEST_F(WindowActionEngineTest, MovingToAnotherDisplay) {
    const Rect target{1440, 0, 1920, 1080};
    const Rect paddedTarget{1448, 8, 1904, 1064};
    // sx and sy scale the source padded size to the target's. Widths of 1353 / 1424 ≈ 0.950 and
    // heights of 840 / 884 ≈ 0.950 fill the target. A width of 1352 / 1424 ≈ 0.949 is scaled even
    // at full height. When scaled, the offset from the padded origin scales too, so 364 - 8 = 356
    // becomes 1448 + 356 * sx. Overflowing frames shift back so the right edge sits at 1448 + 1904
    // = 3352 and the bottom at 8 + 1064 = 1072. The 10 by 10 source keeps the window's own size,
    // with its width cut to 1904.
    const double sx = 1904.0 / 1424.0, sy = 1064.0 / 884.0;
    struct Row {
        const char* name;
        Rect from;
        Rect window;
        Rect expected;
    } rows[] = {
        {"filling its display fills the target", area, {8, 8, 1353, 840}, paddedTarget},
        {"just below 95% is scaled", area, {8, 8, 1352, 884}, {1448, 8, 1352 * sx, 1064}},
        {"left quarter stays the left quarter", area, {8, 8, 356, 884}, {1448, 8, 356 * sx, 1064}},
        {"relative position is kept",
         area,
         {364, 450, 356, 221},
         {1448 + 356 * sx, 8 + 442 * sy, 356 * sx, 221 * sy}},
        {"clamped into the target",
         area,
         {1300, 800, 400, 300},
         {3352 - 400 * sx, 1072 - 300 * sy, 400 * sx, 300 * sy}},
        {"source without area: own size, clamped",
         {0, 0, 10, 10},
         {-100, 50, 3000, 500},
         {1448, 50, 1904, 500}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // This overload takes the window, the source area and the target area, with no action.
        expectRect(engine.frame(row.window, row.from, target), row.expected);
    }
}

}  // namespace
}  // namespace tilvar
