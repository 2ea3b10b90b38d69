/*
 * Table-driven checks of Strategies, which turns a window count and an area into three things: a
 * ranked list of candidate layouts, a grid shape, and a tree of split nodes whose leaves are
 * window slots. Most rows build a fresh Strategies from default preferences, so numbers such as
 * the 0.55 master ratio and the 0.65 centred width in the expected trees reflect those defaults.
 * Lists of layouts are compared as joined names so that a failing row prints readable raw values.
 * The last test confirms that asking for a tree with zero windows stops the process with a
 * message.
 */
#include "layout_engine/strategies.h"

#include <gtest/gtest.h>

#include <string>

#include "print_layout_node.h"

namespace tilvar {
namespace {

using L = LayoutID;
using N = LayoutNode;

// At about 1.79:1 this counts as landscape, and portrait swaps the sides. Ultrawide, at about
// 2.40:1, lies above the exact 2:1 ratio that still counts as landscape.
const Rect landscape{0, 0, 1904, 1064};
const Rect portrait{0, 0, 1064, 1904};
const Rect ultrawide{0, 0, 3424, 1424};

// Appends each raw value followed by one space, and an empty list gives an empty string, so two
// lists match only if they hold the same IDs in the same order.
std::string name(const std::vector<LayoutID>& list) {
    std::string text;
    for (LayoutID id : list)
        text += std::string(rawValue(id)) + " ";
    return text;
}

// Each expected list is a ranking, with the preferred layout first. Zero and negative counts yield
// no candidates. With one window, only ultrawide puts centered ahead of maximize. In the rows for
// seven and twelve windows, only grid and masterStack remain.
TEST(Candidates, TableForEveryShape) {
    struct Row {
        int count;
        Rect area;
        std::vector<LayoutID> expected;
    } rows[] = {
        {0, landscape, {}},
        {-2, landscape, {}},
        {1, landscape, {L::maximize, L::centered}},
        {1, ultrawide, {L::centered, L::maximize}},
        {1, portrait, {L::maximize, L::centered}},
        {2, landscape, {L::columns, L::masterStack, L::rows}},
        {2, ultrawide, {L::columns, L::masterStack, L::rows}},
        {2, portrait, {L::rows, L::columns}},
        {3, landscape, {L::masterStack, L::columns, L::rows}},
        {3, ultrawide, {L::columns, L::masterStack, L::rows}},
        {3, portrait, {L::rows, L::masterStack, L::columns}},
        {4, landscape, {L::grid, L::masterStack, L::columns}},
        {4, portrait, {L::grid, L::rows, L::masterStack}},
        {5, landscape, {L::grid, L::masterStack, L::bsp}},
        {5, portrait, {L::grid, L::masterStack, L::bsp}},
        {6, landscape, {L::grid, L::masterStack, L::bsp}},
        {6, ultrawide, {L::grid, L::masterStack, L::bsp}},
        {6, portrait, {L::grid, L::masterStack, L::bsp}},
        {7, landscape, {L::grid, L::masterStack}},
        {7, ultrawide, {L::grid, L::masterStack}},
        {12, portrait, {L::grid, L::masterStack}},
        // Exactly 2:1 and square areas are landscape.
        {1, Rect{0, 0, 2000, 1000}, {L::maximize, L::centered}},
        {2, Rect{0, 0, 1000, 1000}, {L::columns, L::masterStack, L::rows}},
    };
    for (const Row& row : rows) {
        // Labels a failure with its count and area, since all rows run inside one loop.
        SCOPED_TRACE(std::to_string(row.count) + " windows in " + row.area.description());
        EXPECT_EQ(name(Strategies({}).candidates(row.count, row.area)), name(row.expected));
    }
}

// With the default gap of 8, splitting 3424 points four ways gives (3424 - 24) / 4 = 850 per
// column, and five ways gives 678.4. Widths 3224 and 4032 land exactly on 800 and keep columns
// first. One point less demotes columns behind grid.
TEST(Candidates, UltrawideDropsColumnsWhenTheyGetNarrow) {
    // Column width is (w - (n - 1) * gap) / n against 800.
    struct Row {
        const char* name;
        int count;
        double width;
        std::vector<LayoutID> expected;
    } rows[] = {
        {"4 of 850", 4, 3424, {L::columns, L::grid, L::masterStack}},
        {"5 of 678.4", 5, 3424, {L::grid, L::masterStack, L::columns}},
        {"4 of exactly 800", 4, 3224, {L::columns, L::grid, L::masterStack}},
        {"4 just under 800", 4, 3223, {L::grid, L::columns, L::masterStack}},
        {"5 of exactly 800", 5, 4032, {L::columns, L::grid, L::masterStack}},
        {"5 just under 800", 5, 4031, {L::grid, L::masterStack, L::columns}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Rect area{0, 0, row.width, 1424};
        // Confirms that even the narrowest width, 3223 by 1424, is still ultrawide, so every row
        // exercises the ultrawide ordering rather than the landscape one.
        ASSERT_EQ(displayShape(area, {}), DisplayShape::ultrawide);
        EXPECT_EQ(name(Strategies({}).candidates(row.count, area)), name(row.expected));
    }
}

// Expected values are {columns, rows}: two landscape windows sit side by side as {2, 1}, and five
// take three columns over two rows. For the zero-width area and the 5 by 5 area, the result falls
// back to {1, 1}.
TEST(GridDimensions, PicksTheShapeClosestToTheTargetCell) {
    struct Row {
        int count;
        Rect area;
        GridDimensions expected;
    } rows[] = {
        {1, landscape, {1, 1}},
        {2, landscape, {2, 1}},
        {4, landscape, {2, 2}},
        {5, landscape, {3, 2}},
        {7, landscape, {3, 3}},
        {9, landscape, {3, 3}},
        {6, portrait, {2, 5}},
        // No shape has positive cells.
        {3, Rect{0, 0, 0, 500}, {1, 1}},
        {3, Rect{0, 0, 5, 5}, {1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.count) + " windows in " + row.area.description());
        EXPECT_EQ(Strategies({}).gridDimensions(row.count, row.area), row.expected);
    }
}

TEST(GridDimensions, TieKeepsFewerRows) {
    // Two windows in a square with target aspect 1: one row of two and two
    // rows of one miss the target by the same factor.
    LayoutPreferences prefs;
    // A zero gap makes each cell an exact half of the area, so the aspects below are exact.
    prefs.gap = 0;
    prefs.targetCellAspect = 1;
    prefs.minComfortableCell = Size{1, 1};
    EXPECT_EQ(Strategies(prefs).gridDimensions(2, Rect{0, 0, 1000, 1000}), (GridDimensions{2, 1}));
    // Wider than square: one row is clearly better; taller: two rows.
    EXPECT_EQ(Strategies(prefs).gridDimensions(2, Rect{0, 0, 1001, 1000}), (GridDimensions{2, 1}));
    EXPECT_EQ(Strategies(prefs).gridDimensions(2, Rect{0, 0, 1000, 1001}), (GridDimensions{1, 2}));
}

// Each row gets count / rows windows, and the remainder goes one apiece to the first rows. Seven
// over three rows is 2 remainder 1, giving 3, 2, 2. Six over five rows gives 2, 1, 1, 1, 1. The
// arguments are (count, columns, rows).
TEST(GridTree, SurplusGoesToTheFirstRows) {
    const Strategies strategies({});
    auto row = [](int cells) { return N::even(Axis::horizontal, cells, SlotRole::cell); };
    EXPECT_EQ(strategies.gridTree(7, 3, 3),
              N::split(Axis::vertical, {row(3), row(2), row(2)}, {1, 1, 1}));
    EXPECT_EQ(strategies.gridTree(6, 2, 5),
              N::split(Axis::vertical, {row(2), row(1), row(1), row(1), row(1)}, {1, 1, 1, 1, 1}));
    // A single row is returned as that row itself, not wrapped in a vertical split.
    EXPECT_EQ(strategies.gridTree(3, 3, 1), row(3));
    // More rows than windows: one window per row.
    EXPECT_EQ(strategies.gridTree(2, 1, 9), N::split(Axis::vertical, {row(1), row(1)}, {1, 1}));
    // Zero rows still yields one cell leaf rather than an empty split.
    EXPECT_EQ(strategies.gridTree(1, 1, 0), N::leaf(SlotRole::cell));
    // The column count is not used.
    EXPECT_EQ(strategies.gridTree(5, 1, 2), strategies.gridTree(5, 3, 2));
    // For five landscape windows, gridDimensions gives {3, 2}, so the grid tree has rows of 3 and
    // 2.
    EXPECT_EQ(strategies.tree(L::grid, 5, landscape),
              N::split(Axis::vertical, {row(3), row(2)}, {1, 1}));
}

// Horizontal splits place children side by side, and weights are relative shares. Spacers take
// equal halves of the width left beside the centred window. The centred fraction is held between
// 0.2 and 1, and at 1 the tree is the bare master leaf. The master ratio is held at most 0.8. bsp
// splits one cell off and splits the rest along the other axis; it starts along x unless the area
// is taller than wide.
TEST(Trees, ShapesOfEachLayout) {
    const N master = N::leaf(SlotRole::master);
    const N cell = N::leaf(SlotRole::cell);
    const N stack = N::leaf(SlotRole::stack);
    // Builds preferences with only these two fields changed and the rest at their defaults.
    auto prefs = [](double centered, double ratio) {
        LayoutPreferences p;
        p.centeredWidthFraction = centered;
        p.masterRatio = ratio;
        return p;
    };
    struct Row {
        const char* name;
        LayoutPreferences prefs;
        LayoutID layout;
        int count;
        Rect area;
        N expected;
    } rows[] = {
        {"maximize", {}, L::maximize, 1, landscape, master},
        {"centered",
         {},
         L::centered,
         1,
         landscape,
         N::split(Axis::horizontal, {N::spacer(), master, N::spacer()},
                  {(1 - 0.65) * 0.5, 0.65, (1 - 0.65) * 0.5})},
        {"centered raised to 0.2", prefs(0.1, 0.55), L::centered, 1, landscape,
         N::split(Axis::horizontal, {N::spacer(), master, N::spacer()}, {0.4, 0.2, 0.4})},
        {"centered lowered to 1", prefs(1.5, 0.55), L::centered, 1, landscape, master},
        {"one column", {}, L::columns, 1, landscape, cell},
        {"columns", {}, L::columns, 3, landscape, N::even(Axis::horizontal, 3, SlotRole::cell)},
        {"rows", {}, L::rows, 3, landscape, N::even(Axis::vertical, 3, SlotRole::cell)},
        {"lone master", {}, L::masterStack, 1, landscape, master},
        {"master and one",
         {},
         L::masterStack,
         2,
         landscape,
         N::split(Axis::horizontal, {master, stack}, {0.55, 1 - 0.55})},
        {"master on top in portrait",
         {},
         L::masterStack,
         2,
         portrait,
         N::split(Axis::vertical, {master, stack}, {0.55, 1 - 0.55})},
        {"ratio lowered to 0.8", prefs(0.65, 0.95), L::masterStack, 2, landscape,
         N::split(Axis::horizontal, {master, stack}, {0.8, 1 - 0.8})},
        {"stack across the split",
         {},
         L::masterStack,
         4,
         landscape,
         N::split(Axis::horizontal, {master, N::even(Axis::vertical, 3, SlotRole::stack)},
                  {0.55, 1 - 0.55})},
        {"spiral",
         {},
         L::bsp,
         3,
         landscape,
         N::split(Axis::horizontal, {cell, N::split(Axis::vertical, {cell, cell}, {1, 1})},
                  {1, 1})},
        {"spiral starts vertical in portrait",
         {},
         L::bsp,
         2,
         portrait,
         N::split(Axis::vertical, {cell, cell}, {1, 1})},
        // A square is not portrait-oriented.
        {"square splits along x",
         {},
         L::bsp,
         2,
         Rect{0, 0, 900, 900},
         N::split(Axis::horizontal, {cell, cell}, {1, 1})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row builds its own Strategies, so altered preferences affect only that row.
        EXPECT_EQ(Strategies(row.prefs).tree(row.layout, row.count, row.area), row.expected);
    }
}

// Sweeps every layout over counts 1 to 14 in all three shapes. supports skips pairs a layout does
// not handle, and every remaining tree must have exactly one leaf per window.
TEST(Trees, EverySupportedLayoutHasOneLeafPerWindow) {
    for (const Rect& area : {landscape, portrait, ultrawide})
        for (LayoutID layout : allLayoutIDs)
            for (int count = 1; count <= 14; ++count) {
                if (!supports(layout, count)) continue;
                SCOPED_TRACE(std::string(rawValue(layout)) + " " + std::to_string(count));
                EXPECT_EQ(Strategies({}).tree(layout, count, area).leafCount(), count);
            }
}

TEST(StrategiesDeathTest, TreeWithoutWindowsStops) {
    // Both the count-based tree and bspTree abort with a message containing "at least one window"
    // when given zero windows.
    EXPECT_DEATH(Strategies({}).tree(L::columns, 0, landscape), "at least one window");
    EXPECT_DEATH(Strategies({}).bspTree(0, Axis::horizontal), "at least one window");
}

}  // namespace
}  // namespace tilvar
