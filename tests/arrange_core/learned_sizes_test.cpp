// Minimum sizes learned from windows that refuse their frame, the corrective
// second pass, and pruning of sizes a window has disproved.

#include <gtest/gtest.h>

#include "arrange_scenario.h"

namespace tilvar::scenario {
namespace {

using LearnedSizes = ArrangeScenario;

// Three columns of (1904 - 16) / 3 = 629.3 points on the main display.
constexpr double kColumnWidth = (1904.0 - 16.0) / 3.0;

// Each row sets window 2's width and either gives it a true minimum or freezes it, then asks for
// columns about 629.3 wide. A size is learned only when the window both shrank and stopped at
// least 2 points above its target. For example, 1000 shrinking to 800 is learned, while 801
// shrinking to 800 moved only a point and is not.
TEST_F(LearnedSizes, LearnsOnlyFromWindowsThatMovedAndRefused) {
    struct Row {
        const char* name;
        double widthBefore;
        std::optional<Size> trueMin;
        bool frozen;
        std::optional<Size> learned;
    } rows[] = {
        {"shrank but stopped at its minimum", 1000, Size{800, 0}, false, Size{800, 0}},
        {"already at its minimum", 800, Size{800, 0}, false, {}},
        {"moved only a point", 801, Size{800, 0}, false, {}},
        {"frozen, larger than asked", 1000, {}, true, {}},
        {"stopped less than 2 points over the target",
         1000,
         Size{kColumnWidth + 1.9, 0},
         false,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world and a new coordinator for each row keep a size learned in one row out of the
        // next.
        setWorld(threeWindows());
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
        win(2).frame.w = row.widthBefore;
        win(2).minSize = row.trueMin;
        win(2).frozen = row.frozen;
        arranged(Action::layout(LayoutID::columns));
        // The learned sizes are keyed by window id.
        const auto& learned = coordinator->learnedMinSizes();
        if (row.learned) {
            ASSERT_EQ(learned.size(), 1u);
            EXPECT_EQ(learned.at(2), *row.learned);
        } else {
            EXPECT_TRUE(learned.empty());
        }
    }
}

TEST_F(LearnedSizes, CorrectivePassPlansWithTheLearnedMinimum) {
    win(2).frame.w = 1000;
    win(2).minSize = Size{800, 0};
    const Report report = arranged(Action::layout(LayoutID::columns));

    // There are two applies: the first plan, then the corrective plan made with 800 as window 2's
    // minimum.
    ASSERT_EQ(system->applyRequests().size(), 2u);
    EXPECT_GE(system->applyRequests()[1].at(2).w, 800);
    EXPECT_EQ(report.layout, LayoutID::columns);
    EXPECT_TRUE(report.isFeasible);
    EXPECT_TRUE(report.mismatchedIDs.empty()) << "the report is about the corrected plan";
    // After the re-plan, the neighbours are laid out around the wider window 2 instead of under
    // it.
    for (WindowID id : {1u, 3u})
        EXPECT_FALSE(win(id).frame.overlaps(win(2).frame)) << "window " << id;

    // From then on every plan respects it, before anything refuses again.
    setWorld(threeWindows());
    // Window 2 now has no minimum of its own, so only the learned size can hold it at 800 or more.
    win(2).frame.w = 1000;
    later(5);
    arranged(Action::layout(LayoutID::columns));
    // Two of these applies came from the first arrangement; this one adds the third.
    EXPECT_EQ(system->applyRequests().size(), 3u) << "no refusal, no second pass";
    EXPECT_GE(win(2).frame.w, 800);
}

TEST_F(LearnedSizes, CorrectivePassRunsAtMostOnce) {
    // Wider than the whole display: every plan is refused.
    win(2).frame.w = 1000;
    // 2500 is more than the 1904 points of usable width, so even the corrective plan is refused.
    win(2).minSize = Size{2500, 0};
    const Report report = arranged(Action::layout(LayoutID::columns));
    EXPECT_EQ(system->applyRequests().size(), 2u);
    EXPECT_FALSE(report.isFeasible);
    EXPECT_EQ(report.mismatchedIDs, (std::vector<WindowID>{2}));
}

TEST_F(LearnedSizes, CorrectivePassIsSkippedWhenThePlanWouldNotChange) {
    // One maximized window that refuses the padded width: the re-plan can
    // only give the same frame, so nothing is applied twice.
    setWorld({window(1, {100, 100, 800, 600})});
    // 1910 is more than the padded width of 1904, so no re-plan can give the single window more
    // than it was already asked for.
    win(1).minSize = Size{1910, 0};
    const Report report = arranged(Action::layout(LayoutID::maximize));
    EXPECT_EQ(system->applyRequests().size(), 1u);
    // The refusal is still learned, even though it is not acted on.
    EXPECT_EQ(coordinator->learnedMinSizes().at(1), (Size{1910, 0}));
    EXPECT_TRUE(report.isFeasible) << "from the first plan, made before anything was learned";
    EXPECT_EQ(report.mismatchedIDs, (std::vector<WindowID>{1}));
}

// A learned 800 is dropped once the window is seen narrower than it. 700 is 100 points under and
// is dropped; 798 is only 2 under and is kept.
TEST_F(LearnedSizes, DisprovedSizeIsPruned) {
    struct Row {
        const char* name;
        double widthLater;
        bool kept;
    } rows[] = {{"700 wide disproves 800", 700, false}, {"798 wide does not", 798, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setWorld(threeWindows());
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
        win(2).frame.w = 1000;
        win(2).minSize = Size{800, 0};
        arranged(Action::layout(LayoutID::columns));
        ASSERT_EQ(coordinator->learnedMinSizes().size(), 1u);

        // The application changed its mind, and the user resized it.
        win(2).minSize.reset();
        win(2).frame.w = row.widthLater;
        later(5);
        // Only a preview runs here, with no apply, so it is the preview that reads the new frame
        // and prunes.
        const auto preview = coordinator->preview(std::nullopt, std::nullopt, std::nullopt,
                                                  Action::layout(LayoutID::columns));
        ASSERT_TRUE(preview);
        EXPECT_EQ(coordinator->learnedMinSizes().size(), row.kept ? 1u : 0u);
        if (row.kept) {
            EXPECT_GE(preview->plan.frames.at(2).w, 800);
        } else {
            // Once the size is pruned, window 2 gets the plain column width.
            EXPECT_NEAR(preview->plan.frames.at(2).w, kColumnWidth, 1e-9);
        }
    }
}

TEST_F(LearnedSizes, HeightAndWidthAreLearnedSeparately) {
    win(2).frame = {0, 0, 1000, 1000};
    win(2).minSize = Size{0, 400};
    arranged(Action::layout(LayoutID::rows));  // rows of (1064 - 16) / 3 = 349.3
    // Only the refused dimension is learned. The width part stays 0 because no width was refused.
    EXPECT_EQ(coordinator->learnedMinSizes().at(2), (Size{0, 400}));
}

}  // namespace
}  // namespace tilvar::scenario
