// Undo: one step per series of quick repeats, restoring frames and the
// remembered layout the series overwrote.

#include <gtest/gtest.h>

#include "arrange_scenario.h"

namespace tilvar::scenario {
namespace {

using Undo = ArrangeScenario;

// The coordinator is rebuilt with a remembered layout under the two-window key "D1#2". The series
// below only writes "D1#3", so this test can show that undo clears that key and leaves "D1#2" as
// it was.
TEST_F(Undo, SeriesOfQuickPressesUndoesInOneStep) {
    const Frames original = frames();
    coordinator = std::make_unique<ArrangeCoordinator>(
        system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{{"D1#2", LayoutID::rows}},
        clock.function());
    // Three presses one second apart make one series. A single undo therefore restores all three
    // windows to their frames from before the first press.
    for (int press = 0; press < 3; ++press) {
        arranged();
        later(1);
    }
    ASSERT_EQ(remembered("D1#3"), LayoutID::rows);

    EXPECT_EQ(undo(), UndoResult(Restored{3}));
    EXPECT_EQ(frames(), original);
    EXPECT_FALSE(remembered("D1#3")) << "there was none before the series";
    EXPECT_EQ(remembered("D1#2"), LayoutID::rows) << "other keys are left alone";
    EXPECT_FALSE(coordinator->canUndo());
    EXPECT_EQ(undo(), UndoResult(NothingToUndo{}));
}

TEST_F(Undo, EachSeriesIsItsOwnStepAndRestoresItsPreviousLayout) {
    const Frames original = frames();
    arranged(Action::layout(LayoutID::columns));
    const Frames afterFirst = frames();
    // Three seconds apart ends the series, so nextLayout starts a second undo step. The first
    // series left columns as the remembered layout, and undoing the second series puts columns
    // back.
    later(3);
    arranged(Action::nextLayout());  // a new series: rows
    later(1);
    arranged();  // continues it: masterStack
    ASSERT_EQ(remembered("D1#3"), LayoutID::masterStack);

    EXPECT_EQ(undo(), UndoResult(Restored{3}));
    EXPECT_EQ(frames(), afterFirst);
    EXPECT_EQ(remembered("D1#3"), LayoutID::columns);
    EXPECT_EQ(undo(), UndoResult(Restored{3}));
    EXPECT_EQ(frames(), original);
    EXPECT_FALSE(remembered("D1#3"));
}

TEST_F(Undo, ContinuationKeepsTheOldestFrameOfEachWindow) {
    // Columns, rows and columns again, one second apart, form one series. Each window keeps the
    // frame it had before the first press, and later presses in the series do not overwrite it.
    const Frames original = frames();
    arranged(Action::layout(LayoutID::columns));
    later(1);
    arranged(Action::layout(LayoutID::rows));
    later(1);
    arranged(Action::layout(LayoutID::columns));
    EXPECT_EQ(undo(), UndoResult(Restored{3}));
    EXPECT_EQ(frames(), original) << "not the frames of a press within the series";
}

TEST_F(Undo, ArrangementThatMovesNothingAddsNoStep) {
    struct Row {
        const char* name;
        double nudge;  // how far the user resized a window since
        int steps;
    } rows[] = {{"untouched", 0, 1}, {"one point", 1.0, 1}, {"a point and a half", 1.5, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setWorld(threeWindows());
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
        const Frames original = frames();
        arranged();
        // Narrowing window 1 by the nudge takes it that many points off its target before the next
        // arrangement.
        win(1).frame.w -= row.nudge;
        later(3);
        arranged();  // a new series with the same targets
        EXPECT_EQ(undoDepth(), row.steps);
        EXPECT_EQ(frames(), original);
    }
}

TEST_F(Undo, LimitDropsTheOldestSeries) {
    struct Row {
        const char* name;
        int limit;
        int series;
        int kept;
    } rows[] = {
        {"default 20", 20, 21, 20},
        {"zero keeps one", 0, 2, 1},
        {"negative keeps one", -3, 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setWorld(threeWindows());
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
        // As the rows show, a limit of zero or below keeps a single step.
        coordinator->setUndoLimit(row.limit);
        std::vector<Frames> before;
        for (int i = 0; i < row.series; ++i) {
            // Dragging window 1 before each arrangement gives every series something to move, so
            // each one adds a step instead of being skipped.
            win(1).frame = Rect{10.0 + i, 20, 300, 200};  // the user drags a window between
            before.push_back(frames());
            later(3);
            arranged();
        }
        EXPECT_EQ(undoDepth(), row.kept);
        // The oldest kept series is index series − kept. For example, 21 − 20 = 1 for the default
        // limit, so the frames match those saved before that series.
        EXPECT_EQ(frames(), before[static_cast<std::size_t>(row.series - row.kept)]);
    }
}

TEST_F(Undo, ClosedWindowsAreNotCountedButTheEntryAndLayoutStillGo) {
    arranged(Action::layout(LayoutID::rows));
    // With every window gone there is nothing left to move back. Undo still removes the entry and
    // the "D1#3" layout it recorded.
    for (WindowID id : {1u, 2u, 3u})
        win(id).gone = true;
    EXPECT_EQ(undo(), UndoResult(Restored{0}));
    EXPECT_FALSE(remembered("D1#3"));
    EXPECT_FALSE(coordinator->canUndo());
}

TEST_F(Undo, NextPressAfterUndoBeginsANewSeries) {
    arranged();
    // Half a second keeps the second press in the series, so it cycles on to columns. After the
    // undo, the next quick press starts again at masterStack as a single new step.
    later(0.5);
    ASSERT_EQ(arranged().layout, LayoutID::columns);
    ASSERT_EQ(undo(), UndoResult(Restored{3}));
    later(0.5);
    EXPECT_EQ(arranged().layout, LayoutID::masterStack) << "no cycling on from the undone series";
    EXPECT_EQ(undoDepth(), 1);
}

TEST_F(Undo, LeavesLearnedSizesAlone) {
    // A minimum width of 1000 makes the columns arrangement learn a minimum size for window 1,
    // which the undo must keep.
    win(1).minSize = Size{1000, 0};
    arranged(Action::layout(LayoutID::columns));
    const auto learned = coordinator->learnedMinSizes();
    ASSERT_FALSE(learned.empty());
    undo();
    EXPECT_EQ(coordinator->learnedMinSizes(), learned);
}

}  // namespace
}  // namespace tilvar::scenario
