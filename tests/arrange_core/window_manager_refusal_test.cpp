// Arrangements the window manager refuses: in whole (a tiling manager keeps
// every window in its tile) or for a window it keeps maximized. Neither is a
// window too large for its slot, so neither teaches a minimum size.

#include <gtest/gtest.h>

#include <algorithm>

#include "arrange_core/arrange_vocabulary.h"
#include "arrange_core/kept_in_place.h"
#include "arrange_scenario.h"

namespace tilvar::scenario {
namespace {

WindowInfo info(WindowID id, Rect frame, std::optional<Size> minSize = std::nullopt,
                std::optional<SizeSteps> steps = std::nullopt) {
    return WindowInfo{id, frame, minSize, true, false, steps};
}

TEST(KeptInPlace, OnlyWhenEveryWindowAskedToChangeStayed) {
    const Rect old{100, 100, 800, 600};
    const Rect target{8, 8, 952, 1064};
    struct Row {
        const char* name;
        FrameTargets targets;
        FrameReadBack readBack;
        bool kept;
    } rows[] = {
        {"both stayed", {{1, target}, {2, target}}, {{1, old}, {2, old}}, true},
        {"one moved", {{1, target}, {2, target}}, {{1, old}, {2, target}}, false},
        {"stayed within a point", {{1, target}}, {{1, Rect{101, 99, 801, 599}}}, true},
        {"moved 1.5 points", {{1, target}}, {{1, Rect{101.5, 100, 800, 600}}}, false},
        {"grew only", {{1, target}}, {{1, Rect{100, 100, 900, 600}}}, false},
        {"asked for 2 points is asked for nothing",
         {{1, Rect{102, 98, 802, 598}}},
         {{1, old}},
         false},
        {"asked for 2.5 points", {{1, Rect{102.5, 100, 800, 600}}}, {{1, old}}, true},
        {"an unreadable window says nothing",
         {{1, target}, {2, target}},
         {{1, std::nullopt}, {2, old}},
         true},
        {"nothing read back", {{1, target}}, {{1, std::nullopt}}, false},
        {"a window already on target and one kept",
         {{1, old}, {2, target}},
         {{1, old}, {2, old}},
         true},
        {"nothing asked", {{1, old}, {2, old}}, {{1, old}, {2, old}}, false},
    };
    const std::vector<WindowInfo> windows{info(1, old), info(2, old)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(keptEveryWindowInPlace(windows, row.targets, row.readBack), row.kept);
    }
    // A window that was not known before says nothing either.
    EXPECT_FALSE(keptEveryWindowInPlace({info(1, old)}, {{3, target}}, {{3, old}}));
}

// A window already as close to its target as it can come was asked for
// nothing: staying there is no refusal. Each row: window 1 stays where it
// is, beside window 2, which either stays too (a refusal only when window 1
// could have come closer) or sits on its target already (then only window 1
// decides).
TEST(KeptInPlace, AWindowAtTheClosestFrameItCanTakeRefusedNothing) {
    const Rect slot{8, 8, 632, 1064};
    const SizeSteps xterm{{22, 30}, {6, 13}, {4, 4}, 0, 0};
    struct Row {
        const char* name;
        WindowInfo window;  // its frame is where it stays
        bool refused;       // could have come closer
    } rows[] = {
        {"at its minimum height, taller than the slot", info(1, {8, 8, 632, 1200}, Size{300, 1200}),
         false},
        {"minimum height, but 20 points taller than that",
         info(1, {8, 8, 632, 1220}, Size{300, 1200}), true},
        {"minimum height, moved off the slot's start", info(1, {60, 8, 632, 1200}, Size{300, 1200}),
         true},
        {"at its minimum width, kept on screen left of its slot",
         info(1, {-100, 8, 900, 1064}, Size{900, 300}), false},
        {"minimum width, no longer covering its slot",
         info(1, {-400, 8, 900, 1064}, Size{900, 300}), true},
        {"a step short of the slot", info(1, {8, 8, 627, 1059}, std::nullopt, xterm), false},
        {"a step short of the slot, without steps", info(1, {8, 8, 627, 1059}), true},
        {"two steps short", info(1, {8, 8, 620, 1046}, std::nullopt, xterm), true},
        {"a step short but elsewhere", info(1, {30, 8, 627, 1059}, std::nullopt, xterm), true},
        {"a fixed-size window centred on its slot",
         WindowInfo{1, {124, 340, 400, 400}, std::nullopt, false, false}, false},
    };
    const Rect other{648, 8, 1264, 1064};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Rect stays = row.window.frame;
        const Rect target = row.window.isResizable ? slot : slot.centered(stays.size(), slot);
        const FrameTargets targets{{1, target}, {2, other}};
        const std::vector<WindowInfo> kept{row.window, info(2, {0, 0, 500, 500})};
        const std::vector<WindowInfo> onTarget{row.window, info(2, other)};
        EXPECT_TRUE(keptEveryWindowInPlace(kept, targets, {{1, stays}, {2, kept[1].frame}}))
            << "window 2 could move and stayed";
        EXPECT_EQ(keptEveryWindowInPlace(onTarget, targets, {{1, stays}, {2, other}}), row.refused);
    }
}

using Refusals = ArrangeScenario;

// Windows in the tiles a tiling manager keeps, each a third of the display
// and taller than any grid slot.
std::vector<SimulatedWindow> tiledWindows() {
    std::vector<SimulatedWindow> windows;
    for (WindowID id = 1; id <= 3; ++id) {
        SimulatedWindow w = window(id, {640.0 * (id - 1), 0, 640, 1080});
        w.frozen = true;
        windows.push_back(w);
    }
    return windows;
}

TEST_F(Refusals, ATilingManagerKeepingEveryWindowIsOneRefusal) {
    setWorld(tiledWindows());
    const Outcome outcome = perform(Action::layout(LayoutID::rows));
    const auto* done = std::get_if<Arranged>(&outcome);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->report.keptInPlace);
    EXPECT_EQ(outcomeName(outcome), "notMoved");
    EXPECT_EQ(done->report.mismatchedIDs, (std::vector<WindowID>{1, 2, 3}));
    EXPECT_TRUE(done->report.stayedMaximizedIDs.empty());
    EXPECT_TRUE(coordinator->learnedMinSizes().empty());
    EXPECT_EQ(system->applyRequests().size(), 2u) << "asked once more, no corrective pass";

    // Once the manager lets the windows go (they float), they arrange.
    for (WindowID id : {1, 2, 3})
        win(id).frozen = false;
    later(5);
    const Report report = arranged(Action::layout(LayoutID::rows));
    EXPECT_FALSE(report.keptInPlace);
    EXPECT_TRUE(report.mismatchedIDs.empty());
}

// A manager that answers after the read-back looks like a tiling one at
// first; asked once more, the windows are where they were sent.
TEST_F(Refusals, AManagerTooSlowForTheReadBackIsNoRefusal) {
    std::vector<SimulatedWindow> windows = threeWindows();
    for (SimulatedWindow& w : windows)
        w.lateApplies = 1;
    setWorld(windows);
    const Report report = arranged(Action::layout(LayoutID::rows));
    EXPECT_FALSE(report.keptInPlace);
    EXPECT_TRUE(report.mismatchedIDs.empty());
    EXPECT_TRUE(coordinator->learnedMinSizes().empty());
    EXPECT_EQ(system->applyRequests().size(), 2u);
}

TEST_F(Refusals, AWindowKeptMaximizedIsReportedAndTeachesNothing) {
    struct Row {
        const char* name;
        std::vector<SimulatedWindow> windows;
        std::vector<WindowID> maximized;
        bool keptInPlace;
    } rows[] = {
        {"one of three", threeWindows(), {2}, false},
        {"the only window", {window(1, {0, 0, 1920, 1080})}, {1}, false},
        {"kept maximized beside windows a tiling manager keeps", tiledWindows(), {3}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setWorld(row.windows);
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
        for (WindowID id : row.maximized) {
            win(id).frame = {0, 0, 1920, 1080};
            win(id).staysMaximized = true;
        }
        const Report report = arranged(Action::layout(LayoutID::grid));
        EXPECT_EQ(report.stayedMaximizedIDs, row.maximized);
        for (WindowID id : row.maximized)
            EXPECT_NE(std::find(report.mismatchedIDs.begin(), report.mismatchedIDs.end(), id),
                      report.mismatchedIDs.end());
        EXPECT_EQ(report.keptInPlace, row.keptInPlace);
        EXPECT_TRUE(coordinator->learnedMinSizes().empty());
    }
}

}  // namespace
}  // namespace tilvar::scenario
