// The simulated window system behaves like the real one where the
// coordinator can tell.

#include <gtest/gtest.h>

#include "arrange_scenario.h"

namespace tilvar::scenario {
namespace {

// Each row starts the window at 50,60 640x480 and aims it at 10,20 300x200. With a 400x100 minimum
// the width is clamped to 400, while the height of 200 already satisfies 100 and stays. A
// fixed-size window takes the target's origin but keeps its own size.
TEST(SimulatedWindowSystem, WindowsLandAsApplicationsWould) {
    const Rect target{10, 20, 300, 200};
    struct Row {
        const char* name;
        std::optional<Size> minSize;
        bool isResizable;
        bool frozen;
        Rect landed;
    } rows[] = {
        {"takes the target", {}, true, false, target},
        {"stops at its true minimum", Size{400, 100}, true, false, {10, 20, 400, 200}},
        {"fixed size only moves", {}, false, false, {10, 20, 640, 480}},
        {"frozen stays", {}, true, true, {50, 60, 640, 480}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedWindow w = window(1, {50, 60, 640, 480});
        w.minSize = row.minSize;
        w.isResizable = row.isResizable;
        w.frozen = row.frozen;
        EXPECT_EQ(landedFrame(w, target), row.landed);
    }
}

// Windows are listed in the order given, front first, and window 4 is left out because it is on
// D2.
TEST(SimulatedWindowSystem, SnapshotListsTheDisplaysWindowsFrontToBack) {
    SimulatedWindow hidden = window(2, {0, 0, 100, 100});
    hidden.minSize = Size{50, 50};
    SimulatedWindow told = window(3, {0, 0, 100, 100});
    told.minSize = Size{60, 70};
    told.reportsMinSize = true;
    told.bundleID.reset();
    SimulatedWindow elsewhere = window(4, {0, 0, 100, 100});
    elsewhere.display = "D2";
    SimulatedWindowSystem system({mainDisplay(), {"D2", "Side", {1920, 0, 800, 600}}},
                                 {told, hidden, elsewhere});

    ASSERT_EQ(system.targetDisplay(), (DisplaySnapshot{"D1", "Main", {0, 0, 1920, 1080}}));
    const WindowSnapshot snapshot = system.snapshot(*system.targetDisplay(), WindowID{2});
    ASSERT_EQ(snapshot.windows.size(), 2u);
    // Window 3 reports its minimum, so the snapshot carries it. Window 2 has a minimum but does
    // not report it, so the snapshot shows nullopt and the coordinator has to learn it.
    EXPECT_EQ(snapshot.windows[0], (WindowInfo{3, {0, 0, 100, 100}, Size{60, 70}, true, false}));
    // The last field is true only for window 2, the id passed to snapshot.
    EXPECT_EQ(snapshot.windows[1], (WindowInfo{2, {0, 0, 100, 100}, std::nullopt, true, true}));
    EXPECT_EQ(snapshot.bundleIDs.count(3), 0u);
    EXPECT_EQ(snapshot.appNames.at(3), "App 3");

    // A display the system does not know gives an empty snapshot rather than an error.
    const WindowSnapshot unknown =
        system.snapshot(DisplaySnapshot{"D7", "Old", {0, 0, 10, 10}}, std::nullopt);
    EXPECT_TRUE(unknown.windows.empty() && unknown.appNames.empty());
}

TEST(SimulatedWindowSystem, WindowsThatCannotBeMovedReadBackAbsent) {
    SimulatedWindow gone = window(2, {0, 0, 100, 100});
    gone.gone = true;
    SimulatedWindowSystem system({mainDisplay()}, {window(1, {0, 0, 100, 100}), gone});
    std::optional<FrameReadBack> readBack;
    // Window 99 does not exist and gone window 2 cannot be moved; both read back without a frame.
    system.apply({{1, {5, 5, 50, 50}}, {2, {5, 5, 50, 50}}, {99, {5, 5, 50, 50}}},
                 [&](FrameReadBack r) { readBack = std::move(r); });
    ASSERT_TRUE(readBack);
    EXPECT_EQ(*readBack,
              (FrameReadBack{{1, Rect{5, 5, 50, 50}}, {2, std::nullopt}, {99, std::nullopt}}));
    // The gone window keeps its old frame.
    EXPECT_EQ(system.window(2)->frame, (Rect{0, 0, 100, 100}));
}

TEST(SimulatedWindowSystem, HeldApplyMovesOnRelease) {
    SimulatedWindowSystem system({mainDisplay()}, {window(1, {0, 0, 100, 100})});
    // The hold delays the apply: the callback does not run and the window does not move until
    // release.
    system.holdNextApply();
    bool done = false;
    system.apply({{1, {5, 5, 50, 50}}}, [&](FrameReadBack) { done = true; });
    EXPECT_FALSE(done);
    EXPECT_EQ(system.window(1)->frame, (Rect{0, 0, 100, 100}));
    EXPECT_TRUE(system.releaseHeldApply());
    EXPECT_TRUE(done);
    EXPECT_EQ(system.window(1)->frame, (Rect{5, 5, 50, 50}));
    // Releasing with nothing held returns false.
    EXPECT_FALSE(system.releaseHeldApply());

    done = false;
    system.apply({{1, {0, 0, 10, 10}}}, [&](FrameReadBack) { done = true; });
    EXPECT_TRUE(done) << "a hold covers one apply only";
}

}  // namespace
}  // namespace tilvar::scenario
