/*
 * Checks where the overlay appears. overlayDisplay picks the monitor under the pointer, and falls
 * back to LEFT, the first one listed. overlayFrame centres a window of a given size across a
 * monitor's visible area and puts it 24 logical pixels below that area's top, dividing device
 * pixels by the scale but keeping the monitor's corner. overlayMaxWidth gives the widest window
 * that leaves the side gaps. The two-monitor desk below is shared by the tests.
 */
#include "app/overlay/overlay_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tilvar {
namespace {

// Tests tell displays apart only by name, so the helper puts the same string in both name fields.
DisplayInfo display(const std::string& name, Rect frame, Rect visible) {
    return DisplayInfo{0, name, name, frame, visible};
}

// Two monitors side by side: the primary on the left with a panel along its
// bottom, the right one with a 32-pixel panel along its top.
const DisplayInfo left = display("LEFT", {0, 0, 1920, 1080}, {0, 0, 1920, 1050});
// This visible area starts 32 pixels down and is 1048 high, so it still ends at the frame's
// bottom.
const DisplayInfo right = display("RIGHT", {1920, 0, 1920, 1080}, {1920, 32, 1920, 1048});
const std::vector<DisplayInfo> desk{left, right};

TEST(OverlayDisplay, TheOneUnderThePointerElseThePrimary) {
    struct Row {
        const char* name;
        std::vector<DisplayInfo> displays;
        std::optional<Point> pointer;
        std::optional<std::string> expected;
    } rows[] = {
        {"pointer on the left monitor", desk, Point{500, 500}, "LEFT"},
        {"pointer on the right monitor", desk, Point{2500, 10}, "RIGHT"},
        {"on the seam, which belongs to the right one", desk, Point{1920, 500}, "RIGHT"},
        {"last pixel of the left one", desk, Point{1919, 1079}, "LEFT"},
        {"pointer off every monitor", desk, Point{-5, -5}, "LEFT"},
        {"pointer unknown", desk, std::nullopt, "LEFT"},
        {"no displays at all", {}, Point{10, 10}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Frames are half-open: x 1920 is already RIGHT and 1919 is still LEFT. A pointer on no
        // monitor, or an unknown pointer, gives LEFT; an empty list gives nothing.
        auto chosen = overlayDisplay(row.displays, row.pointer);
        ASSERT_EQ(chosen.has_value(), row.expected.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->name, *row.expected);
        }
    }
}

TEST(OverlayFrame, CentredWithItsTopBelowTheVisibleAreasTop) {
    struct Row {
        const char* name;
        DisplayInfo display;
        QSize size;
        double scale;
        QRect expected;
    } rows[] = {
        {"primary, panel at the bottom", left, {300, 50}, 1, {810, 24, 300, 50}},
        {"right monitor below a top panel", right, {300, 50}, 1, {2730, 56, 300, 50}},
        // 960 - 150.5 = 809.5, rounded away from zero.
        {"odd width", left, {301, 50}, 1, {810, 24, 301, 50}},
        {"monitor below another",
         display("LOWER", {0, 1080, 1920, 1080}, {0, 1080, 1920, 1080}),
         {300, 50},
         1,
         {810, 1104, 300, 50}},
        {"visible area off centre (a panel on the left)",
         display("DOCKED", {0, 0, 1920, 1080}, {64, 0, 1856, 1080}),
         {300, 50},
         1,
         {842, 24, 300, 50}},
        // At twice the pixels Qt's logical screen keeps its corner (1920, 0)
        // and is 960 x 540: the panel is 16 logical pixels high.
        {"right monitor at scale 2", right, {300, 50}, 2, {2250, 40, 300, 50}},
        {"primary at scale 1.5", left, {300, 50}, 1.5, {490, 24, 300, 50}},
        {"a scale that makes no sense counts as 1", left, {300, 50}, 0, {810, 24, 300, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Worked examples: LEFT at scale 1 gives x = 960 - 150 = 810 and y = 0 + 24. At scale 1.5
        // the logical width is 1280, so x = 640 - 150 = 490. RIGHT at scale 2 keeps corner 1920,
        // and its panel becomes 32 / 2 = 16, so x = 1920 + 480 - 150 = 2250 and y = 16 + 24 = 40.
        // DOCKED gives x = 64 + 928 - 150 = 842. A scale of 0 is treated as 1.
        EXPECT_EQ(overlayFrame(row.display, row.size, row.scale), row.expected);
    }
}

TEST(OverlayMaxWidth, LeavesTheSideGapsInLogicalPixels) {
    struct Row {
        const char* name;
        DisplayInfo display;
        double scale;
        int expected;
    } rows[] = {
        {"full HD", left, 1, 1920 - 48},
        {"full HD at scale 2", left, 2, 960 - 48},
        {"a panel on the left narrows it",
         display("DOCKED", {0, 0, 1920, 1080}, {64, 0, 1856, 1080}), 1, 1856 - 48},
        {"a sliver of a monitor still gets a width",
         display("SLIVER", {0, 0, 30, 1080}, {0, 0, 30, 1080}), 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The result is the visible width divided by the scale, less 48: 1920 / 2 - 48 = 912. A
        // 30-pixel sliver would give -18, which clamps to 1.
        EXPECT_EQ(overlayMaxWidth(row.display, row.scale), row.expected);
    }
}

}  // namespace
}  // namespace tilvar
