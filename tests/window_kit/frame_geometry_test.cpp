/*
 * Tests the conversions between the outer rectangle the user sees and what the window manager is
 * asked for, given decorations and any shadow the client draws. Also tests the mover's tolerance
 * check and the texts for moved and skipped windows. Insets hold top, left, bottom, right, while
 * the property values come as left, right, top, bottom.
 */
#include "window_kit/frame_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "window_kit/discovered_window.h"
#include "window_kit/window_mover.h"

namespace tilvar {
namespace {

// openbox's default theme: 1 pixel sides, a 20-pixel title bar, a 5-pixel handle.
const Insets openboxExtents{20, 1, 5, 1};

TEST(FrameGeometry, ExtentsAreLeftRightTopBottom) {
    EXPECT_EQ(frameExtentsFromValues({1, 2, 20, 5}), (Insets{20, 1, 5, 2}));
    EXPECT_FALSE(frameExtentsFromValues({1, 2, 20}));
}

// The request keeps the outer corner and takes the decorations off the size: 700 - 1 - 1 = 698 and
// 500 - 20 - 5 = 475. Adding the extents back to the client at (301, 220) restores the target.
TEST(FrameGeometry, OuterFrameAndRequestAreInverse) {
    const Rect target{300, 200, 700, 500};
    MoveResizeRequest request = moveResizeRequest(target, openboxExtents, 0);
    EXPECT_EQ(request, (MoveResizeRequest{300, 200, 698, 475}));
    Rect client{request.x + openboxExtents.left, request.y + openboxExtents.top, double(request.w),
                double(request.h)};
    EXPECT_EQ(outerFrame(client, openboxExtents), target);
}

TEST(FrameGeometry, RequestRoundsEdgesSoNeighboursStayFlush) {
    // Two halves of 1001 pixels: 500.5 each. Rounding sizes would give both
    // 501 (overlap) or 500 (gap); rounding edges gives 501 and 500.
    MoveResizeRequest leftHalf = moveResizeRequest({0, 0, 500.5, 300}, Insets::zero(), 0);
    MoveResizeRequest rightHalf = moveResizeRequest({500.5, 0, 500.5, 300}, Insets::zero(), 0);
    // Edges 500.5 and 1001 round to 501 and 1001, so the halves come out 501 and 500 wide and meet
    // at x = 501.
    EXPECT_EQ(leftHalf.x + std::int32_t(leftHalf.w), rightHalf.x);
    EXPECT_EQ(rightHalf.x + std::int32_t(rightHalf.w), 1001);
}

TEST(FrameGeometry, RequestNeverAsksForLessThanOnePixel) {
    struct Case {
        const char* name;
        Rect target;
        std::uint32_t border;
        MoveResizeRequest request;
    };
    // Sizes clamp to at least 1, as when a width of 1 minus 2 gives -1. The X border counts twice
    // per axis: 100 - 2 - 4 = 94 and 100 - 25 - 4 = 71. A NaN x leaves x at 0 and the width at 1,
    // while the height is 100 - 25 = 75.
    const Case cases[] = {
        {"smaller than the decorations", {10, 10, 1, 10}, 0, {10, 10, 1, 1}},
        {"X border counted on both sides", {0, 0, 100, 100}, 2, {0, 0, 94, 71}},
        {"empty target", {5, 5, 0, 0}, 0, {5, 5, 1, 1}},
        {"not a number", {NAN, 0, 100, 100}, 0, {0, 0, 1, 75}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(moveResizeRequest(row.target, openboxExtents, row.border), row.request);
    }
}

// gedit's header bar: the client is larger than the window the user sees.
const Insets geditShadow{23, 26, 29, 26};

TEST(FrameGeometry, ShadowMarginsAreReadOnlyWhenTheyMakeSense) {
    const Size client{1004, 851};
    struct Case {
        const char* name;
        std::vector<std::uint32_t> values;
        std::optional<Insets> shadow;
    };
    // Against a 1004 x 851 client, margins are rejected when there are fewer or more than four,
    // when one is beyond any shadow, or when they cover the whole width or height. 502 + 502 =
    // 1004 fails, while 501 + 502 = 1003 passes.
    const Case cases[] = {
        {"gedit", {26, 26, 23, 29}, geditShadow},
        {"GTK 4", {61, 61, 55, 67}, Insets{55, 61, 67, 61}},
        {"no shadow", {0, 0, 0, 0}, Insets::zero()},
        {"three values", {26, 26, 23}, std::nullopt},
        {"five values", {26, 26, 23, 29, 1}, std::nullopt},
        {"nothing", {}, std::nullopt},
        {"a margin beyond any shadow", {26, 26, 23, 4000}, std::nullopt},
        {"a negative margin read as unsigned", {0xFFFFFFE6, 26, 23, 29}, std::nullopt},
        {"margins hiding the whole width", {502, 502, 23, 29}, std::nullopt},
        {"margins hiding the whole height", {26, 26, 425, 426}, std::nullopt},
        {"one pixel left visible", {501, 502, 425, 425}, Insets{425, 501, 425, 502}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shadowMarginsFromValues(row.values, client), row.shadow);
    }
}

TEST(FrameGeometry, VisibleFrameLeavesTheShadowOut) {
    struct Case {
        const char* name;
        Rect client;
        Insets extents;
        Insets shadow;
        Rect visible;
    };
    // Without decorations the shadow comes off the client: (-26 + 26, 4 + 23), sized 1004 - 52 by
    // 851 - 52. With decorations it comes off the outer frame: 100 + 10 and 502 - 20.
    const Case cases[] = {
        // The client at (-26, 4) with its shadow; what shows starts at (0, 27).
        {"own frame, no decorations",
         {-26, 4, 1004, 851},
         Insets::zero(),
         geditShadow,
         {0, 27, 952, 799}},
        {"decorations, no shadow",
         {101, 120, 500, 400},
         openboxExtents,
         Insets::zero(),
         {100, 100, 502, 425}},
        {"decorations and a shadow",
         {101, 120, 500, 400},
         openboxExtents,
         {10, 10, 10, 10},
         {110, 110, 482, 405}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outerFrame(row.client, row.extents, row.shadow), row.visible);
    }
}

TEST(FrameGeometry, RequestPutsTheVisiblePartOnTheTarget) {
    struct Case {
        const char* name;
        Rect target;
        Insets extents;
        Insets shadow;
        MoveResizeRequest request;
    };
    // The request wraps the shadow around the slot: 8 - 26 = -18, 8 - 23 = -15 and 952 + 52 =
    // 1004. A slot from 960.5 to 1912 rounds to 961 and 1912, which is 951 visible, so x = 935 and
    // w = 1003. With decorations, 482 + 20 - 2 = 500 and 405 + 20 - 25 = 400.
    const Case cases[] = {
        {"own frame: the client goes around the slot",
         {8, 8, 952, 1064},
         Insets::zero(),
         geditShadow,
         {-18, -15, 1004, 1116}},
        {"fractional slot: edges round as without a shadow",
         {960.5, 8, 951.5, 1064},
         Insets::zero(),
         geditShadow,
         {935, -15, 1003, 1116}},
        {"decorations and a shadow",
         {100, 100, 482, 405},
         openboxExtents,
         {10, 10, 10, 10},
         {90, 90, 500, 400}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        MoveResizeRequest request = moveResizeRequest(row.target, row.extents, 0, row.shadow);
        EXPECT_EQ(request, row.request);
        // Where the window manager then puts the client, seen as the user sees it.
        Rect client{request.x + row.extents.left, request.y + row.extents.top, double(request.w),
                    double(request.h)};
        Rect visible = outerFrame(client, row.extents, row.shadow);
        // Each visible edge must land on the rounded target edge, which checks that the request
        // and outerFrame undo each other across rounding.
        EXPECT_EQ(visible.minX(), std::round(row.target.minX()));
        EXPECT_EQ(visible.maxX(), std::round(row.target.maxX()));
        EXPECT_EQ(visible.minY(), std::round(row.target.minY()));
        EXPECT_EQ(visible.maxY(), std::round(row.target.maxY()));
    }
}

TEST(MoverOutcome, MatchedAllowsTwoPixelsInEveryField) {
    const Rect target{0, 25, 720, 875};
    struct Case {
        const char* name;
        std::optional<Rect> actual;
        bool matched;
    };
    // Each field may differ by up to 2, inclusive. A difference of 2.5 in any one field, or no
    // read-back at all, is a mismatch.
    const Case cases[] = {
        {"exact", target, true},
        {"2 off in every field", Rect{2, 23, 722, 873}, true},
        {"2.5 off in x", Rect{2.5, 25, 720, 875}, false},
        {"2.5 off in height", Rect{0, 25, 720, 877.5}, false},
        {"not read back", std::nullopt, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((WindowMover::Outcome{812, target, row.actual, std::nullopt}.matched()),
                  row.matched);
    }
}

TEST(MoverOutcome, DescriptionMarksMismatchAndError) {
    const Rect target{0, 25, 720, 875};
    EXPECT_EQ((WindowMover::Outcome{812, target, target, std::nullopt}.description()),
              "#812 target (0, 25 720x875) actual (0, 25 720x875)");
    EXPECT_EQ(
        (WindowMover::Outcome{812, target, Rect{0, 25, 800, 875}, std::nullopt}.description()),
        "#812 target (0, 25 720x875) actual (0, 25 800x875)  <-- mismatch");
    // With no read-back the actual shows as ?, and the error code follows the mismatch mark.
    EXPECT_EQ((WindowMover::Outcome{812, target, std::nullopt, 3}.description()),
              "#812 target (0, 25 720x875) actual ?  <-- mismatch err=3");
}

TEST(SkippedWindow, DescriptionAndReasons) {
    EXPECT_EQ((SkippedWindow{4711, "XTerm", std::string(skip_reason::tooSmall)}.description()),
              "#4711 XTerm: too small");
    EXPECT_EQ(skip_reason::notStandard("dialog"), "not a standard window (dialog)");
}

}  // namespace
}  // namespace tilvar
