/*
 * Checks LayoutNode's factories, tree queries, equality and hashing, and the stop on bad split
 * input. leafCount and leafRoles walk a tree depth first and pass over spacers. Equality and
 * std::hash compare the whole structure: kind, axis, weights and roles.
 */
#include "layout_engine/layout_node.h"

#include <gtest/gtest.h>

#include <functional>

#include "print_layout_node.h"

namespace tilvar {
namespace {

using N = LayoutNode;

TEST(LayoutNode, EvenOfOneIsABareLeaf) {
    // A count of one gives the leaf itself, not a one-child split; three gives a split with weight
    // 1 per child.
    EXPECT_EQ(N::even(Axis::horizontal, 1, SlotRole::cell), N::leaf(SlotRole::cell));
    const N three = N::even(Axis::vertical, 3, SlotRole::stack);
    ASSERT_EQ(three.kind(), N::Kind::split);
    EXPECT_EQ(three.axis(), Axis::vertical);
    EXPECT_EQ(three.weights(), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(three.leafRoles(), (std::vector<SlotRole>(3, SlotRole::stack)));
}

TEST(LayoutNode, LeavesAreNumberedDepthFirstAndSpacersHoldNoSlot) {
    const N tree = N::split(
        Axis::horizontal,
        {N::spacer(), N::leaf(SlotRole::master),
         N::split(Axis::vertical, {N::leaf(SlotRole::stack), N::spacer(), N::leaf(SlotRole::cell)},
                  {1, 1, 1})},
        {1, 2, 1});
    // Of the five non-split nodes, two are spacers, so only three leaves count.
    EXPECT_EQ(tree.leafCount(), 3);
    // Master comes before the nested split's stack and cell, which is depth-first order.
    EXPECT_EQ(tree.leafRoles(),
              (std::vector<SlotRole>{SlotRole::master, SlotRole::stack, SlotRole::cell}));
    EXPECT_EQ(N::spacer().leafCount(), 0);
    EXPECT_TRUE(N::spacer().leafRoles().empty());
}

TEST(LayoutNode, EqualityIsStructural) {
    auto build = [](Axis axis, double weight, SlotRole role) {
        return N::split(axis, {N::leaf(SlotRole::master), N::even(Axis::vertical, 2, role)},
                        {weight, 1});
    };
    const N tree = build(Axis::horizontal, 0.55, SlotRole::stack);
    const N copy = tree;
    EXPECT_EQ(copy, tree);
    EXPECT_EQ(build(Axis::horizontal, 0.55, SlotRole::stack), tree);
    // Trees built separately but equal must hash alike, as unordered containers keyed on N
    // require.
    EXPECT_EQ(std::hash<N>{}(build(Axis::horizontal, 0.55, SlotRole::stack)), std::hash<N>{}(tree));
    EXPECT_NE(build(Axis::vertical, 0.55, SlotRole::stack), tree);
    // Weights 0.5 and 0.55 make the trees unequal, so weights take part in the comparison.
    EXPECT_NE(build(Axis::horizontal, 0.5, SlotRole::stack), tree);
    EXPECT_NE(build(Axis::horizontal, 0.55, SlotRole::cell), tree);
    EXPECT_NE(N::spacer(), N::leaf(SlotRole::cell));
    EXPECT_NE(N::leaf(SlotRole::master), N::leaf(SlotRole::cell));
}

// EXPECT_DEATH runs the call in a child process and matches the quoted text against what it prints
// before stopping.
TEST(LayoutNodeDeathTest, SplitWithMismatchedWeightsStops) {
    EXPECT_DEATH(N::split(Axis::horizontal, {N::leaf(SlotRole::cell)}, {1, 1}),
                 "one weight per child");
}

}  // namespace
}  // namespace tilvar
