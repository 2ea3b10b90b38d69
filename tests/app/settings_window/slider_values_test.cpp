/*
 * Checks the pure helpers behind the settings sliders and the layout preview: snapping a dragged
 * or typed value to its range's step and bounds, the text shown beside a slider, rounding halves
 * away from zero, and the three preview slots that the layout planner gives for the reference
 * screen.
 */
#include "app/settings_window/slider_values.h"

#include <gtest/gtest.h>

#include "app/settings_window/preview_slots.h"

namespace tilvar {
namespace {

TEST(SliderValues, SnapToTheStepInsideTheRange) {
    const struct {
        const char* name;
        double value;
        SliderRange range;
        double stored;
    } rows[] = {
        {"gap dragged to 7.2", 7.2, kGapRange, 8},
        {"gap just under a half step", 6.9, kGapRange, 6},
        {"gap exactly half a step rounds up", 7, kGapRange, 8},
        {"gap beyond the end by keyboard", 33, kGapRange, 32},
        {"gap below zero", -3, kGapRange, 0},
        {"margin at its end", 48, kMarginRange, 48},
        {"margin beyond its end", 49.5, kMarginRange, 48},
        {"ratio at a step", 0.55, kMasterRatioRange, 0.55},
        {"ratio halfway between steps rounds away from zero", 0.625, kMasterRatioRange, 0.65},
        {"ratio just under halfway", 0.62, kMasterRatioRange, 0.6},
        {"ratio below the range", 0.1, kMasterRatioRange, 0.3},
        {"ratio above the range", 0.95, kMasterRatioRange, 0.8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(snapped(row.value, row.range), row.stored);
    }
}

TEST(SliderValues, TextIsTheRoundedValueAndUnitOrTheFormat) {
    const struct {
        double value;
        const char* unit;
        bool percent;
        const char* text;
    } rows[] = {
        {8, "pt", false, "8 pt"},  {7.5, "pt", false, "8 pt"}, {7.49, "pt", false, "7 pt"},
        {0, "pt", false, "0 pt"},  {12, "", false, "12"},      {0.55, "", true, "55 %"},
        {0.625, "", true, "63 %"},  // half away from zero
        {0.57, "", true, "57 %"},   // 56.99999… rounds, unlike the diagnostics
        {0.3, "", true, "30 %"},   {0.8, "", true, "80 %"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // With no format, the text is the rounded value and its unit, and an empty unit leaves no
        // trailing space; percentText formats the ratio as a percentage instead.
        EXPECT_EQ(
            sliderText(row.value, row.unit, row.percent ? SliderFormat(percentText) : nullptr),
            row.text);
    }
}

TEST(SliderValues, RoundsHalvesAwayFromZeroBothWays) {
    EXPECT_EQ(roundHalfAwayFromZero(2.5), 3);
    EXPECT_EQ(roundHalfAwayFromZero(-2.5), -3);
    EXPECT_EQ(roundHalfAwayFromZero(2.4999), 2);
}

// The diagram's three slots come from the real planner.
TEST(PreviewSlots, MasterAndStackOnTheReferenceScreen) {
    // The inner rect is the screen less an 8-point margin on each side, so kPreviewScreen is 1440
    // by 900: 8 + 1424 + 8 and 8 + 884 + 8. The master slot is then about 1424 times 0.55, which
    // is 783.2 wide.
    const std::vector<Rect> slots = previewSlots(kPreviewScreen, 8, 8, 0.55);
    ASSERT_EQ(slots.size(), 3u);
    const Rect inner{8, 8, 1424, 884};
    for (const Rect& slot : slots)
        EXPECT_TRUE(inner.contains(slot)) << slot.description();
    // The focused window takes the master slot: the ratio of the width left
    // once the gap is out, on the left, full height.
    EXPECT_EQ(slots[0].x, 8);
    EXPECT_EQ(slots[0].h, 884);
    EXPECT_NEAR(slots[0].w, 1424 * 0.55, 6);
    EXPECT_GT(slots[1].x, slots[0].x + slots[0].w);
    EXPECT_EQ(slots[1].x, slots[2].x);
    EXPECT_NEAR(slots[2].y - (slots[1].y + slots[1].h), 8, 0.5);

    // With no gap or margin, the master slot takes 0.8 of the full 1440 width, about 1152.
    const std::vector<Rect> wider = previewSlots(kPreviewScreen, 0, 0, 0.8);
    ASSERT_EQ(wider.size(), 3u);
    EXPECT_NEAR(wider[0].w, 1440 * 0.8, 6);
    EXPECT_EQ(wider[0].x, 0);
}

TEST(PreviewSlots, NoRoomLeavesTheScreenEmpty) {
    // A margin of 500 on both sides leaves 900 minus 1000 in height, so no slot fits and none is
    // returned.
    EXPECT_TRUE(previewSlots(kPreviewScreen, 8, 500, 0.55).empty());
}

}  // namespace
}  // namespace tilvar
