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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(keptEveryWindowInPlace(row.targets, row.readBack, {{1, old}, {2, old}}),
                  row.kept);
    }
    // A window that was not known before says nothing either.
    EXPECT_FALSE(keptEveryWindowInPlace({{3, target}}, {{3, old}}, {{1, old}}));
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
