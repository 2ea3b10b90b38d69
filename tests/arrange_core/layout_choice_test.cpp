// Which layout each command picks: remembered layouts, quick-repeat cycling,
// stepping, rotation, and the remembered-layout key.

#include <gtest/gtest.h>

#include <algorithm>

#include "arrange_scenario.h"

namespace tilvar::scenario {
namespace {

// Three windows on a landscape display offer masterStack, columns, rows.
constexpr auto kMasterStack = LayoutID::masterStack;
constexpr auto kColumns = LayoutID::columns;
constexpr auto kRows = LayoutID::rows;

using LayoutChoice = ArrangeScenario;

// The first press uses the planner's own choice, which is not stored. Each quick repeat steps to
// the next candidate and stores it. The pause is measured from the previous press: the fourth
// press comes 4.5 seconds after the first and still cycles.
TEST_F(LayoutChoice, QuickArrangePressesCycleAndRememberEachChoice) {
    EXPECT_EQ(arranged().layout, kMasterStack);
    EXPECT_FALSE(remembered("D1#3")) << "the planner's own choice is not the user's";
    later(1.0);
    EXPECT_EQ(arranged().layout, kColumns);
    EXPECT_EQ(remembered("D1#3"), kColumns);
    later(1.5);
    EXPECT_EQ(arranged().layout, kRows);
    later(2.0);
    EXPECT_EQ(arranged().layout, kMasterStack) << "wraps to the first candidate";
    EXPECT_EQ(remembered("D1#3"), kMasterStack);

    later(2.5);
    EXPECT_EQ(arranged().layout, kMasterStack) << "after a pause: the remembered layout";
    EXPECT_EQ(remembered("D1#3"), kMasterStack);
}

// The interval is inclusive: a pause exactly equal to it still cycles, while 2.000000001 seconds
// does not. A zero or negative interval turns cycling off even at the same instant. The stored
// rows makes the first press give rows, so a cycle wraps to masterStack.
TEST_F(LayoutChoice, CycleIntervalBoundsTheRepeat) {
    struct Row {
        const char* name;
        double interval;
        double pause;
        bool cycles;
    } rows[] = {
        {"within", 2.0, 1.0, true},
        {"exactly the interval", 2.0, 2.0, true},
        {"just after", 2.0, 2.000000001, false},
        {"zero interval, same instant", 0.0, 0.0, false},
        {"negative interval", -1.0, 0.0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Resetting the clock and building a new coordinator keeps each row from affecting the
        // next.
        clock = {};
        setWorld(threeWindows());
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{{"D1#3", kRows}},
            clock.function());
        coordinator->setCycleInterval(durationFromSeconds(row.interval));
        EXPECT_EQ(arranged().layout, kRows);
        later(row.pause);
        EXPECT_EQ(arranged().layout, row.cycles ? kMasterStack : kRows);
        EXPECT_EQ(remembered("D1#3"), row.cycles ? kMasterStack : kRows);
    }
}

// A press counts as a repeat only when both the display and the window set match the previous one.
// Moving window 3 away starts a fresh two-window arrangement, and bringing it back is not a repeat
// of that either.
TEST_F(LayoutChoice, RepeatOnAnotherWindowSetOrDisplayBeginsAfresh) {
    EXPECT_EQ(arranged().layout, kMasterStack);
    later(0.5);
    win(3).display = "elsewhere";
    EXPECT_EQ(arranged().layout, LayoutID::columns) << "two windows: columns first";
    later(0.5);
    win(3).display = "D1";
    EXPECT_EQ(arranged().layout, kMasterStack) << "not a repeat of the two-window arrangement";

    // Same windows, but the caller names a display with another identity.
    later(0.5);
    // Only "D2" exists now, and window() places windows on "D1", so the loop below moves all three
    // onto it.
    setWorld(threeWindows(), {{"D2", "Side", {0, 0, 1920, 1080}}});
    for (WindowID id : {1u, 2u, 3u})
        win(id).display = "D2";
    EXPECT_EQ(arranged().layout, kMasterStack);
}

// The step starts from the layout of a quick arrangement just before, then from the remembered
// layout, then from the first candidate, wrapping over masterStack, columns, rows. For example, a
// remembered rows followed by next wraps to masterStack.
TEST_F(LayoutChoice, StepsStartFromPreviousThenRememberedThenFirstCandidate) {
    struct Row {
        const char* name;
        std::optional<LayoutID> rememberedBefore;
        std::optional<Action> quicklyAfter;  // an arrangement just before
        bool forgetInBetween;                // leaves only the previous layout
        Action action;
        LayoutID expected;
    } rows[] = {
        {"next from the first candidate", {}, {}, false, Action::nextLayout(), kColumns},
        {"previous wraps to the last", {}, {}, false, Action::previousLayout(), kRows},
        {"next from remembered, wrapping", kRows, {}, false, Action::nextLayout(), kMasterStack},
        {"previous from remembered", kColumns, {}, false, Action::previousLayout(), kMasterStack},
        {"next from the previous layout",
         {},
         Action::layout(kRows),
         true,
         Action::nextLayout(),
         kMasterStack},
        {"previous from the previous layout",
         {},
         Action::layout(kRows),
         true,
         Action::previousLayout(),
         kColumns},
        {"a chosen layout that is not a candidate",
         {},
         Action::layout(LayoutID::grid),
         false,
         Action::nextLayout(),
         kMasterStack},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setWorld(threeWindows());
        ArrangeCoordinator::PreferredLayouts stored;
        if (row.rememberedBefore) stored["D1#3"] = *row.rememberedBefore;
        coordinator = std::make_unique<ArrangeCoordinator>(system, LayoutPreferences{}, stored,
                                                           clock.function());
        if (row.quicklyAfter) {
            arranged(*row.quicklyAfter);
            later(0.5);
        }
        // Clearing the store leaves only the arrangement made just before as a possible starting
        // point.
        if (row.forgetInBetween) coordinator->forgetPreferredLayouts();
        EXPECT_EQ(arranged(row.action).layout, row.expected);
        EXPECT_EQ(remembered("D1#3"), row.expected);
        // Ten seconds ends any series, so the next row does not count as a repeat.
        later(10);
    }
}

// The first next from a single window gives centered, then maximize, so its candidates are
// maximize and then centered, and stepping wraps between the two.
TEST_F(LayoutChoice, SingleWindowStepsBetweenItsTwoCandidates) {
    setWorld({window(1, {100, 100, 800, 600})});
    EXPECT_EQ(arranged(Action::nextLayout()).layout, LayoutID::centered);
    later(0.5);
    EXPECT_EQ(arranged(Action::nextLayout()).layout, LayoutID::maximize);
    later(0.5);
    EXPECT_EQ(arranged(Action::previousLayout()).layout, LayoutID::centered);
}

// Each rotation keeps columns and moves every window one slot to the right, wrapping around, so
// after turn t the window that started in slot s sits in slot (s + t) % 3. Rotations never change
// the stored layout.
TEST_F(LayoutChoice, RotateShiftsWindowsAndIsNeverRemembered) {
    arranged(Action::layout(kColumns));
    std::vector<Rect> slots;  // the columns, left to right
    std::vector<WindowID> order;
    // frames() is ordered by ID, so the slots and the window order are each sorted by x below to
    // line them up.
    for (const auto& [id, frame] : frames())
        slots.push_back(frame), order.push_back(id);
    std::sort(order.begin(), order.end(),
              [&](WindowID a, WindowID b) { return win(a).frame.x < win(b).frame.x; });
    std::sort(slots.begin(), slots.end(), [](Rect a, Rect b) { return a.x < b.x; });

    for (std::size_t turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE("rotation " + std::to_string(turn));
        later(0.5);
        EXPECT_EQ(arranged(Action::rotate()).layout, kColumns);
        for (std::size_t slot = 0; slot < 3; ++slot)
            EXPECT_EQ(win(order[slot]).frame, slots[(slot + turn) % 3]);
    }
    EXPECT_EQ(coordinator->preferredLayouts(),
              (ArrangeCoordinator::PreferredLayouts{{"D1#3", kColumns}}));

    coordinator->forgetPreferredLayouts();
    later(5);
    // With nothing stored, rotate uses the planner's choice and stores nothing.
    EXPECT_EQ(arranged(Action::rotate()).layout, kMasterStack) << "the planner's choice";
    EXPECT_TRUE(coordinator->preferredLayouts().empty());
}

// Even with window 3 named primary both times, a rotation moves it out of the master slot.
TEST_F(LayoutChoice, RotateUnpinsThePrimaryWindow) {
    arranged(Action::layout(kMasterStack), std::nullopt, WindowID{3});
    const Rect master = win(3).frame;
    later(0.5);
    arranged(Action::rotate(), std::nullopt, WindowID{3});
    EXPECT_NE(win(3).frame, master);
}

// Grid places 9 of the 12 windows, so the key uses the placed count, "D1#9", and the 3 unplaced
// windows keep their frames; window 12 stays at (120, 120).
TEST_F(LayoutChoice, KeyCountsOnlyTheWindowsAPlanCanPlace) {
    std::vector<SimulatedWindow> twelve;
    for (WindowID id = 1; id <= 12; ++id)
        twelve.push_back(window(id, {10.0 * id, 10.0 * id, 600, 400}));
    setWorld(twelve);
    const Report report = arranged(Action::layout(LayoutID::grid));
    EXPECT_EQ(report.unplacedCount, 3);
    EXPECT_EQ(report.windowCount, 9);
    EXPECT_EQ(coordinator->preferredLayouts(),
              (ArrangeCoordinator::PreferredLayouts{{"D1#9", LayoutID::grid}}));
    EXPECT_EQ(win(12).frame, (Rect{120, 120, 600, 400})) << "unplaced windows stay put";
}

// Four windows that each need at least 1500x900 cannot fit on a 1920x1080 display; the report is
// infeasible, yet the chosen grid is still stored.
TEST_F(LayoutChoice, ChosenLayoutIsRememberedEvenWhenInfeasible) {
    std::vector<SimulatedWindow> windows;
    for (WindowID id = 1; id <= 4; ++id) {
        SimulatedWindow w = window(id, {0, 0, 1500, 900});
        w.minSize = Size{1500, 900};
        w.reportsMinSize = true;
        windows.push_back(w);
    }
    setWorld(windows);
    const Report report = arranged(Action::layout(LayoutID::grid));
    EXPECT_FALSE(report.isFeasible);
    EXPECT_EQ(remembered("D1#4"), LayoutID::grid);
}

// The planner replaces maximize with masterStack for three windows, and it is the substitute that
// gets stored.
TEST_F(LayoutChoice, PlannerSubstituteIsWhatGetsRemembered) {
    const Report report = arranged(Action::layout(LayoutID::maximize));
    EXPECT_EQ(report.layout, kMasterStack) << "maximize cannot hold three windows";
    EXPECT_EQ(remembered("D1#3"), kMasterStack);
}

// The stored bsp is passed over in favour of the planner's masterStack, but it stays in the store
// unchanged.
TEST_F(LayoutChoice, RememberedLayoutThatNoLongerSuitsIsIgnoredButKept) {
    coordinator = std::make_unique<ArrangeCoordinator>(
        system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{{"D1#3", LayoutID::bsp}},
        clock.function());
    EXPECT_EQ(arranged().layout, kMasterStack);
    EXPECT_EQ(remembered("D1#3"), LayoutID::bsp);
}

}  // namespace
}  // namespace tilvar::scenario
