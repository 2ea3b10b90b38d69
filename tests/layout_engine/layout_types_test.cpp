/*
 * Checks LayoutID raw-value lookup and titles, which window counts each layout supports, the
 * master-ratio clamp, the display-shape classification and LayoutPlan's cycling through candidate
 * layouts. Each test builds plain values and compares them with expected results. Nothing is
 * shared between tests.
 */
#include "layout_engine/layout_types.h"

#include <gtest/gtest.h>

namespace tilvar {
namespace {

TEST(LayoutID, RawValuesAreExactAndCaseSensitive) {
    for (LayoutID id : allLayoutIDs)
        EXPECT_EQ(layoutFromRawValue(rawValue(id)), id);
    EXPECT_EQ(layoutFromRawValue("masterStack"), LayoutID::masterStack);
    // A lowercase spelling finds nothing, so the lookup is exact and case-sensitive; an empty
    // string also finds nothing.
    EXPECT_FALSE(layoutFromRawValue("masterstack"));
    EXPECT_FALSE(layoutFromRawValue(""));
    EXPECT_EQ(title(LayoutID::masterStack), "Master + Stack");
    EXPECT_EQ(title(LayoutID::bsp), "BSP");
}

// The rows show bsp stopping after 6 windows, maximize taking exactly one, centered refusing 2,
// grid taking 100, and zero or negative counts refused.
TEST(LayoutID, SupportedCounts) {
    struct Row {
        LayoutID id;
        int count;
        bool supported;
    } rows[] = {
        {LayoutID::bsp, 6, true},       {LayoutID::bsp, 7, false},
        {LayoutID::maximize, 1, true},  {LayoutID::maximize, 2, false},
        {LayoutID::centered, 2, false}, {LayoutID::grid, 100, true},
        {LayoutID::columns, 0, false},  {LayoutID::rows, -1, false},
    };
    for (const Row& row : rows) {
        // Names the layout and count on any failure, since every row runs through the same
        // assertion.
        SCOPED_TRACE(std::string(rawValue(row.id)) + " " + std::to_string(row.count));
        EXPECT_EQ(supports(row.id, row.count), row.supported);
    }
    // Zero windows is supported by no layout.
    for (LayoutID id : allLayoutIDs)
        EXPECT_FALSE(supports(id, 0));
}

TEST(LayoutPreferences, MasterRatioClamp) {
    LayoutPreferences p;
    p.masterRatio = 0.1;
    // EXPECT_EQ is exact, so out-of-range ratios must come back as the bounds 0.3 and 0.8
    // themselves.
    EXPECT_EQ(p.clampedMasterRatio(), 0.3);
    p.masterRatio = 0.95;
    EXPECT_EQ(p.clampedMasterRatio(), 0.8);
    p.masterRatio = 0.55;
    EXPECT_EQ(p.clampedMasterRatio(), 0.55);
}

TEST(DisplayShape, ClassifiesByAspect) {
    const LayoutPreferences p;
    // 3440x1440 is ultrawide, while 2000x1000 (exactly 2:1) is still landscape under default
    // preferences. The ultrawide cut-off therefore lies between 2 and about 2.39.
    EXPECT_EQ(displayShape({0, 0, 3440, 1440}, p), DisplayShape::ultrawide);
    EXPECT_EQ(displayShape({0, 0, 1920, 1080}, p), DisplayShape::landscape);
    EXPECT_EQ(displayShape({0, 0, 2000, 1000}, p), DisplayShape::landscape);
    EXPECT_EQ(displayShape({0, 0, 1000, 1000}, p), DisplayShape::landscape);
    EXPECT_EQ(displayShape({0, 0, 1080, 1920}, p), DisplayShape::portrait);
    // A zero-height frame is classed as portrait.
    EXPECT_EQ(displayShape({0, 0, 1080, 0}, p), DisplayShape::portrait);
}

// The current layout is looked up in candidates and the step wraps. With two candidates, next and
// previous are therefore the same.
TEST(LayoutPlan, NextAndPreviousWrapAndFallBack) {
    LayoutPlan plan;
    plan.layout = LayoutID::grid;
    plan.candidates = {LayoutID::grid, LayoutID::masterStack};
    EXPECT_EQ(plan.nextLayout(), LayoutID::masterStack);
    EXPECT_EQ(plan.previousLayout(), LayoutID::masterStack);
    plan.layout = LayoutID::maximize;
    plan.candidates = {LayoutID::columns, LayoutID::masterStack, LayoutID::rows};
    // When the current layout is not among the candidates, next gives the first and previous the
    // last.
    EXPECT_EQ(plan.nextLayout(), LayoutID::columns);
    EXPECT_EQ(plan.previousLayout(), LayoutID::rows);
    plan.candidates.clear();
    // An empty candidate list keeps the current layout both ways.
    EXPECT_EQ(plan.nextLayout(), LayoutID::maximize);
    EXPECT_EQ(plan.previousLayout(), LayoutID::maximize);
}

}  // namespace
}  // namespace tilvar
