// Arrangements with windows that cannot take every size: a window at its
// minimum or within a size step of its slot did not refuse anything, cycling
// keeps to the layouts that give every window a usable size, and undo puts
// back every window it recorded.

#include <gtest/gtest.h>

#include <algorithm>

#include "arrange_core/arrange_vocabulary.h"
#include "arrange_scenario.h"

namespace tilvar::scenario {
namespace {

using SizesWindowsTake = ArrangeScenario;

// A terminal: outer base 10x36, 6x13 cells.
const SizeSteps kTerminal{{10, 36}, {6, 13}, {2, 24}, 0, 0};

// Window 2 is wider than the whole display can give it in columns.
std::vector<SimulatedWindow> withAWideWindow() {
    std::vector<SimulatedWindow> windows = threeWindows();
    windows[1].minSize = Size{1900, 0};
    return windows;
}

// Windows 1 and 3 each need more than half the display: both minimums are
// learned in one arrangement, and together they cannot fit.
std::vector<SimulatedWindow> withSeveralMinimums() {
    std::vector<SimulatedWindow> windows = threeWindows();
    windows[0].minSize = Size{1000, 0};
    windows[2].minSize = Size{1000, 0};
    return windows;
}

// An arrangement that leaves a window at the closest frame it can take, done
// again after a pause (the remembered layout, the same plan): nothing is
// asked of that window, so only the others decide whether it was refused.
TEST_F(SizesWindowsTake, ArrangingAgainIsNoRefusalOfWindowsAtTheirClosestFrame) {
    struct Row {
        const char* name;
        std::vector<SimulatedWindow> world;
        LayoutID layout;
        bool othersRefuse;  // every window frozen, one moved away meanwhile
        const char* outcome;
    } rows[] = {
        {"a remembered infeasible layout", withAWideWindow(), LayoutID::columns, false, "arranged"},
        {"a learned minimum raised by several windows", withSeveralMinimums(), LayoutID::columns,
         false, "arranged"},
        {"a learned minimum, with a window the manager then keeps", withAWideWindow(),
         LayoutID::columns, true, "notMoved"},
        {"several minimums, with a window the manager then keeps", withSeveralMinimums(),
         LayoutID::columns, true, "notMoved"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setWorld(row.world);
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
        const Report first = arranged(Action::layout(row.layout));
        EXPECT_FALSE(first.keptInPlace);
        EXPECT_FALSE(coordinator->learnedMinSizes().empty());
        const Frames settled = frames();

        if (row.othersRefuse) {
            for (const SimulatedWindow& w : system->windows())
                win(w.id).frozen = true;
            win(3).frame = {10, 10, 500, 400};
        }
        later(5);
        const Outcome again = perform(Action::arrange());
        EXPECT_EQ(outcomeName(again), row.outcome);
        const auto* done = std::get_if<Arranged>(&again);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->report.layout, row.layout) << "the remembered layout";
        if (!row.othersRefuse) {
            EXPECT_EQ(frames(), settled);
            EXPECT_EQ(done->report.mismatchedIDs, first.mismatchedIDs)
                << "the windows that did not fit are still counted";
        }
    }
}

// After an arrangement in which a window did not fit, a quick repeat goes on
// to the next layout, every time.
TEST_F(SizesWindowsTake, AQuickRepeatAfterAMisfitCycles) {
    setWorld(withAWideWindow());
    const Report first = arranged();
    EXPECT_EQ(first.layout, LayoutID::masterStack);
    EXPECT_FALSE(first.mismatchedIDs.empty());
    std::vector<LayoutID> seen{first.layout};
    for (int press = 0; press < 3; ++press) {
        later(1);
        const Outcome outcome = perform(Action::arrange());
        EXPECT_EQ(outcomeName(outcome), "arranged") << "press " << press + 2;
        const auto* done = std::get_if<Arranged>(&outcome);
        ASSERT_NE(done, nullptr);
        seen.push_back(done->report.layout);
    }
    EXPECT_EQ(seen, (std::vector<LayoutID>{LayoutID::masterStack, LayoutID::columns, LayoutID::rows,
                                           LayoutID::masterStack}));
}

// Reports the sizes of every window it lists a little off: its base by a few
// points (a frame measured differently), or its steps altogether.
class MisreportedSteps : public SimulatedWindowSystem {
  public:
    std::map<WindowID, SizeSteps> reported;

    WindowSnapshot snapshot(const DisplaySnapshot& display,
                            std::optional<WindowID> focusedID) override {
        WindowSnapshot s = SimulatedWindowSystem::snapshot(display, focusedID);
        for (WindowInfo& w : s.windows)
            if (const auto found = reported.find(w.id); found != reported.end())
                w.sizeSteps = found->second;
        return s;
    }
};

TEST_F(SizesWindowsTake, AReadBackWithinOneStepIsTheSizeTheWindowCanTake) {
    struct Row {
        const char* name;
        SizeSteps reported;
        SizeSteps real;
        bool fits;
    } rows[] = {
        // Planned 625x1055, taken 622x1050.
        {"base off by a few points", SizeSteps{{13, 41}, {6, 13}, {2, 24}, 0, 0}, kTerminal, true},
        {"exact steps", kTerminal, kTerminal, true},
        // Planned 628 wide, taken 610: 18 short, more than the step it told.
        {"a step larger than told", kTerminal, SizeSteps{{10, 36}, {20, 13}, {2, 24}, 0, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto misreporting = std::make_shared<MisreportedSteps>();
        system = misreporting;
        std::vector<SimulatedWindow> world = threeWindows();
        world[1].sizeSteps = row.real;
        setWorld(world);
        misreporting->reported[2] = row.reported;
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());

        const Report report = arranged(Action::layout(LayoutID::columns));
        EXPECT_EQ(report.mismatchedIDs.empty(), row.fits);
        EXPECT_TRUE(coordinator->learnedMinSizes().empty()) << "a short window teaches nothing";
        EXPECT_EQ(system->applyRequests().size(), 1u);

        later(5);
        const Outcome again = perform(Action::arrange());
        // Sent to a frame it cannot take and left there, it refused in
        // tilvar's eyes; within its step it took what it could.
        EXPECT_EQ(outcomeName(again), row.fits ? "arranged" : "notMoved");
    }
}

// A window that comes back larger than its target by less than a step
// (a manager rounding to the nearest step) teaches no minimum.
TEST_F(SizesWindowsTake, ATerminalRoundedUpWithinAStepTeachesNoMinimum) {
    auto misreporting = std::make_shared<MisreportedSteps>();
    system = misreporting;
    std::vector<SimulatedWindow> world = threeWindows();
    world[1].minSize = Size{632, 0};  // the manager gives it 3 more than planned
    setWorld(world);
    misreporting->reported[2] = kTerminal;
    coordinator = std::make_unique<ArrangeCoordinator>(
        system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
    const Report report = arranged(Action::layout(LayoutID::columns));
    EXPECT_TRUE(report.mismatchedIDs.empty());
    EXPECT_TRUE(coordinator->learnedMinSizes().empty());
}

std::vector<SimulatedWindow> windowsOn(const std::string& display, int count) {
    std::vector<SimulatedWindow> windows;
    for (int i = 1; i <= count; ++i) {
        SimulatedWindow w = window(static_cast<WindowID>(i), {20.0 * i, 15.0 * i, 400, 300});
        w.display = display;
        windows.push_back(w);
    }
    return windows;
}

// Cycling, stepping and remembered layouts keep to the layouts that give
// every window at least 160x100, as long as there is one.
TEST_F(SizesWindowsTake, CyclingSkipsLayoutsThatWouldCrushAWindow) {
    struct Row {
        const char* name;
        Rect display;
        int windows;
        std::vector<LayoutID> cycle;  // the automatic choice, then each quick repeat
    } rows[] = {
        // Master + Stack's stack would be 91 high.
        {"nine windows on a laptop", {0, 0, 1280, 800}, 9, {LayoutID::grid, LayoutID::grid}},
        {"nine windows on 1920x1080",
         {0, 0, 1920, 1080},
         9,
         {LayoutID::grid, LayoutID::masterStack, LayoutID::grid}},
        // Four columns would be 140 wide.
        {"four windows on 600x500",
         {0, 0, 600, 500},
         4,
         {LayoutID::grid, LayoutID::masterStack, LayoutID::grid}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setWorld(windowsOn("D1", row.windows), {SimulatedDisplay{"D1", "Main", row.display}});
        coordinator = std::make_unique<ArrangeCoordinator>(
            system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
        later(10);
        std::vector<LayoutID> cycle;
        for (std::size_t press = 0; press < row.cycle.size(); ++press) {
            const Report report = arranged();
            cycle.push_back(report.layout);
            EXPECT_TRUE(report.tooSmall.empty());
            for (const SimulatedWindow& w : system->windows())
                EXPECT_TRUE(w.frame.w >= 160 && w.frame.h >= 100) << w.frame.description();
            later(1);
        }
        EXPECT_EQ(cycle, row.cycle);

        // Stepping both ways from the remembered layout (the last one of the
        // cycle), and a remembered layout that would crush.
        later(5);
        EXPECT_EQ(arranged(Action::nextLayout()).layout, row.cycle[1]);
        later(5);
        EXPECT_EQ(arranged(Action::previousLayout()).layout, row.cycle[0]);
        later(5);
        const std::string key = "D1#" + std::to_string(row.windows);
        coordinator->setPreferredLayouts({{key, LayoutID::columns}});
        EXPECT_EQ(arranged().layout, row.cycle[0]) << "columns would crush: ignored";
        EXPECT_EQ(remembered(key), LayoutID::columns) << "but kept";
    }
}

// When every layout would crush a window, that window stays where it was,
// whole, and the report names it; a quick repeat still continues.
TEST_F(SizesWindowsTake, AWindowNoLayoutHasRoomForStaysAndIsNamed) {
    std::vector<SimulatedWindow> world = windowsOn("D1", 2);
    world[0].minSize = Size{1850, 0};
    world[0].reportsMinSize = true;
    world[1].appName = "XTerm";
    setWorld(world, {SimulatedDisplay{"D1", "Strip", {0, 0, 1920, 220}}});
    const Rect before = win(2).frame;
    const Report report = arranged();
    EXPECT_EQ(report.tooSmall, (std::map<WindowID, std::string>{{2, "XTerm"}}));
    EXPECT_EQ(report.windowCount, 1);
    EXPECT_EQ(win(2).frame, before);
    EXPECT_EQ(system->applyRequests().back().count(2), 0u);

    later(1);
    const Report repeat = arranged();
    EXPECT_NE(repeat.layout, report.layout) << "the same windows: the series goes on";
}

// Undo puts back every window the series moved, also one that has left the
// arrangement since (too small to arrange now, or on another display).
TEST_F(SizesWindowsTake, UndoRestoresWindowsNoLongerArranged) {
    setWorld(threeWindows(),
             {mainDisplay(), SimulatedDisplay{"D2", "Side", {1920, 0, 1280, 1024}}});
    const Frames original = frames();
    arranged(Action::layout(LayoutID::columns));
    win(3).display = "D2";
    later(1);
    arranged();  // another window set: a series of its own
    EXPECT_EQ(undo(), UndoResult(Restored{2}));
    EXPECT_EQ(undo(), UndoResult(Restored{3}));
    EXPECT_EQ(system->applyRequests().back().count(3), 1u);
    EXPECT_EQ(frames(), original);
}

}  // namespace
}  // namespace tilvar::scenario
