/*
 * Tests how ICCCM size hints become SizeSteps in outer-frame terms: a base that includes the
 * decorations, the resize increments, and the aspect bounds as ratios. It also tests which
 * nonsensical hints yield nothing at all. The xcb_icccm setters in the helpers also set each
 * field's flag, and a case below shows that values without their flag are not read.
 */
#include "window_kit/size_hints.h"

#include <gtest/gtest.h>

#include <optional>

namespace tilvar {
namespace {

// openbox's decorations around a client (1 + 1 wide, 20 + 5 high).
const Size openbox{2, 25};

xcb_size_hints_t steps(int baseW, int baseH, int stepW, int stepH) {
    xcb_size_hints_t hints{};
    xcb_icccm_size_hints_set_base_size(&hints, baseW, baseH);
    xcb_icccm_size_hints_set_resize_inc(&hints, stepW, stepH);
    return hints;
}

xcb_size_hints_t aspects(int minNum, int minDen, int maxNum, int maxDen) {
    xcb_size_hints_t hints{};
    xcb_icccm_size_hints_set_aspect(&hints, minNum, minDen, maxNum, maxDen);
    return hints;
}

TEST(SizeHints, StepsAndAspectInOuterFrameTerms) {
    xcb_size_hints_t minimumAsBase{};
    xcb_icccm_size_hints_set_min_size(&minimumAsBase, 40, 30);
    xcb_icccm_size_hints_set_resize_inc(&minimumAsBase, 7, 15);
    xcb_size_hints_t baseBesideMinimum = steps(19, 4, 10, 19);
    xcb_icccm_size_hints_set_min_size(&baseBesideMinimum, 100, 100);
    xcb_size_hints_t stepsAndAspect = steps(0, 0, 8, 8);
    xcb_icccm_size_hints_set_aspect(&stepsAndAspect, 4, 3, 4, 3);

    struct Case {
        const char* name;
        xcb_size_hints_t hints;
        Size decorations;
        std::optional<SizeSteps> expected;
    };
    // Bases add the decorations, so xterm's 4 + 2 and 4 + 25 give 6 and 29. A minimum of 40, 30
    // does the same when no base is set, and a shadow's -52 turns a base of 10 into -42. A step of
    // 1 in one dimension becomes 0 there, while the other dimension keeps its step. With aspect
    // hints alone, the base is just the decorations and there are no steps.
    const Case cases[] = {
        // xterm with its default font: 6x13 cells on a 4-pixel margin.
        {"xterm on openbox", steps(4, 4, 6, 13), openbox, SizeSteps{{6, 29}, {6, 13}, openbox}},
        {"ICCCM: the minimum stands in for a missing base", minimumAsBase, openbox,
         SizeSteps{{42, 55}, {7, 15}, openbox}},
        {"the base wins over the minimum", baseBesideMinimum, Size{0, 0},
         SizeSteps{{19, 4}, {10, 19}, {0, 0}}},
        {"a client's shadow makes the decorations negative", steps(10, 10, 8, 16), Size{-52, -52},
         SizeSteps{{-42, -42}, {8, 16}, {-52, -52}}},
        {"steps in one dimension only", steps(4, 4, 1, 13), openbox,
         SizeSteps{{6, 29}, {0, 13}, openbox}},
        {"mpv keeps its video's aspect", aspects(16, 9, 16, 9), openbox,
         SizeSteps{openbox, {0, 0}, openbox, 16.0 / 9, 16.0 / 9}},
        {"aspect bounds on their own", aspects(1, 2, 2, 1), Size{0, 0},
         SizeSteps{{0, 0}, {0, 0}, {0, 0}, 0.5, 2}},
        {"steps and aspect", stepsAndAspect, Size{0, 0},
         SizeSteps{{0, 0}, {8, 8}, {0, 0}, 4.0 / 3, 4.0 / 3}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sizeStepsFromHints(row.hints, row.decorations), row.expected);
    }
}

TEST(SizeHints, NonsenseIsNoStep) {
    xcb_size_hints_t noFlags{};
    noFlags.width_inc = 6;
    noFlags.height_inc = 13;
    xcb_size_hints_t negativeBase = steps(-20, -20, 6, 13);
    xcb_size_hints_t minimumOnly{};
    xcb_icccm_size_hints_set_min_size(&minimumOnly, 200, 100);

    struct Case {
        const char* name;
        xcb_size_hints_t hints;
        std::optional<SizeSteps> expected;
    };
    // Steps yield nothing when their flag is missing, when only a minimum is set, when both steps
    // are 1, or when they are zero, negative or above mostSizeStep. mostSizeStep itself is kept,
    // and a negative base reads as 0. Aspect bounds yield nothing for zero denominators, negative
    // parts, ratios such as 1000/1, or a minimum of 2/1 above a maximum of 1/2. A zero minimum
    // beside a usable maximum is kept as 0.
    const Case cases[] = {
        {"increments without their flag", noFlags, std::nullopt},
        {"a minimum alone", minimumOnly, std::nullopt},
        {"steps of one pixel", steps(4, 4, 1, 1), std::nullopt},
        {"zero steps", steps(4, 4, 0, 0), std::nullopt},
        {"negative steps", steps(4, 4, -6, -13), std::nullopt},
        {"steps beyond any cell", steps(4, 4, mostSizeStep + 1, 100000), std::nullopt},
        {"the longest step kept", steps(0, 0, mostSizeStep, 2),
         SizeSteps{{0, 0}, {double(mostSizeStep), 2}, {0, 0}}},
        {"a negative base counts as none", negativeBase, SizeSteps{{0, 0}, {6, 13}, {0, 0}}},
        {"zero denominators", aspects(16, 0, 16, 0), std::nullopt},
        {"negative ratios", aspects(-16, 9, 16, -9), std::nullopt},
        {"ratios beyond any screen", aspects(1000, 1, 1, 1000), std::nullopt},
        {"minimum above maximum", aspects(2, 1, 1, 2), std::nullopt},
        {"one usable bound kept", aspects(0, 1, 2, 1), SizeSteps{{0, 0}, {0, 0}, {0, 0}, 0, 2}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // With zero decorations, the expected bases are the hints' own.
        EXPECT_EQ(sizeStepsFromHints(row.hints, Size{0, 0}), row.expected);
    }
}

// Gravity comes from the hints only when its flag is set. Hints without that flag, or no hints at
// all, give north-west.
TEST(SizeHints, GravityIsNorthWestUnlessSet) {
    xcb_size_hints_t qt{};
    xcb_icccm_size_hints_set_win_gravity(&qt, XCB_GRAVITY_STATIC);
    EXPECT_EQ(windowGravity(qt), std::uint32_t(XCB_GRAVITY_STATIC));
    xcb_size_hints_t unset{};
    unset.win_gravity = XCB_GRAVITY_STATIC;  // without its flag
    EXPECT_EQ(windowGravity(unset), std::uint32_t(XCB_GRAVITY_NORTH_WEST));
    EXPECT_EQ(windowGravity(std::nullopt), std::uint32_t(XCB_GRAVITY_NORTH_WEST));
}

}  // namespace
}  // namespace tilvar
