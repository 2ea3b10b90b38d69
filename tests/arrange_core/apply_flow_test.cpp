// What an arrangement reports, the early returns, and the coordinator's
// suspension while the backend applies frames.

#include <gtest/gtest.h>

#include "arrange_scenario.h"

namespace tilvar::scenario {
namespace {

using ApplyFlow = ArrangeScenario;

// The expected Report is compared as a whole: display "Main", layout columns, 3 windows, 0
// unplaced, no mismatched IDs, and feasible. The loop then checks that every frame sent to the
// backend is where that window now sits.
TEST_F(ApplyFlow, ReportsTheArrangement) {
    const Report report = arranged(Action::layout(LayoutID::columns));
    EXPECT_EQ(report, (Report{"Main", LayoutID::columns, 3, 0, {}, true}));
    // ASSERT stops the test here when no request was recorded, so the index 0 below is never out
    // of range.
    ASSERT_EQ(system->applyRequests().size(), 1u);
    for (const auto& [id, target] : system->applyRequests()[0])
        EXPECT_EQ(win(id).frame, target);
}

TEST_F(ApplyFlow, EarlyReturnsLeaveTheCoordinatorReady) {
    // Each row is one way perform can return before any apply: the displays the system knows, an
    // optional display passed in explicitly, and the outcome expected.
    struct Row {
        const char* name;
        std::vector<SimulatedDisplay> displays;
        std::optional<DisplaySnapshot> named;
        Outcome expected;
    } rows[] = {
        {"no display at all", {}, {}, NoDisplay{}},
        {"a display without windows",
         {{"D9", "Empty", {0, 0, 1920, 1080}}},
         {},
         NothingToArrange{"Empty"}},
        {"a display the system does not know",
         {mainDisplay()},
         DisplaySnapshot{"gone", "Old Monitor", {0, 0, 800, 600}},
         NothingToArrange{"Old Monitor"}},
        {"an area too small to plan in",
         {mainDisplay()},
         DisplaySnapshot{"D1", "Tiny", {0, 0, 16, 500}},
         NothingToArrange{"Tiny"}},
    };
    // For every row the test checks that nothing is left behind: no layout is remembered, there is
    // no undo step, and no apply was requested.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // setWorld replaces the displays as well as the windows, so each row starts from its own
        // display list.
        setWorld(threeWindows(), row.displays);
        // The row's display goes in as the explicit display argument; no window is focused or
        // primary.
        EXPECT_EQ(perform(Action::layout(LayoutID::grid), std::nullopt, std::nullopt, row.named),
                  row.expected);
        EXPECT_TRUE(coordinator->preferredLayouts().empty());
        EXPECT_FALSE(coordinator->canUndo());
        EXPECT_TRUE(system->applyRequests().empty());
    }
    // One normal arrangement after all the rows; if an early return had left the coordinator
    // suspended, arranged would get Busy and fail its expectation.
    setWorld(threeWindows());
    arranged();  // not left busy
}

// The limit is exclusive: being 2.0 points off still counts as a match and 2.5 is a mismatch. This
// holds both for a window that refuses to move and for one whose minimum width makes it land wider
// than its target.
TEST_F(ApplyFlow, MismatchIsMoreThanTwoPointsOff) {
    // One window, maximized into the padded area (8, 8, 1904, 1064). A frozen
    // window reads back where it is; a window with a true minimum lands wider.
    struct Row {
        const char* name;
        double frozenOffset;
        double widthAboveTarget;
        bool mismatched;
    } rows[] = {
        {"frozen 2.0 off", 2.0, 0, false},
        {"frozen 2.5 off", 2.5, 0, true},
        {"lands 2.0 wider", 0, 2.0, false},
        {"lands 2.5 wider", 0, 2.5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The window starts at the target shifted right by frozenOffset, so a frozen window reads
        // back exactly that far off, e.g. x 10.5 against target x 8.
        SimulatedWindow w = window(7, {8 + row.frozenOffset, 8, 1904, 1064});
        w.frozen = row.frozenOffset != 0;
        // Width rows start the window away from the target so it must move; a minimum width of
        // 1904 + 2.5 = 1906.5 makes it land 2.5 wider than its 1904-wide slot.
        if (row.widthAboveTarget != 0) {
            w.frame = {300, 300, 500, 400};
            w.minSize = Size{1904 + row.widthAboveTarget, 0};
        }
        setWorld({w});
        const Report report = arranged(Action::layout(LayoutID::maximize));
        EXPECT_EQ(report.windowCount, 1) << "a frozen window still counts as placed";
        EXPECT_EQ(report.mismatchedIDs,
                  row.mismatched ? std::vector<WindowID>{7} : std::vector<WindowID>{});
        // Five seconds is longer than the default repeat interval, which the layout tests place
        // between 2.0 and 2.5 seconds, so the next row's maximize is not taken as a repeat.
        later(5);
    }
}

// Windows are frozen in the order 3, then 1, yet the report lists 1 then 3, so the IDs come out
// sorted and not in the order they were frozen.
TEST_F(ApplyFlow, MismatchedIDsAreAscending) {
    for (WindowID id : {3u, 1u})
        win(id).frozen = true;
    EXPECT_EQ(arranged().mismatchedIDs, (std::vector<WindowID>{1, 3}));
}

// A gone window drops out of the count and breaks the series: the repeat stays on masterStack and
// gets its own undo step. A frozen window still counts, so the repeat cycles to columns and merges
// into one undo step.
TEST_F(ApplyFlow, WindowThatCannotBeMovedBreaksTheSeriesButAFrozenOneDoesNot) {
    struct Row {
        const char* name;
        bool gone;
        int windowCount;
        bool cycles;
    } rows[] = {{"gone", true, 2, false}, {"frozen", false, 3, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setWorld(threeWindows());
        // A fresh coordinator for each row clears the remembered layouts, the undo history and any
        // running series left by the previous row.
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
        (row.gone ? win(2).gone : win(2).frozen) = true;
        const Report first = arranged();
        EXPECT_EQ(first.windowCount, row.windowCount);
        EXPECT_EQ(first.layout, LayoutID::masterStack);
        later(0.5);
        EXPECT_EQ(arranged().layout, row.cycles ? LayoutID::columns : LayoutID::masterStack);
        // undoDepth undoes every step, so the history is already empty when the next row begins.
        EXPECT_EQ(undoDepth(), row.cycles ? 1 : 2);
    }
}

TEST_F(ApplyFlow, SecondCommandWhileApplyingIsBusyWithoutSideEffects) {
    const Frames original = frames();
    // The simulated backend keeps the next apply pending until released, so perform's completion
    // cannot run yet.
    system->holdNextApply();
    std::optional<Outcome> held;
    coordinator->perform(Action::arrange(), std::nullopt, std::nullopt, std::nullopt,
                         [&](Outcome o) { held = std::move(o); });
    ASSERT_TRUE(system->isHolding());
    EXPECT_FALSE(held) << "suspended until the windows settle";

    later(0.5);
    // While the apply is pending, every command answers Busy at once; the checks after this show
    // none of them remembered a layout or sent a second apply.
    EXPECT_EQ(perform(Action::layout(LayoutID::grid)), Outcome(Busy{}));
    EXPECT_EQ(perform(Action::nextLayout()), Outcome(Busy{}));
    EXPECT_EQ(undo(), UndoResult(Busy{}));
    EXPECT_TRUE(coordinator->preferredLayouts().empty());
    EXPECT_EQ(system->applyRequests().size(), 1u);
    EXPECT_TRUE(coordinator->preview(std::nullopt, std::nullopt, std::nullopt, Action::arrange()))
        << "a preview does not wait";

    // Releasing the held apply runs the first perform's completion, which must now hold an
    // Arranged.
    ASSERT_TRUE(system->releaseHeldApply());
    ASSERT_TRUE(held);
    EXPECT_TRUE(std::holds_alternative<Arranged>(*held));

    // Had a busy command begun a series, this repeat would neither cycle nor
    // merge into the first press's undo step.
    later(0.5);
    // The press half a second after the first one cycles from masterStack to columns. A single
    // undo then restores all three windows to their starting frames, which shows both presses
    // share one undo step.
    EXPECT_EQ(arranged().layout, LayoutID::columns);
    EXPECT_EQ(undo(), UndoResult(Restored{3}));
    EXPECT_EQ(frames(), original);
    EXPECT_FALSE(coordinator->canUndo());
}

// An undo whose restore is held blocks commands too: both perform and undo answer Busy, and the
// held undo reports three restored windows only after the release.
TEST_F(ApplyFlow, UndoIsSuspendedToo) {
    arranged();
    system->holdNextApply();
    std::optional<UndoResult> held;
    coordinator->undo([&](UndoResult r) { held = r; });
    EXPECT_FALSE(held);
    EXPECT_EQ(perform(Action::arrange()), Outcome(Busy{}));
    EXPECT_EQ(undo(), UndoResult(Busy{}));
    system->releaseHeldApply();
    EXPECT_EQ(held, UndoResult(Restored{3}));
    arranged();
}

// The layout is stored under "D1#3" (display ID and window count) while the apply is still held,
// before any completion runs.
TEST_F(ApplyFlow, RememberedLayoutIsStoredBeforeTheWindowsSettle) {
    system->holdNextApply();
    // A null completion is accepted.
    coordinator->perform(Action::layout(LayoutID::rows), std::nullopt, std::nullopt, std::nullopt,
                         nullptr);
    EXPECT_EQ(remembered("D1#3"), LayoutID::rows);
    system->releaseHeldApply();
}

// The completion starts another command from inside itself. Because that command completes with
// Arranged rather than Busy, the coordinator must already be ready again when it calls the
// completion.
TEST_F(ApplyFlow, CompletionMayStartTheNextCommand) {
    std::vector<Outcome> outcomes;
    coordinator->perform(
        Action::arrange(), std::nullopt, std::nullopt, std::nullopt, [&](Outcome first) {
            outcomes.push_back(first);
            coordinator->perform(Action::nextLayout(), std::nullopt, std::nullopt, std::nullopt,
                                 [&](Outcome o) { outcomes.push_back(o); });
        });
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Arranged>(outcomes[1]));
}

// The fixture keeps its own shared_ptr to the system, so the release still works after the
// coordinator is gone; the destroyed coordinator's completion never runs.
TEST_F(ApplyFlow, CoordinatorDestroyedWhileApplyingNeverCompletes) {
    system->holdNextApply();
    bool completed = false;
    coordinator->perform(Action::arrange(), std::nullopt, std::nullopt, std::nullopt,
                         [&](Outcome) { completed = true; });
    coordinator.reset();
    EXPECT_TRUE(system->releaseHeldApply());
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace tilvar::scenario
