/*
 * Builds a test fixture that connects an ArrangeCoordinator to a shared SimulatedWindowSystem and
 * a ManualClock, so time moves only when a test calls later. The coordinator's perform and undo
 * report through callbacks; the helpers here turn those into plain return values. If a callback
 * did not run before the call returned, the helper records a failure and returns Busy. The default
 * world is one 1920x1080 display "D1" holding three overlapping windows, and tests replace it
 * through setWorld. PrintTo overloads let gtest print outcome alternatives, layouts and rects as
 * readable text.
 */
#pragma once

// A coordinator over a simulated window system with a manual clock, and
// short helpers to run commands against it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/manual_clock.h"
#include "arrange_core/simulated_window_system.h"

namespace tilvar {

// Arranged prints only the number of mismatched IDs and not the IDs themselves, so a failure
// message shows the counts alone.
inline void PrintTo(const ArrangeCoordinator::Arranged& a, std::ostream* os) {
    *os << "arranged(" << rawValue(a.report.layout) << ", windows " << a.report.windowCount
        << ", unplaced " << a.report.unplacedCount << ", mismatched "
        << a.report.mismatchedIDs.size() << ", feasible " << a.report.isFeasible << ")";
}
inline void PrintTo(const ArrangeCoordinator::NothingToArrange& n, std::ostream* os) {
    *os << "nothingToArrange(" << n.displayName << ")";
}
inline void PrintTo(const ArrangeCoordinator::NoDisplay&, std::ostream* os) {
    *os << "noDisplay";
}
inline void PrintTo(const ArrangeCoordinator::Busy&, std::ostream* os) {
    *os << "busy";
}
inline void PrintTo(const ArrangeCoordinator::Restored& r, std::ostream* os) {
    *os << "restored(" << r.count << ")";
}
inline void PrintTo(const ArrangeCoordinator::NothingToUndo&, std::ostream* os) {
    *os << "nothingToUndo";
}
inline void PrintTo(LayoutID id, std::ostream* os) {
    *os << rawValue(id);
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace scenario {

using Action = ArrangeCoordinator::Action;
using Outcome = ArrangeCoordinator::Outcome;
using Report = ArrangeCoordinator::Report;
using UndoResult = ArrangeCoordinator::UndoResult;
using Frames = std::map<WindowID, Rect>;
using Arranged = ArrangeCoordinator::Arranged;
using NothingToArrange = ArrangeCoordinator::NothingToArrange;
using NoDisplay = ArrangeCoordinator::NoDisplay;
using Busy = ArrangeCoordinator::Busy;
using Restored = ArrangeCoordinator::Restored;
using NothingToUndo = ArrangeCoordinator::NothingToUndo;

inline SimulatedDisplay mainDisplay() {
    return {"D1", "Main", {0, 0, 1920, 1080}};
}

// Every window is placed on "D1", and its app name, bundle ID and title are built from its ID; for
// example, ID 2 gets the app name "App 2".
inline SimulatedWindow window(WindowID id, Rect frame) {
    SimulatedWindow w;
    w.id = id;
    w.display = "D1";
    w.frame = frame;
    w.appName = "App " + std::to_string(id);
    w.bundleID = "org.example.app" + std::to_string(id);
    w.title = "Window " + std::to_string(id);
    return w;
}

// Three overlapping windows far from any layout's slots.
inline std::vector<SimulatedWindow> threeWindows() {
    return {window(1, {100, 100, 800, 600}), window(2, {300, 200, 700, 500}),
            window(3, {600, 300, 900, 700})};
}

class ArrangeScenario : public ::testing::Test {
  protected:
    // The constructor installs the default world; a test that needs another one calls setWorld
    // again, which also replaces the displays.
    ArrangeScenario() { setWorld(threeWindows()); }

    void setWorld(std::vector<SimulatedWindow> windows,
                  std::vector<SimulatedDisplay> displays = {mainDisplay()}) {
        system->setWorld(std::move(displays), std::move(windows));
    }

    // The reference points into the system, so changes such as frozen, gone or display take effect
    // on the next command.
    SimulatedWindow& win(WindowID id) {
        SimulatedWindow* w = system->window(id);
        EXPECT_NE(w, nullptr) << "no window " << id;
        return *w;
    }

    void later(double seconds) { clock.advance(durationFromSeconds(seconds)); }

    // Runs a command whose apply completes at once.
    Outcome perform(Action action, std::optional<WindowID> focused = std::nullopt,
                    std::optional<WindowID> primary = std::nullopt,
                    std::optional<DisplaySnapshot> display = std::nullopt) {
        // The callback captures outcome by reference, so it is only valid if the coordinator calls
        // it before perform returns. When the apply is held, this helper records a failure and
        // returns Busy.
        std::optional<Outcome> outcome;
        coordinator->perform(action, focused, primary, display,
                             [&](Outcome o) { outcome = std::move(o); });
        EXPECT_TRUE(outcome.has_value()) << "perform did not complete";
        return outcome.value_or(ArrangeCoordinator::Busy{});
    }

    // Returns an empty Report after recording a failure when the outcome is not Arranged, so the
    // field checks that follow still run.
    Report arranged(Action action = Action::arrange(),
                    std::optional<WindowID> focused = std::nullopt,
                    std::optional<WindowID> primary = std::nullopt) {
        const Outcome outcome = perform(action, focused, primary);
        const auto* a = std::get_if<ArrangeCoordinator::Arranged>(&outcome);
        EXPECT_NE(a, nullptr) << ::testing::PrintToString(outcome);
        return a ? a->report : Report{};
    }

    UndoResult undo() {
        std::optional<UndoResult> result;
        coordinator->undo([&](UndoResult r) { result = r; });
        EXPECT_TRUE(result.has_value()) << "undo did not complete";
        return result.value_or(ArrangeCoordinator::Busy{});
    }

    // A std::map, so the snapshot is ordered by window ID; two snapshots compare equal only when
    // every window's frame matches.
    Frames frames() const {
        Frames all;
        for (const SimulatedWindow& w : system->windows())
            all[w.id] = w.frame;
        return all;
    }

    // Returns nullopt when nothing is stored under the key.
    std::optional<LayoutID> remembered(const std::string& key) const {
        const auto& stored = coordinator->preferredLayouts();
        const auto found = stored.find(key);
        return found == stored.end() ? std::nullopt : std::optional<LayoutID>(found->second);
    }

    // How many separate undo steps there are, found by undoing all of them.
    int undoDepth() {
        // Stops at the first result that is not Restored, such as NothingToUndo or Busy, and
        // leaves the history empty.
        int depth = 0;
        while (std::holds_alternative<ArrangeCoordinator::Restored>(undo()))
            ++depth;
        return depth;
    }

    // Members are built in declaration order, so the clock and the system exist before the
    // coordinator is made from them. clock.function() is how the coordinator reads the manual
    // time, and tests that replace the coordinator reuse the same system and clock.
    ManualClock clock;
    std::shared_ptr<SimulatedWindowSystem> system = std::make_shared<SimulatedWindowSystem>();
    std::unique_ptr<ArrangeCoordinator> coordinator = std::make_unique<ArrangeCoordinator>(
        system, LayoutPreferences{}, ArrangeCoordinator::PreferredLayouts{}, clock.function());
};

}  // namespace scenario
}  // namespace tilvar
