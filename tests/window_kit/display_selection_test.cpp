/*
 * Tests how displays are ordered, how one is chosen for a rectangle or a pointer position, how
 * repeated monitor identities are told apart, and how a display describes itself, all against one
 * three-monitor layout.
 */
#include "window_kit/display_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "window_kit/display_info.h"

namespace tilvar {
namespace {

// Uses the frame as the visible frame too, with both texts derived from the id.
DisplayInfo display(std::uint32_t id, Rect frame) {
    return DisplayInfo{id, std::to_string(id), "D" + std::to_string(id), frame, frame};
}

// The primary on the right at the origin, a second monitor left of it and
// a third above the primary, as listed by the server (primary first).
const std::vector<DisplayInfo> displays{
    display(1, {0, 0, 1920, 1080}),
    display(2, {-1280, 56, 1280, 1024}),
    display(3, {0, -900, 1440, 900}),
};

// Displays 3 and 1 share x = 0, so the higher one, 3 at y = -900, comes before the primary at y =
// 0.
TEST(DisplaySelection, OrderedIsLeftToRightThenTopToBottom) {
    auto ordered = orderedDisplays(displays);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].id, 2u);
    EXPECT_EQ(ordered[1].id, 3u);
    EXPECT_EQ(ordered[2].id, 1u);
}

TEST(DisplaySelection, ContainingPicksLargestOverlapThenNearestCentre) {
    struct Case {
        const char* name;
        Rect rect;
        std::uint32_t id;
    };
    // From x -300 to 100, 300 pixels fall on display 2 and 100 on the primary. From x -200 to 200
    // the split is 200 to 200, so list order decides. For {300, -2000}, the centre (350, -1950) is
    // nearer display 3's centre (720, -450) than the primary's (960, 540).
    const Case cases[] = {
        {"inside one", {100, 100, 400, 300}, 1},
        {"straddling, more on the left", {-300, 200, 400, 300}, 2},
        {"straddling equally: first listed wins", {-200, 200, 400, 300}, 1},
        {"off every display: nearest centre", {5000, 300, 100, 100}, 1},
        {"above the third display", {300, -2000, 100, 100}, 3},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto found = displayContaining(displays, row.rect);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->id, row.id);
    }
    EXPECT_FALSE(displayContaining({}, {0, 0, 10, 10}));
}

TEST(DisplaySelection, LargestOverlapIsAbsentOffScreen) {
    EXPECT_FALSE(largestOverlap(displays, {5000, 300, 100, 100}));
    // Touching an edge is no overlap.
    EXPECT_FALSE(largestOverlap(displays, {1920, 0, 100, 100}));
    // 0 is the primary's index in the list, since x 1900 to 2000 overlaps it by 20 pixels.
    EXPECT_EQ(largestOverlap(displays, {1900, 0, 100, 100}), 0u);
}

TEST(DisplaySelection, PointerPicksHalfOpenFrameElseFirst) {
    struct Case {
        const char* name;
        double x, y;
        std::uint32_t id;
    };
    // Frames are half-open. Display 2 spans x from -1280 up to but not including 0, and display 3
    // spans y from -900 up to but not including 0, so those edges belong to the primary.
    const Case cases[] = {
        {"top-left corner is inside", -1280, 56, 2},
        {"right edge belongs to the next display", 0, 500, 1},
        {"bottom edge of the third is the primary's top", 10, 0, 1},
        {"last pixel of the third", 1439, -1, 3},
        {"nowhere", 3000, 3000, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto found = displayAt(displays, row.x, row.y);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->id, row.id);
    }
    EXPECT_FALSE(displayAt({}, 0, 0));
}

TEST(DisplaySelection, IdenticalMonitorsGetDistinctUUIDs) {
    std::vector<DisplayInfo> twins{display(1, {0, 0, 10, 10}), display(2, {10, 0, 10, 10}),
                                   display(3, {20, 0, 10, 10})};
    twins[0].uuid = twins[1].uuid = "DEL-A0C4";
    twins[2].uuid = "GSM-5B09-1";
    // The connector names line up with the displays by position. Only the repeated identity gets
    // @connector added.
    disambiguateUUIDs(twins, {"DP-1", "DP-2", "HDMI-1"});
    EXPECT_EQ(twins[0].uuid, "DEL-A0C4@DP-1");
    EXPECT_EQ(twins[1].uuid, "DEL-A0C4@DP-2");
    EXPECT_EQ(twins[2].uuid, "GSM-5B09-1");
}

TEST(DisplayInfo, DescriptionNamesNumberFrameAndVisibleFrame) {
    DisplayInfo info{412, "DP-1", "DP-1", {0, 0, 1920, 1080}, {0, 0, 1920, 1050}};
    EXPECT_EQ(info.description(), "DP-1 [412] frame (0, 0 1920x1080) visible (0, 0 1920x1050)");
}

}  // namespace
}  // namespace tilvar
