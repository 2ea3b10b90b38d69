/*
 * Checks the state behind the menu card and the geometry of its thumbnail. CardState holds the
 * real preview plus an optional hovered layout and hover preview. layoutButtons builds one button
 * per candidate of the real preview, highlighting the hovered layout when there is one and the
 * preview's layout otherwise. shown() yields the hover preview while it is set. thumbnailGeometry
 * scales the display's visible area into a given space, centred with equal bands, and maps each
 * window frame to a slot in ascending id order; slotAt hit-tests those slots.
 */
#include "app/menu/card_state.h"

#include <gtest/gtest.h>

#include "app/menu/thumbnail_geometry.h"
#include "preview_fixture.h"

namespace tilvar {
namespace {

using testing::makePreview;

const Rect kScreen{0, 0, 1600, 1000};
const std::vector<LayoutID> kCandidates{LayoutID::columns, LayoutID::masterStack, LayoutID::grid};

// Three windows with empty frames and no primary, offered all three candidates, so the button row
// always has three entries.
ArrangeCoordinator::Preview threeWindows(LayoutID layout) {
    return makePreview("DP-1", kScreen, layout, {{1, {}, "A"}, {2, {}, "B"}, {3, {}, "C"}},
                       std::nullopt, kCandidates);
}

// Collects highlighted layouts in button order; each test expects at most one.
std::vector<LayoutID> highlighted(const std::vector<LayoutButton>& buttons) {
    std::vector<LayoutID> on;
    for (const LayoutButton& button : buttons)
        if (button.highlighted) on.push_back(button.layout);
    return on;
}

TEST(CardState, HighlightFollowsTheHoverAndReturns) {
    CardState state;
    state.preview = threeWindows(LayoutID::columns);
    EXPECT_EQ(highlighted(layoutButtons(state)), std::vector<LayoutID>{LayoutID::columns});

    // The pointer on Grid: Grid is highlighted though the layout is Columns,
    // and the card shows Grid's preview.
    state.hoveredLayout = LayoutID::grid;
    ArrangeCoordinator::Preview grid = threeWindows(LayoutID::grid);
    // Trimming the hover preview's candidates to one lets the three-button check below prove that
    // the row comes from state.preview, not from the hover preview.
    grid.plan.candidates = {LayoutID::grid};  // a hover preview's own candidates
    state.hoverPreview = grid;
    EXPECT_EQ(highlighted(layoutButtons(state)), std::vector<LayoutID>{LayoutID::grid});
    EXPECT_EQ(state.shown()->plan.layout, LayoutID::grid);
    // The row keeps the real candidates.
    EXPECT_EQ(layoutButtons(state).size(), 3u);

    // Dropping the hover returns both the highlight and the shown preview to the real layout.
    state.clearHover();
    EXPECT_EQ(highlighted(layoutButtons(state)), std::vector<LayoutID>{LayoutID::columns});
    EXPECT_EQ(state.shown()->plan.layout, LayoutID::columns);
}

TEST(CardState, ButtonsSayWhatTheyDo) {
    CardState state;
    state.preview = threeWindows(LayoutID::masterStack);
    std::vector<LayoutButton> buttons = layoutButtons(state);
    ASSERT_EQ(buttons.size(), 3u);
    // Buttons follow candidate order, so Master + Stack sits at index 1. The tooltip is the bare
    // layout name, and the last field adds "Arrange as".
    EXPECT_EQ(buttons[1], (LayoutButton{LayoutID::masterStack, 3, true, "Master + Stack",
                                        "Arrange as Master + Stack"}));
    EXPECT_EQ(buttons[0].toolTip, "Columns");
    EXPECT_FALSE(buttons[0].highlighted);
}

// With no preview there is nothing to show, no buttons and no highlight.
TEST(CardState, EmptyStateHasNoButtons) {
    CardState state;
    EXPECT_EQ(state.shown(), nullptr);
    EXPECT_TRUE(layoutButtons(state).empty());
    EXPECT_EQ(state.highlighted(), std::nullopt);
}

// The display keeps its aspect ratio. For 16:10, 1600×1000 scaled by 118/1000 is 188.8 wide,
// leaving (272 − 188.8) / 2 = 41.6 on each side. For ultrawide, 3440×1000 scaled by 272/3440 is
// about 79.07 high, leaving about 19.47 above and below.
TEST(ThumbnailGeometry, DisplaysAreLetterBoxed) {
    struct Row {
        const char* name;
        Rect visible;
        Size space;
        Rect expected;
    } rows[] = {
        // Wider than 272:118: equal bands above and below.
        {"ultrawide",
         {0, 0, 3440, 1000},
         {272, 118},
         {0, (118 - 272000 / 3440.0) / 2, 272, 272000 / 3440.0}},
        // Narrower: equal bands left and right.
        {"16:10", {0, 0, 1600, 1000}, {272, 118}, {(272 - 188.8) / 2, 0, 188.8, 118}},
        {"portrait",
         {0, 0, 1080, 1920},
         {272, 118},
         {(272 - 1080 * 118 / 1920.0) / 2, 0, 1080 * 118 / 1920.0, 118}},
        {"exactly the same shape", {0, 0, 2720, 1180}, {272, 118}, {0, 0, 272, 118}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto preview = makePreview("DP-1", row.visible, LayoutID::maximize, {});
        ThumbnailGeometry geometry = thumbnailGeometry(preview, row.space);
        // The 1e-9 tolerance absorbs floating-point rounding in the scaled sizes.
        EXPECT_TRUE(geometry.display.isApproximately(row.expected, 1e-9))
            << geometry.display.description();
        // Centred: the two bands are equal.
        EXPECT_NEAR(geometry.display.minX(), row.space.w - geometry.display.maxX(), 1e-9);
        EXPECT_NEAR(geometry.display.minY(), row.space.h - geometry.display.maxY(), 1e-9);
    }
}

// The visible area's origin (1920, 30) maps to (0, 0), and both axes scale by 0.1 here. Window 4
// at x 2720 becomes (2720 − 1920) × 0.1 = 80 wide from x 80. Window 6's 0.5-high frame scales to
// 0.05 but is widened to one. An unnamed window is labelled "Window".
TEST(ThumbnailGeometry, SlotsFollowTheFramesOnTheDisplay) {
    // A second monitor to the right of the first, with a panel strut on top.
    const Rect visible{1920, 30, 1600, 1000};
    auto preview = makePreview("DP-2", visible, LayoutID::masterStack,
                               {{9, {1920, 30, 800, 1000}, "Mail"},
                                {4, {2720, 30, 800, 500}, std::nullopt},
                                {6, {2720, 530, 800, 0.5}, "Notes"}},
                               9);
    ThumbnailGeometry geometry = thumbnailGeometry(preview, {160, 100});
    EXPECT_EQ(geometry.display, (Rect{0, 0, 160, 100}));
    ASSERT_EQ(geometry.windows.size(), 3u);
    // Ascending window id.
    EXPECT_EQ(geometry.windows[0], (ThumbnailSlot{4, {80, 0, 80, 50}, "Window", false}));
    // A slot under a pixel high is still laid out one high.
    EXPECT_EQ(geometry.windows[1], (ThumbnailSlot{6, {80, 50, 80, 1}, "Notes", false}));
    EXPECT_EQ(geometry.windows[2], (ThumbnailSlot{9, {0, 0, 80, 100}, "Mail", true}));

    // (100, 50.5) lies inside window 6's one-high slot from y 50 to 51; (100, 75) lies below it
    // and in no slot, so slotAt returns null.
    EXPECT_EQ(slotAt(geometry, 10, 10)->id, 9u);
    EXPECT_EQ(slotAt(geometry, 100, 50.5)->id, 6u);
    EXPECT_EQ(slotAt(geometry, 100, 75), nullptr);

    // Only master + stack marks the primary.
    preview.plan.layout = LayoutID::columns;
    EXPECT_FALSE(thumbnailGeometry(preview, {160, 100}).windows[2].isPrimary);
}

// A display of zero height, or a space of zero width, gives an empty geometry with no slots.
TEST(ThumbnailGeometry, NothingToDrawWithoutArea) {
    auto flat = makePreview("DP-1", {0, 0, 1600, 0}, LayoutID::maximize, {{1, {0, 0, 10, 10}}});
    EXPECT_EQ(thumbnailGeometry(flat, {272, 118}), ThumbnailGeometry{});
    auto fine = makePreview("DP-1", kScreen, LayoutID::maximize, {{1, kScreen}});
    EXPECT_EQ(thumbnailGeometry(fine, {0, 118}), ThumbnailGeometry{});
}

}  // namespace
}  // namespace tilvar
