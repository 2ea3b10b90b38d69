/*
 * Tests the pictogram geometry, which does not depend on resolution. It covers cache keys for
 * actions and layouts, the unit rectangle each action fills and how place maps it into the
 * design's inner area, and the slots a layout gives in a unit square for each window count.
 * Expected slots follow a planner run on a 1.6 x 1.0 screen with a 0.07 gap, so horizontal gaps
 * are that 0.07 divided by 1.6.
 */
#include "app/pictograms/pictogram_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace tilvar::pictogram {
namespace {

void expectRect(const Rect& actual, const Rect& expected) {
    // Compares within 1e-9; on failure it prints both descriptions and the actual fields.
    EXPECT_TRUE(actual.isApproximately(expected, 1e-9))
        << actual.description() << " != " << expected.description() << " (x" << actual.x << " y"
        << actual.y << " w" << actual.w << " h" << actual.h << ")";
}

TEST(PictogramKeys, ActionsByRawValueLayoutsByIdAndCount) {
    struct Row {
        std::string actual;
        std::string expected;
    } rows[] = {
        {cacheKey(WindowAction::leftHalf), "leftHalf"},
        {cacheKey(WindowAction::bottomRightSixth), "bottomRightSixth"},
        {cacheKey(LayoutID::columns, 3), "layout-columns-3"},
        {cacheKey(LayoutID::masterStack, 12), "layout-masterStack-12"},
        // Zero windows draw like one but are kept apart.
        {cacheKey(LayoutID::columns, 0), "layout-columns-0"},
        {cacheKey(LayoutID::columns, 1), "layout-columns-1"},
    };
    // Actions use their raw value. Layouts use layout-<id>-<count>, so zero windows never share a
    // key with one.
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected);
}

TEST(PictogramGeometry, ActionRegionsPlacedInTheInnerArea) {
    struct Row {
        WindowAction action;
        Rect placed;  // design units
    } rows[] = {
        {WindowAction::leftHalf, {3, 3.5, 7, 7}},
        {WindowAction::bottomRight, {10, 7, 7, 3.5}},
        {WindowAction::centerThird, {3 + 14.0 / 3, 3.5, 14.0 / 3, 7}},
        // Inset by 5 % of the inner area on every side.
        {WindowAction::almostMaximize, {3 + 0.7, 3.5 + 0.35, 14 * 0.9, 7 * 0.9}},
        // A full-height band in the middle half.
        {WindowAction::maximizeHeight, {3 + 3.5, 3.5, 7, 7}},
        {WindowAction::maximize, {3, 3.5, 14, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.action)));
        // In design units the inner area is 14 x 7 at (3, 3.5). place maps a unit rectangle into
        // it, so leftHalf's 0.5 x 1 becomes 7 x 7 at (3, 3.5).
        std::optional<Rect> region = actionRegion(row.action);
        ASSERT_TRUE(region.has_value());
        // For almostMaximize the 5 % inset is 0.7 across and 0.35 down, leaving 0.9 of each size.
        expectRect(place(*region), row.placed);
    }
    for (WindowAction symbolOnly :
         {WindowAction::larger, WindowAction::smaller, WindowAction::center, WindowAction::moveLeft,
          WindowAction::moveDown, WindowAction::restore, WindowAction::nextDisplay,
          WindowAction::previousDisplay}) {
        // These actions have only a drawn symbol, so they give no region.
        EXPECT_FALSE(actionRegion(symbolOnly).has_value()) << rawValue(symbolOnly);
    }
}

TEST(PictogramGeometry, LayoutSlotsComeFromThePlannerWithThinGaps) {
    // 0.07 / 1.6 = 0.04375 of the width. Three columns share 1 - 2 * 0.04375 = 0.9125, so each
    // column is about 0.304 wide.
    const double gapX = 0.07 / 1.6;  // the planner's gap on a 1.6 x 1.0 screen
    const double third = (1 - 2 * gapX) / 3;
    struct Row {
        const char* name;
        LayoutID layout;
        int count;
        std::vector<Rect> expected;
    } rows[] = {
        {"one window fills the screen", LayoutID::columns, 1, {{0, 0, 1, 1}}},
        {"zero windows draw as one", LayoutID::columns, 0, {{0, 0, 1, 1}}},
        {"three equal columns",
         LayoutID::columns,
         3,
         {{0, 0, third, 1}, {third + gapX, 0, third, 1}, {2 * (third + gapX), 0, third, 1}}},
        {"two rows",
         LayoutID::rows,
         2,
         {{0, 0, 1, (1 - 0.07) / 2}, {0, (1 + 0.07) / 2, 1, (1 - 0.07) / 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A count of 0 gives the same single full slot as 1.
        std::vector<Rect> regions = layoutRegions(row.layout, row.count);
        ASSERT_EQ(regions.size(), row.expected.size());
        for (std::size_t i = 0; i < regions.size(); ++i)
            expectRect(regions[i], row.expected[i]);
    }
}

TEST(PictogramGeometry, MasterSlotTakesTheDefaultRatio) {
    std::vector<Rect> regions = layoutRegions(LayoutID::masterStack, 3);
    ASSERT_EQ(regions.size(), 3u);
    // Window 1 is the master: full height on the left, 0.55 of the width
    // that the gap leaves; the stack shares the rest.
    EXPECT_NEAR(regions[0].x, 0, 1e-9);
    EXPECT_NEAR(regions[0].h, 1, 1e-9);
    // (1.6 - 0.07) * 0.55 / 1.6 = 0.8415 / 1.6, about 0.526 of the unit width.
    EXPECT_NEAR(regions[0].w, (1.6 - 0.07) * 0.55 / 1.6, 1e-9);
    EXPECT_NEAR(regions[1].x, regions[2].x, 1e-9);
    // Both stack windows share one x, to the right of the master and its gap.
    EXPECT_GT(regions[1].x, regions[0].w);
}

TEST(PictogramGeometry, EveryLayoutAndCountStaysInsideWithoutOverlaps) {
    for (LayoutID layout : allLayoutIDs) {
        for (int count = 0; count <= 12; ++count) {
            SCOPED_TRACE(cacheKey(layout, count));
            std::vector<Rect> regions = layoutRegions(layout, count);
            // Count 0 is checked as 1, since that is how it is drawn; combinations the layout does
            // not support are skipped.
            if (!supports(layout, std::max(count, 1))) continue;
            ASSERT_FALSE(regions.empty());
            // More windows than the planner places (9) are not drawn.
            EXPECT_LE(regions.size(), 9u);
            for (std::size_t i = 0; i < regions.size(); ++i) {
                // Every slot stays inside the unit square and no two slots overlap, both within
                // 1e-9.
                EXPECT_TRUE(Rect(0, 0, 1, 1).contains(regions[i], 1e-9));
                for (std::size_t j = i + 1; j < regions.size(); ++j)
                    EXPECT_FALSE(regions[i].overlaps(regions[j], 1e-9));
            }
        }
    }
    // A grid of 12 windows is cut to the 9 slots the planner places.
    EXPECT_EQ(layoutRegions(LayoutID::grid, 12).size(), 9u);
}

}  // namespace
}  // namespace tilvar::pictogram
