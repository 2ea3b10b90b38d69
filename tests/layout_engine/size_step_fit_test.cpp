#include "layout_engine/size_step_fit.h"

#include <gtest/gtest.h>

namespace tilvar {
namespace {

// A 1920x1080 display less an 8-point margin.
const Rect border{8, 8, 1904, 1064};
// A terminal: outer base 10x36 (24 of it the title bar), 6x13 cells.
const SizeSteps terminal{{10, 36}, {6, 13}, {2, 24}, 0, 0};
// A video player keeping 16:9 in its client.
const SizeSteps video{{0, 0}, {0, 0}, {2, 24}, 16.0 / 9.0, 16.0 / 9.0};

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_TRUE(actual.isApproximately(expected, 1e-6))
        << actual.description() << " instead of " << expected.description() << " (w " << actual.w
        << ", h " << actual.h << ")";
}

TEST(SizeStepFit, RoundsDownToStepsAndKeepsTheEdgesOnTheBorder) {
    struct Row {
        const char* name;
        Rect slot;
        SizeSteps steps;
        Size minimum;
        Rect expected;
    } rows[] = {
        // (948 - 10) / 6 = 156.3 cells: 946 wide; (1064 - 36) / 13 = 79.1 rows: 1063 tall.
        {"left column: the sliver is on the right",
         {8, 8, 948, 1064},
         terminal,
         {},
         {8, 8, 946, 1063}},
        {"right column: the sliver is on the left",
         {964, 8, 948, 1064},
         terminal,
         {},
         {966, 8, 946, 1063}},
        {"bottom right cell: sliver on the left and at the top",
         {964, 544, 948, 528},
         terminal,
         {},
         {966, 555, 946, 517}},
        {"top left cell: sliver on the right and at the bottom",
         {8, 8, 948, 528},
         terminal,
         {},
         {8, 8, 946, 517}},
        {"a middle column keeps its start", {640, 8, 632, 1064}, terminal, {}, {640, 8, 628, 1063}},
        {"a slot on whole steps is kept", {8, 8, 946, 1063}, terminal, {}, {8, 8, 946, 1063}},
        {"a hair below a whole step loses no step",
         {8, 8, 946 - 1e-9, 1063},
         terminal,
         {},
         {8, 8, 946 - 1e-9, 1063}},
        {"a minimum on a step is kept to",
         {8, 8, 948, 1064},
         terminal,
         {940, 100},
         {8, 8, 946, 1063}},
        {"no step between the minimum and the slot: the slot's length",
         {964, 8, 948, 1064},
         terminal,
         {947, 100},
         {964, 8, 948, 1063}},
        {"a slot below the base is left alone", {8, 8, 8, 30}, terminal, {}, {8, 8, 8, 30}},
        {"a free dimension is left alone",
         {964, 8, 948, 1064},
         SizeSteps{{10, 36}, {0, 13}, {2, 24}, 0, 0},
         {},
         {964, 8, 948, 1063}},
        // Client 946x1040 is too tall for 16:9: its height becomes 946 / (16/9) + 24.
        {"aspect: a tall slot gives up height at the bottom",
         {8, 8, 948, 1064},
         video,
         {},
         {8, 8, 948, 532.125 + 24}},
        // Client 946x504 is too wide: its width becomes 504 x 16/9 + 2 = 898.
        {"aspect: a wide slot gives up width on the inner side",
         {964, 544, 948, 528},
         video,
         {},
         {1014, 544, 898, 528}},
        {"aspect: never below the minimum", {8, 8, 948, 1064}, video, {100, 600}, {8, 8, 948, 600}},
        {"aspect: the shrunk dimension rounds down to its steps",
         {8, 8, 948, 1064},
         SizeSteps{{10, 36}, {6, 13}, {2, 24}, 16.0 / 9.0, 0},
         {},
         // 946 wide (client 944): height 944 x 9/16 + 24 = 555, down to 36 + 39 x 13 = 543.
         {8, 8, 946, 543}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Rect fitted = fitToSizeSteps(row.slot, row.steps, row.minimum, border);
        expectRect(fitted, row.expected);
        // Whatever it took, the window stays inside its slot.
        EXPECT_TRUE(row.slot.contains(fitted, 1e-9)) << fitted.description();
    }
}

// Two terminals side by side, each fitted in its half: the slivers add to
// the gap between them and nothing to the margins.
TEST(SizeStepFit, NeighboursKeepTheMarginsAndShareTheSlivers) {
    const Rect left{8, 8, 948, 1064};
    const Rect right{964, 8, 948, 1064};
    const Rect a = fitToSizeSteps(left, terminal, {}, border);
    const Rect b = fitToSizeSteps(right, terminal, {}, border);
    EXPECT_EQ(a.minX(), border.minX());
    EXPECT_EQ(b.maxX(), border.maxX());
    EXPECT_EQ(b.minX() - a.maxX(), 8 + 2 * 2);
    EXPECT_EQ(a.minY(), border.minY());
    EXPECT_EQ(b.minY(), border.minY());
}

}  // namespace
}  // namespace tilvar
