/*
 * Checks FrameSolver. distribute shares a length among weighted children that have minimum sizes.
 * solve walks a LayoutNode tree and gives one frame per leaf, with gaps between siblings, spacers
 * that take a share but get no frame, and minimums combined upward. Hand-worked tables pin exact
 * sizes, a seeded random run checks invariants, and a death test covers a wrong number of
 * minimums.
 */
#include "layout_engine/frame_solver.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>

namespace tilvar {
namespace {

using N = LayoutNode;

TEST(Distribute, SharesAndFitsAgainstTheSlack) {
    // A child whose share falls below its minimum is held at that minimum and the rest is shared
    // again: 1000 / 3 < 400, then 600 / 2 < 320, leaving 280. Minimums may exceed the total by up
    // to 0.5. Past that, weights are ignored. Each child keeps a floor of min(160, total / n) plus
    // its excess over the floor, scaled to fit. For example, excesses of 340 and 340.6 share the
    // 680 left after two floors.
    struct Row {
        const char* name;
        double total;
        std::vector<double> weights;
        std::vector<double> mins;
        std::vector<double> sizes;
        bool ok;
    } rows[] = {
        {"equal", 1000, {1, 1}, {0, 0}, {500, 500}, true},
        {"weighted", 1000, {2, 1}, {0, 0}, {2000.0 / 3, 1000.0 / 3}, true},
        {"minimum fixes a child", 1000, {1, 1}, {700, 0}, {700, 300}, true},
        {"fixing cascades", 1000, {1, 1, 1}, {400, 320, 0}, {400, 320, 280}, true},
        {"inside the slack", 1000.4, {1, 1}, {500, 500.8}, {500, 500.8}, true},
        {"exactly at the slack", 1000, {1, 1}, {500, 500.5}, {500, 500.5}, true},
        {"zero weights share equally", 900, {0, 0, 0}, {0, 0, 0}, {300, 300, 300}, true},
        {"negative weight counts as zero", 1000, {-1, 1}, {0, 0}, {0, 1000}, true},
        {"zero weights after fixing", 1000, {0, 0}, {600, 0}, {600, 400}, true},
        {"no children", 1000, {}, {}, {}, true},
        {"past the slack",
         1000,
         {1, 1},
         {500, 500.6},
         {340 * 680 / 680.6 + 160, 340.6 * 680 / 680.6 + 160},
         false},
        {"shrinks towards 160", 1000, {1, 1}, {600, 600}, {500, 500}, false},
        {"floor keeps small children", 1000, {1, 1, 1}, {1100, 0, 0}, {680, 160, 160}, false},
        {"floor below 160 when short",
         200,
         {1, 1, 1},
         {300, 0, 0},
         {200.0 / 3, 200.0 / 3, 200.0 / 3},
         false},
        {"weights ignored when infeasible", 1000, {5, 1}, {600, 600}, {500, 500}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // distribute returns the sizes in child order, together with whether the minimums fit.
        const auto [sizes, ok] = FrameSolver::distribute(row.total, row.weights, row.mins);
        EXPECT_EQ(ok, row.ok);
        ASSERT_EQ(sizes.size(), row.sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i)
            EXPECT_NEAR(sizes[i], row.sizes[i], 1e-9) << "child " << i;
    }
}

TEST(Distribute, InvariantsOnRandomInput) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> extent(0, 3000);
    std::uniform_real_distribution<double> weight(-0.5, 3);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        const std::size_t n = 1 + rng() % 6;
        const double total = extent(rng);
        std::vector<double> weights(n), mins(n);
        for (std::size_t i = 0; i < n; ++i) {
            weights[i] = weight(rng);
            // A third of the children get no minimum, so children without a minimum appear in
            // every mix.
            mins[i] = rng() % 3 == 0 ? 0 : extent(rng) / static_cast<double>(n);
        }
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        const auto [sizes, ok] = FrameSolver::distribute(total, weights, mins);
        const double sum = std::accumulate(sizes.begin(), sizes.end(), 0.0);
        const double minSum = std::accumulate(mins.begin(), mins.end(), 0.0);
        // The result is feasible exactly when the minimums sum to at most total + 0.5.
        ASSERT_EQ(ok, minSum <= total + 0.5);
        if (ok) {
            for (std::size_t i = 0; i < n; ++i)
                EXPECT_GE(sizes[i], mins[i] - 1e-9);
            EXPECT_LE(sum, total + 0.5 + 1e-6);
            EXPECT_GE(sum, total - 1e-6);
        } else {
            // Shrinking never takes a child below the floor, and the shrunk sizes then add up to
            // the total exactly.
            const double floor = std::min(160.0, total / static_cast<double>(n));
            for (std::size_t i = 0; i < n; ++i)
                EXPECT_GE(sizes[i], floor - 1e-9);
            EXPECT_NEAR(sum, total, 1e-6);
        }
    }
}

TEST(FrameSolver, SplitsWithGaps) {
    // 1000 less two 8-point gaps is 984, giving three columns of 328 at x 0, 336 and 672.
    const auto result = FrameSolver(8).solve(N::even(Axis::horizontal, 3, SlotRole::cell),
                                             Rect{0, 0, 1000, 600}, std::vector<Size>(3));
    EXPECT_TRUE(result.feasible);
    EXPECT_EQ(result.frames,
              (std::vector<Rect>{{0, 0, 328, 600}, {336, 0, 328, 600}, {672, 0, 328, 600}}));
}

TEST(FrameSolver, SpacerTakesAShareButNoSlot) {
    const N tree =
        N::split(Axis::vertical, {N::leaf(SlotRole::cell), N::spacer(), N::leaf(SlotRole::master)},
                 {1, 1, 1});
    // 920 less two gaps of 10 leaves three shares of 300. The spacer takes the middle share, so
    // only two minimums are passed, and the master starts at 20 + 300 + 10 + 300 + 10 = 640.
    const auto result =
        FrameSolver(10).solve(tree, Rect{5, 20, 400, 920}, {Size{0, 0}, Size{0, 0}});
    ASSERT_EQ(result.frames.size(), 2u);
    EXPECT_EQ(result.frames[0], (Rect{5, 20, 400, 300}));
    EXPECT_EQ(result.frames[1], (Rect{5, 640, 400, 300}));
}

TEST(FrameSolver, NestedMinimumsPropagateUpward) {
    // H[ leaf0, V[ leaf1, leaf2 ] ]: the right column needs the wider of its
    // two minimums, and its stacked heights plus one gap.
    const N tree =
        N::split(Axis::horizontal,
                 {N::leaf(SlotRole::master), N::even(Axis::vertical, 2, SlotRole::stack)}, {3, 1});
    const std::vector<Size> mins{{100, 50}, {300, 200}, {250, 400}};
    const FrameSolver solver(8);
    // The width is 100 + 8 + max(300, 250) = 408. The height is the larger of 50 and 200 + 8 + 400
    // = 608.
    EXPECT_EQ(solver.minimumSize(tree, mins, 0), (Size{408, 608}));
    EXPECT_EQ(solver.minimumSize(tree.children()[1], mins, 1), (Size{300, 608}));

    // Across, 800 at 3:1 would give the column 200, below its 300, so the column gets 300 and the
    // master 500. Down the column, 692 would split into 346 each. Leaf 2 is held at its 400, so
    // leaf 1 gets 292, and leaf 2 starts at 292 + 8 = 300.
    const auto result = solver.solve(tree, Rect{0, 0, 808, 700}, mins);
    EXPECT_TRUE(result.feasible);
    EXPECT_EQ(result.frames[0], (Rect{0, 0, 500, 700}));
    EXPECT_EQ(result.frames[1], (Rect{508, 0, 300, 292}));
    EXPECT_EQ(result.frames[2], (Rect{508, 300, 300, 400}));
}

TEST(FrameSolver, LeafFitsWithinHalfAPoint) {
    struct Row {
        const char* name;
        Size min;
        bool feasible;
    } rows[] = {
        {"0.4 too narrow", {500.4, 0}, true},
        {"0.6 too narrow", {500.6, 0}, false},
        {"0.4 too short", {0, 300.4}, true},
        {"0.6 too short", {0, 300.6}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result =
            FrameSolver(8).solve(N::leaf(SlotRole::cell), Rect{10, 10, 500, 300}, {row.min});
        EXPECT_EQ(result.feasible, row.feasible);
        EXPECT_EQ(result.frames[0], (Rect{10, 10, 500, 300}));
    }
}

TEST(FrameSolver, InfeasibleStillFramesEveryLeafAndStaysInfeasible) {
    // The first split fails; the second fits, and must not clear the flag.
    const N tree =
        N::split(Axis::horizontal,
                 {N::leaf(SlotRole::cell), N::even(Axis::vertical, 2, SlotRole::cell)}, {1, 1});
    // With no gap, 900 + 200 exceeds 1000, so the split shrinks towards the 160 floor: excesses of
    // 740 and 40 share the 680 left over. The column's 800 height still fits as two rows of 400.
    const auto result = FrameSolver(0).solve(tree, Rect{0, 0, 1000, 800},
                                             {Size{900, 0}, Size{200, 100}, Size{200, 100}});
    EXPECT_FALSE(result.feasible);
    ASSERT_EQ(result.frames.size(), 3u);
    EXPECT_DOUBLE_EQ(result.frames[0].w + result.frames[1].w, 1000);
    EXPECT_GE(result.frames[1].w, 160);
    EXPECT_EQ(result.frames[1].x, result.frames[0].maxX());
    EXPECT_EQ(result.frames[2].y, 400);
}

TEST(FrameSolverDeathTest, WrongMinimumCountStops) {
    // Two leaves are given one minimum, and the process must stop with a message containing this
    // text.
    EXPECT_DEATH(FrameSolver(8).solve(N::even(Axis::horizontal, 2, SlotRole::cell),
                                      Rect{0, 0, 100, 100}, {Size{}}),
                 "one minimum size per leaf");
}

}  // namespace
}  // namespace tilvar
