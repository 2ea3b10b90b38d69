/*
 * Tests WindowActionController against ScriptedWindowActionSystem, a fake desktop that applies
 * each requested frame at once. A window's minimum size, fixed size, ignored flag or
 * kept-maximized flag changes where it lands, and the fake can hold completions back until
 * release(). Scene bundles the fake, a ManualClock and the controller, which reads settings
 * through a lambda so tests can edit them between presses. perform() runs one action and returns
 * its Outcome, relying on synchronous completion. expected() asks WindowActionEngine::standard for
 * the frame at a given repeat count on the first display, so tests compare against the engine
 * rather than hand-written numbers.
 */
#include "app/window_actions/window_action_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "arrange_core/manual_clock.h"

namespace tilvar {
namespace {

using namespace std::chrono_literals;
using Kind = WindowActionController::Outcome::Kind;

// The same rect fills both frame fields, and expected() reads visibleFrame, so these displays
// reserve no area.
DisplayInfo display(std::uint32_t id, const std::string& name, Rect frame) {
    return DisplayInfo{id, name, name, frame, frame};
}

// A scripted desktop. Windows land where they are sent, except that a window
// with a minimum size grows from the target's top-left corner (as X window
// managers do) and a fixed-size window only moves.
class ScriptedWindowActionSystem final : public WindowActionSystem {
  public:
    // One 1440x900 display by default; tests append to this list or replace it.
    std::vector<DisplayInfo> displayList{display(1, "Main", {0, 0, 1440, 900})};
    std::map<WindowID, DiscoveredWindow> windows;
    std::optional<WindowID> focused;
    std::map<WindowID, Size> minSizes;
    std::set<WindowID> fixedSize;
    std::set<WindowID> ignored;    // the window manager leaves these where they are
    std::set<WindowID> maximized;  // the window manager keeps these maximized
    std::vector<Rect> moves;       // every requested frame, in order
    // Holds completions back until release() when true.
    bool deferred = false;

    WindowID add(WindowID id, Rect frame, std::string appID = "XTerm") {
        // The window is named appID + " app", which is why outcomes carry "XTerm app". Adding a
        // window also focuses it. Tests later edit isResizable, minSize and sizeSteps on this
        // stored copy.
        windows[id] = DiscoveredWindow{id,   frame,          std::nullopt, true,    true,
                                       1000, appID + " app", appID,        "title", 0};
        focused = id;
        return id;
    }
    Rect frame(WindowID id) { return windows.at(id).frame; }
    // Only x changes, as in a user drag, and move() is bypassed, so nothing is added to moves.
    void drag(WindowID id, double dx) { windows.at(id).frame.x += dx; }
    void release() {
        // The queue is moved out first, so a completion that triggers another deferred move queues
        // into a fresh pending_ instead of the vector being iterated.
        auto pending = std::move(pending_);
        for (auto& completion : pending)
            completion();
    }

    std::optional<DiscoveredWindow> focusedWindow() override {
        // A focused id with no window, such as 7 in NoFocusedWindowMovesNothing, yields no window.
        if (!focused || windows.count(*focused) == 0) return std::nullopt;
        return windows.at(*focused);
    }
    std::vector<DisplayInfo> displays() override { return displayList; }
    void move(const DiscoveredWindow& window, const Rect& target,
              MoveCompletion completion) override {
        // Each request is logged before any rule alters it, so moves holds the targets, not the
        // landed frames.
        moves.push_back(target);
        Rect& frame = windows.at(window.id).frame;
        Rect landed = target;
        // The order of the rules matters. A fixed-size window keeps its old width and height at
        // the target origin. A kept-maximized or ignored window keeps its whole old frame. The
        // minimum size then grows whatever was chosen from its top-left. For example, the
        // rightHalf target (724, 8, 708, 884) with a 748x100 minimum lands at (724, 8, 748, 884).
        if (fixedSize.count(window.id) != 0) landed = {target.x, target.y, frame.w, frame.h};
        // Every move overwrites kept_, so keptMaximized() answers only for the latest move.
        kept_ = maximized.count(window.id) != 0;
        if (kept_ || ignored.count(window.id) != 0) landed = frame;
        if (auto min = minSizes.find(window.id); min != minSizes.end()) {
            landed.w = std::max(landed.w, min->second.w);
            landed.h = std::max(landed.h, min->second.h);
        }
        frame = landed;
        // The landed frame is captured by value, so later moves do not change what a held
        // completion reports.
        if (deferred) {
            pending_.push_back([completion, landed] { completion(landed); });
        } else {
            completion(landed);
        }
    }

    bool keptMaximized() const override { return kept_; }

  private:
    std::vector<std::function<void()>> pending_;
    bool kept_ = false;
};

// One desktop, clock and controller.
struct Scene {
    // Gap and outer margin of 8 each, plus one ignored app id, "Ignored". These values give
    // leftHalf (8, 8, 708, 884) on 1440x900.
    WindowActionSettings settings{8, 8, {"Ignored"}};
    ScriptedWindowActionSystem desktop;
    ManualClock clock;
    // Declared last because members initialize in order and the controller refers to desktop,
    // settings and clock. The lambda returns settings at each call, so an edit such as clearing
    // ignoredApps applies to the next perform.
    WindowActionController controller{desktop, [this] { return settings; }, clock.function()};

    WindowActionController::Outcome perform(WindowAction action) {
        std::optional<WindowActionController::Outcome> outcome;
        // outcome is filled before controller.perform returns because the fake completes
        // synchronously. A default Outcome is returned when nothing arrived.
        controller.perform(action, [&](WindowActionController::Outcome o) { outcome = o; });
        EXPECT_TRUE(outcome.has_value()) << "the fake completes at once";
        return outcome.value_or(WindowActionController::Outcome{});
    }
    // The frame the engine gives for `action` at repeat `count` on the first display.
    Rect expected(WindowAction action, int count, Rect window = {}) const {
        // The engine is built from the same gap and margin the controller reads. It computes the
        // frame on the first display's visibleFrame for the given repeat count.
        return *WindowActionEngine::standard(settings.gap, settings.outerMargin)
                    .frame(action, window, desktop.displayList[0].visibleFrame, count);
    }
};

class WindowActions : public ::testing::Test, public Scene {};

TEST_F(WindowActions, QuickRepeatsOfAHalfCycleItsSizes) {
    WindowID id = desktop.add(1, {300, 200, 640, 400});
    perform(WindowAction::leftHalf);
    EXPECT_EQ(desktop.frame(id), expected(WindowAction::leftHalf, 0));
    // A press exactly 1500 ms after the last one is still a repeat, giving count 1. The later
    // advance of 1500 ms plus 1 ns starts over at count 0.
    clock.advance(1500ms);  // the interval is inclusive
    perform(WindowAction::leftHalf);
    EXPECT_EQ(desktop.frame(id), expected(WindowAction::leftHalf, 1));
    // The interval is measured from the previous press, not the first, so 1 s later gives repeat
    // 2.
    clock.advance(1s);
    perform(WindowAction::leftHalf);
    EXPECT_EQ(desktop.frame(id), expected(WindowAction::leftHalf, 2));
    clock.advance(1500ms + 1ns);
    perform(WindowAction::leftHalf);
    EXPECT_EQ(desktop.frame(id), expected(WindowAction::leftHalf, 0));
}

TEST(WindowActionRepeats, NeedTheSameWindowActionAndPlace) {
    struct Row {
        const char* name;
        std::function<void(Scene&)> between;  // window 1 has just been sent left
        int expectedCount;
    };
    // Each case sends window 1 left, waits 100 ms, runs between, refocuses window 1 and sends it
    // left again. A 2-point drag still counts as the same place, but a 3-point drag does not.
    // Another window's press or another action in between breaks the chain.
    const Row rows[] = {
        {"untouched", [](Scene&) {}, 1},
        {"dragged 2 points", [](Scene& s) { s.desktop.drag(1, 2); }, 1},
        {"dragged 3 points", [](Scene& s) { s.desktop.drag(1, 3); }, 0},
        {"another window's press",
         [](Scene& s) {
             s.desktop.add(2, {50, 50, 500, 400});
             s.perform(WindowAction::leftHalf);
         },
         0},
        {"another action", [](Scene& s) { s.perform(WindowAction::rightHalf); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.desktop.add(1, {300, 200, 640, 400});
        scene.perform(WindowAction::leftHalf);
        scene.clock.advance(100ms);
        row.between(scene);
        // Refocusing is needed because the other-window case added window 2 and focused it.
        scene.desktop.focused = 1;
        scene.perform(WindowAction::leftHalf);
        // Only the width is compared, against the engine's frame for the expected count.
        EXPECT_EQ(scene.desktop.frame(1).w,
                  scene.expected(WindowAction::leftHalf, row.expectedCount).w);
    }
}

TEST_F(WindowActions, RestoreEndsTheChainWhereItBegan) {
    // A second display to the right, starting at x 1440, gives nextDisplay somewhere to go.
    desktop.displayList.push_back(display(2, "Side", {1440, 0, 1280, 1024}));
    const Rect original{300, 200, 640, 400};
    WindowID id = desktop.add(1, original);
    perform(WindowAction::leftHalf);
    perform(WindowAction::maximize);
    EXPECT_EQ(perform(WindowAction::nextDisplay).kind, Kind::moved);
    EXPECT_GE(desktop.frame(id).x, 1440);
    // Restore returns to the frame from before the chain's first action, across leftHalf, maximize
    // and the display change. A second restore then finds nothing to restore.
    EXPECT_EQ(perform(WindowAction::restore),
              WindowActionController::Outcome::moved(WindowAction::restore, "XTerm app"));
    EXPECT_EQ(desktop.frame(id), original);
    EXPECT_EQ(perform(WindowAction::restore).kind, Kind::nothingToRestore);
}

TEST_F(WindowActions, AWindowMovedByOthersStartsANewChain) {
    WindowID id = desktop.add(1, {300, 200, 640, 400});
    perform(WindowAction::leftHalf);
    // A 3-point drag no longer counts as the same place, so maximize starts a new chain whose
    // starting frame is the dragged one.
    desktop.drag(id, 3);
    const Rect dragged = desktop.frame(id);
    perform(WindowAction::maximize);
    perform(WindowAction::restore);
    EXPECT_EQ(desktop.frame(id), dragged);
}

TEST_F(WindowActions, AResizeThatChangesNothingIsPutBack) {
    const Rect original{300, 200, 640, 400};
    WindowID id = desktop.add(1, original);
    desktop.fixedSize.insert(id);
    // The fixed-size fake only moves, so larger changes nothing. The controller reports
    // notResizable and sends a second move back to the original, which makes two logged moves.
    EXPECT_EQ(perform(WindowAction::larger),
              WindowActionController::Outcome::notResizable("XTerm app"));
    ASSERT_EQ(desktop.moves.size(), 2u);
    // The first logged move is larger's target, not the original frame.
    EXPECT_NE(desktop.moves[0], original);
    EXPECT_EQ(desktop.frame(id), original);
}

TEST(WindowActionRefusals, AreNoSuccess) {
    using Outcome = WindowActionController::Outcome;
    // x 8, width (1440 - 8 - 8 - 8) / 2 = 708, height 900 - 16 = 884.
    const Rect leftHalf{8, 8, 708, 884};  // on 1440x900
    struct Row {
        const char* name;
        Rect frame;
        std::function<void(ScriptedWindowActionSystem&)> setUp;
        WindowAction action;
        Outcome expected;
    };
    // An ignored window stays put, which counts as moved when it is already at the target or
    // within 2 points of it; 2.5 points off is refused. A non-resizable window whose position
    // already fits counts as moved for maximize. A kept-maximized window is always refused as
    // stayedMaximized.
    const Row rows[] = {
        {"ignored",
         {300, 200, 640, 400},
         [](auto& d) { d.ignored.insert(1); },
         WindowAction::leftHalf,
         Outcome::refused(Kind::notMoved, "XTerm app")},
        {"ignored, already there", leftHalf, [](auto& d) { d.ignored.insert(1); },
         WindowAction::leftHalf, Outcome::moved(WindowAction::leftHalf, "XTerm app")},
        {"ignored, asked to move 2 points",
         {10, 6, 710, 886},
         [](auto& d) { d.ignored.insert(1); },
         WindowAction::leftHalf,
         Outcome::moved(WindowAction::leftHalf, "XTerm app")},
        {"ignored, asked to move 2.5 points",
         {10.5, 8, 708, 884},
         [](auto& d) { d.ignored.insert(1); },
         WindowAction::leftHalf,
         Outcome::refused(Kind::notMoved, "XTerm app")},
        {"fixed size where only its size would change",
         {8, 8, 300, 200},
         [](auto& d) {
             d.ignored.insert(1);
             d.windows.at(1).isResizable = false;
         },
         WindowAction::maximize,
         Outcome::moved(WindowAction::maximize, "XTerm app")},
        {"kept maximized",
         {0, 0, 1440, 900},
         [](auto& d) { d.maximized.insert(1); },
         WindowAction::leftHalf,
         Outcome::refused(Kind::stayedMaximized, "XTerm app")},
        {"kept maximized, asked to maximize",
         {0, 0, 1440, 900},
         [](auto& d) { d.maximized.insert(1); },
         WindowAction::maximize,
         Outcome::refused(Kind::stayedMaximized, "XTerm app")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.desktop.add(1, row.frame);
        row.setUp(scene.desktop);
        EXPECT_EQ(scene.perform(row.action), row.expected);
        // A refusal is not followed by a corrective move, unlike the notResizable case, so exactly
        // one move is logged.
        EXPECT_EQ(scene.desktop.moves.size(), 1u) << "no correction follows a refusal";
        EXPECT_EQ(scene.desktop.frame(1), row.frame);
    }
}

TEST_F(WindowActions, AWindowWithoutResizingIsNotTouchedBySizeActions) {
    desktop.add(1, {300, 200, 640, 400});
    // Size actions check isResizable before moving, so nothing is logged; maximize still moves the
    // window.
    desktop.windows.at(1).isResizable = false;
    EXPECT_EQ(perform(WindowAction::smaller).kind, Kind::notResizable);
    EXPECT_TRUE(desktop.moves.empty());
    EXPECT_EQ(perform(WindowAction::maximize).kind, Kind::moved);
}

TEST_F(WindowActions, AResultStickingOutIsShiftedInside) {
    struct Row {
        const char* name;
        Size minSize;
        Rect expectedFrame;
    };
    // rightHalf targets (724, 8, 708, 884) on 1440x900.
    const Row rows[] = {
        {"40 points off the right edge", {748, 100}, {692, 8, 748, 884}},
        {"wider than the display", {1500, 100}, {0, 8, 1500, 884}},
        {"off the bottom too", {748, 920}, {692, 0, 748, 920}},
        {"overhanging by 1 point", {717, 100}, {724, 8, 717, 884}},
        {"overhanging by 2 points", {718, 100}, {722, 8, 718, 884}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.desktop.add(1, {300, 200, 640, 400});
        scene.desktop.minSizes[1] = row.minSize;
        EXPECT_EQ(scene.perform(WindowAction::rightHalf).kind, Kind::atMinimumSize)
            << "larger than the half: its minimum size is why";
        // The window lands wider than the half from its top-left, and the controller shifts it
        // inside. A width of 748 ends at x 1440 - 748 = 692. A width or height larger than the
        // display pins x or y to 0. An overhang of 1 point is left alone, but 2 points moves x to
        // 1440 - 718 = 722.
        EXPECT_EQ(scene.desktop.frame(1), row.expectedFrame);
    }
}

// A window whose minimum is larger than the action's frame says so, on the
// first press and on every repeat (when it is already as close as it can
// come); one the window manager left elsewhere was refused.
TEST(WindowActionMinimums, AreNamedAsTheReason) {
    using Outcome = WindowActionController::Outcome;
    // topLeft is 438 high. A minimum height of 543 exceeds it by 105, so both presses report
    // atMinimumSize whether or not the minimum is told. A height of 440 exceeds it by only 2,
    // which counts as arriving.
    const Outcome atMinimum = Outcome::atMinimumSize(WindowAction::topLeft, "XTerm app");
    struct Row {
        const char* name;
        Size minimum;  // the application's, always enforced
        bool told;     // whether its size hints tell the minimum
        std::vector<Outcome> presses;
    };
    // topLeft is (8, 8, 708, 438) on 1440x900.
    const Row rows[] = {
        {"105 taller than the corner, not told", {300, 543}, false, {atMinimum, atMinimum}},
        {"105 taller than the corner, told", {300, 543}, true, {atMinimum, atMinimum}},
        {"2 taller: fits",
         {300, 440},
         false,
         {Outcome::moved(WindowAction::topLeft, "XTerm app"),
          Outcome::moved(WindowAction::topLeft, "XTerm app")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.desktop.add(1, {300, 200, 640, 600});
        scene.desktop.minSizes[1] = row.minimum;
        // minSize on the window is what the controller can read beforehand; minSizes is what the
        // fake enforces regardless.
        if (row.told) scene.desktop.windows.at(1).minSize = row.minimum;
        for (const Outcome& expected : row.presses) {
            EXPECT_EQ(scene.perform(WindowAction::topLeft), expected);
            EXPECT_EQ(scene.desktop.frame(1).x, 8);
            EXPECT_EQ(scene.desktop.frame(1).y, 8);
            // 100 ms keeps the next press a repeat of this one.
            scene.clock.advance(100ms);
        }
    }

    // The other side: at its minimum size, but the manager keeps it
    // elsewhere than the corner.
    Scene scene;
    scene.desktop.add(1, {300, 200, 640, 600});
    scene.desktop.minSizes[1] = {300, 543};
    scene.perform(WindowAction::topLeft);
    // The window sits at x 40 instead of the corner and is ignored, so the minimum no longer
    // explains the frame and the outcome is notMoved.
    scene.desktop.windows.at(1).frame = {40, 8, 708, 543};
    scene.desktop.ignored.insert(1);
    EXPECT_EQ(scene.perform(WindowAction::topLeft), Outcome::refused(Kind::notMoved, "XTerm app"));
}

// A terminal takes the largest size its steps allow in the region, the
// sliver facing inwards, and that counts as done.
TEST_F(WindowActions, TerminalsGetTheSizesTheyCanTake) {
    WindowID id = desktop.add(1, {300, 200, 640, 400});
    desktop.windows.at(id).sizeSteps = SizeSteps{{10, 36}, {6, 13}, {2, 24}, 0, 0};
    // The right half is (724, 8, 708, 884): 116 cells (706) by 65 rows (881).
    EXPECT_EQ(perform(WindowAction::rightHalf),
              WindowActionController::Outcome::moved(WindowAction::rightHalf, "XTerm app"));
    // x 726 = 724 + 708 - 706, so the window is aligned to the half's right edge and the unused
    // sliver faces inwards.
    EXPECT_EQ(desktop.frame(id), (Rect{726, 8, 706, 881}));
    // Sent there again by a manager that keeps it a step short, it is done.
    desktop.windows.at(id).frame = {726, 8, 703, 881};
    desktop.ignored.insert(id);
    // Two seconds exceed the repeat interval, so this press is a fresh rightHalf, not a repeat.
    clock.advance(2s);
    EXPECT_EQ(perform(WindowAction::rightHalf).kind, Kind::moved);
}

TEST_F(WindowActions, DisplayMovesWrapAround) {
    desktop.add(1, {300, 200, 640, 400});
    // With one display, display moves are refused before any move is requested.
    EXPECT_EQ(perform(WindowAction::nextDisplay).kind, Kind::onlyOneDisplay);
    EXPECT_TRUE(desktop.moves.empty());

    // Listed out of order: the order is left to right.
    desktop.displayList = {display(3, "C", {3000, 0, 1000, 800}),
                           display(1, "A", {0, 0, 1440, 900}),
                           display(2, "B", {1440, 0, 1560, 900})};
    // Sorted by x, the displays are A (0), B (1440) and C (3000). From C, next wraps to A,
    // previous wraps back to C, and previous again lands on B.
    desktop.windows.at(1).frame = {3100, 100, 400, 300};
    perform(WindowAction::nextDisplay);
    EXPECT_LT(desktop.frame(1).maxX(), 1440);
    perform(WindowAction::previousDisplay);
    EXPECT_GE(desktop.frame(1).x, 3000);
    perform(WindowAction::previousDisplay);
    EXPECT_GE(desktop.frame(1).x, 1440);
    EXPECT_LT(desktop.frame(1).maxX(), 3000);
}

TEST_F(WindowActions, IgnoredApplicationsAreNeitherMovedNorRemembered) {
    // The app id "Ignored" matches settings.ignoredApps, so every action, restore included,
    // reports ignoredApp without a move.
    desktop.add(1, {300, 200, 640, 400}, "Ignored");
    for (WindowAction action : {WindowAction::leftHalf, WindowAction::nextDisplay,
                                WindowAction::restore, WindowAction::larger}) {
        EXPECT_EQ(perform(action), WindowActionController::Outcome::ignoredApp("Ignored app"));
    }
    EXPECT_TRUE(desktop.moves.empty());
    settings.ignoredApps.clear();
    // Once the app is no longer ignored, restore finds no chain, because the ignored presses were
    // never remembered.
    EXPECT_EQ(perform(WindowAction::restore).kind, Kind::nothingToRestore);
}

TEST_F(WindowActions, NoFocusedWindowMovesNothing) {
    EXPECT_EQ(perform(WindowAction::maximize).kind, Kind::noWindow);
    desktop.add(1, {300, 200, 640, 400});
    // The id 7 names no known window, which counts the same as no focus.
    desktop.focused = 7;
    EXPECT_EQ(perform(WindowAction::center).kind, Kind::noWindow);
    EXPECT_TRUE(desktop.moves.empty());
}

TEST(WindowActionLifetime, AControllerGoneBeforeTheMoveSettlesNeverCompletes) {
    ScriptedWindowActionSystem desktop;
    // Completions wait for release(). The controller is destroyed before release(), and its
    // callback must not run afterwards.
    desktop.deferred = true;
    desktop.add(1, {300, 200, 640, 400});
    bool completed = false;
    {
        WindowActionController controller{desktop, [] { return WindowActionSettings{}; }};
        controller.perform(WindowAction::leftHalf,
                           [&](WindowActionController::Outcome) { completed = true; });
    }
    desktop.release();
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace tilvar
