/*
 * Tests AppDelegate wired to fakes: a scripted desktop, a one-window action system, a recording
 * presenter, a simulated window world and a manual clock, with real settings and shortcut stores
 * saving to a JSON file in a temporary folder. The fixture builds three simulated windows on one
 * display, constructs the delegate from these services and launches it. Each test drives commands
 * through perform, which captures the report handed to the completion callback. The tests then
 * check report text and outcome, presenter messages, the settings file on disk and which display
 * is chosen for arranging.
 */
#include "app/delegate/app_delegate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/shortcuts/shortcut_store.h"
#include "arrange_core/manual_clock.h"
#include "arrange_core/simulated_window_system.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

using namespace std::chrono_literals;
using testing::readText;
using testing::TempFolder;

// Fills both name fields with the same string and both rectangles with the same frame.
DisplayInfo display(std::uint32_t id, const std::string& name, Rect frame) {
    return DisplayInfo{id, name, name, frame, frame};
}

// Each override returns its public field, so a test scripts the desktop by assigning fields. By
// default DP-2 sits to the right of DP-1, starting at x 1920, and the pointer is at (100,100) on
// DP-1.
struct ScriptedDelegateDesktop final : DelegateDesktop {
    std::string problem;
    std::optional<WindowID> focused;
    std::optional<Rect> focusedFrame;
    std::vector<DisplayInfo> displayList{display(1, "DP-1", {0, 0, 1920, 1080}),
                                         display(2, "DP-2", {1920, 0, 1280, 1024})};
    std::optional<Point> pointerAt = Point{100, 100};

    // Setting a non-empty problem makes every command except undo report noWindowAccess.
    std::string windowAccessProblem() override { return problem; }
    std::optional<WindowID> focusedWindowID() override { return focused; }
    std::optional<Rect> focusedWindowFrame() override { return focusedFrame; }
    std::vector<DisplayInfo> displays() override { return displayList; }
    std::optional<Point> pointer() override { return pointerAt; }
};

// One focused window that goes wherever it is sent.
struct OneWindow final : WindowActionSystem {
    // The app name "Editor" is what the ignored-app and action-message tests refer to.
    DiscoveredWindow window{
        9, {300, 200, 640, 400}, std::nullopt, true, true, 77, "Editor", "Editor", "notes", 0};
    int moves = 0;

    std::optional<DiscoveredWindow> focusedWindow() override { return window; }
    std::vector<DisplayInfo> displays() override {
        return {display(1, "DP-1", {0, 0, 1920, 1080})};
    }
    // Completes synchronously with the requested frame, so the completion callback runs before
    // perform returns.
    void move(const DiscoveredWindow&, const Rect& frame, MoveCompletion completion) override {
        ++moves;
        window.frame = frame;
        completion(frame);
    }
};

// Keeps every message text and access-guide problem in order, ignoring the display duration.
struct RecordingPresenter final : MessagePresenter {
    std::vector<std::string> messages;
    std::vector<std::string> guides;
    void showMessage(const std::string& text, std::chrono::milliseconds) override {
        messages.push_back(text);
    }
    void showWindowAccessGuide(const std::string& problem) override { guides.push_back(problem); }
};

class Delegate : public ::testing::Test {
  protected:
    // Window id n gets frame (100n, 80n, 700, 500), so window 2 is at (200,160); all three are on
    // DP-1.
    Delegate() {
        std::vector<SimulatedWindow> windows;
        for (WindowID id : {1, 2, 3}) {
            SimulatedWindow window;
            window.id = id;
            window.display = "DP-1";
            window.frame = {100.0 * id, 80.0 * id, 700, 500};
            window.appName = "App " + std::to_string(id);
            windows.push_back(window);
        }
        world->setWorld({{"DP-1", "DP-1", {0, 0, 1920, 1080}}}, windows);
        delegate = std::make_unique<AppDelegate>(AppDelegate::Services{
            settings, shortcuts, world, [this](const std::set<std::string>& s) { excluded = s; },
            actions, desktop, presenter, nullptr, clock.function()});
        delegate->launch(std::nullopt);
    }

    // Relies on the delegate calling back before returning; otherwise the expectation fails and a
    // default report is returned.
    CommandReport perform(const Command& command) {
        std::optional<CommandReport> report;
        delegate->perform(command, [&](CommandReport r) { report = r; });
        EXPECT_TRUE(report.has_value());
        return report.value_or(CommandReport{});
    }
    // Reads the file from disk rather than the in-memory settings, so it shows only what was
    // persisted; a missing key yields an empty object.
    nlohmann::json storedLayouts() {
        auto stored = nlohmann::json::parse(readText(folder / "settings.json"));
        return stored.value("preferredLayouts", nlohmann::json::object());
    }

    // Members are built in declaration order, so the folder exists before the store and settings
    // use it, and the delegate, declared last, is destroyed first.
    TempFolder folder;
    JsonStore store{folder / "settings.json"};
    Settings settings{store, AutostartEntry{folder / "autostart.desktop", "tilvar"}};
    ShortcutStore shortcuts{store};
    std::shared_ptr<SimulatedWindowSystem> world = std::make_shared<SimulatedWindowSystem>();
    std::set<std::string> excluded;
    OneWindow actions;
    ScriptedDelegateDesktop desktop;
    RecordingPresenter presenter;
    ManualClock clock;
    std::unique_ptr<AppDelegate> delegate;
};

// Arranging three windows gives a message that starts with the count and ends with the undo
// shortcut.
TEST_F(Delegate, ArrangingSaysWhatHappenedAndHowToUndoIt) {
    CommandReport report = perform(Command::arrange());
    EXPECT_EQ(report.outcome, "arranged");
    EXPECT_EQ(report.text.rfind("Arranged 3 windows \u00B7 ", 0), 0u) << report.text;
    EXPECT_TRUE(report.text.ends_with(" \u00B7 Ctrl+Alt+Super+Z to undo")) << report.text;
    EXPECT_EQ(presenter.messages, std::vector<std::string>{report.text});

    // Turning the HUD off stops arrange messages from being presented, but undo messages are still
    // shown.
    settings.setShowArrangeHUD(false);
    clock.advance(3s);
    report = perform(Command::arrange());
    EXPECT_FALSE(report.presented);
    EXPECT_EQ(presenter.messages.size(), 1u);
    EXPECT_EQ(delegate->message(ArrangeCoordinator::Arranged{}), std::nullopt);

    // Undo speaks whatever the arrange switch says.
    EXPECT_EQ(perform(Command::undo()).text, "Restored 3 windows");
    EXPECT_EQ(presenter.messages.back(), "Restored 3 windows");
}

TEST_F(Delegate, AnUndoHintWhoseKeysAnotherProgramHoldsIsMarked) {
    // Marks the undo shortcut's own keys as conflicting, so the hint carries "(taken)".
    shortcuts.setConflict("undoArrange", shortcuts.shortcut(Command::undo()));
    CommandReport report = perform(Command::arrange());
    EXPECT_TRUE(report.text.ends_with(" \u00B7 Ctrl+Alt+Super+Z (taken) to undo")) << report.text;
}

// A plain arrange stores no layout; nextLayout stores one entry keyed as the coordinator keys it;
// undo empties the stored layouts again.
TEST_F(Delegate, RememberedLayoutsAreSavedAfterArrangingAndUndoing) {
    perform(Command::arrange());
    EXPECT_EQ(storedLayouts(), nlohmann::json::object());
    perform(Command::nextLayout());
    const auto remembered = delegate->coordinator().preferredLayouts();
    ASSERT_EQ(remembered.size(), 1u);
    EXPECT_EQ(storedLayouts(),
              (nlohmann::json{{remembered.begin()->first, rawValue(remembered.begin()->second)}}));
    perform(Command::undo());
    EXPECT_EQ(storedLayouts(), nlohmann::json::object());
}

// Arranging assigns the remembered layouts each time; the file is written
// only when they change.
TEST_F(Delegate, ArrangingThatChangesNoSettingLeavesTheFileAlone) {
    // The inode and the modification time in nanoseconds; for example, 5 s and 7 ns give
    // 5000000007. Any rewrite of the file changes at least one of them.
    const auto identity = [this] {
        struct stat info {};
        EXPECT_EQ(::stat((folder / "settings.json").c_str(), &info), 0);
        return std::pair(info.st_ino, info.st_mtim.tv_sec * 1000000000L + info.st_mtim.tv_nsec);
    };
    const auto launched = identity();
    perform(Command::arrange());
    clock.advance(3s);
    perform(Command::arrange());
    EXPECT_EQ(identity(), launched);

    perform(Command::nextLayout());  // remembers a layout for this display
    const auto remembered = identity();
    EXPECT_NE(remembered, launched);
    clock.advance(3s);
    perform(Command::arrange());
    EXPECT_EQ(identity(), remembered);
}

TEST_F(Delegate, WithoutWindowAccessOnlyUndoRuns) {
    perform(Command::arrange());
    desktop.problem = "No EWMH window manager is running on :5.";
    // Snapshot of the applied requests, used later to prove that the blocked commands arranged
    // nothing.
    const auto applied = world->applyRequests().size();
    for (Command command :
         {Command::arrange(), Command::rotate(), Command::window(WindowAction::leftHalf)}) {
        CommandReport report = perform(command);
        EXPECT_EQ(report, (CommandReport{"noWindowAccess", desktop.problem, true}));
    }
    EXPECT_EQ(presenter.guides.size(), 3u);
    EXPECT_EQ(actions.moves, 0);
    EXPECT_EQ(world->applyRequests().size(), applied);
    EXPECT_EQ(perform(Command::undo()).outcome, "restored");
}

TEST_F(Delegate, CyclingOnRepeatFollowsTheSetting) {
    // Advancing 10 s ends any earlier repeat; the second arrange 1 s later counts as a repeat, so
    // with cycling its text differs from the first and without cycling it matches.
    for (bool cycle : {true, false}) {
        SCOPED_TRACE(cycle);
        settings.setCycleOnRepeat(cycle);
        clock.advance(10s);
        std::string first = perform(Command::arrange()).text;
        clock.advance(1s);
        std::string second = perform(Command::arrange()).text;
        EXPECT_EQ(first == second, !cycle) << first << " / " << second;
    }
}

TEST_F(Delegate, AppListsReachTheRunningObjects) {
    // The duplicate collapses: the exclusion callback receives a set of two.
    settings.setIgnoredApps({"Firefox", "XTerm", "Firefox"});
    EXPECT_EQ(excluded, (std::set<std::string>{"Firefox", "XTerm"}));
    // Toggling removes an ignored app, and toggling it again appends it at the end of the list.
    delegate->toggleIgnored("Firefox");
    EXPECT_EQ(settings.ignoredApps(), std::vector<std::string>{"XTerm"});
    delegate->toggleIgnored("Firefox");
    EXPECT_EQ(settings.ignoredApps(), (std::vector<std::string>{"XTerm", "Firefox"}));
    EXPECT_EQ(excluded, (std::set<std::string>{"Firefox", "XTerm"}));

    // Ignoring the focused window's app makes a window action on it report ignoredApp.
    delegate->toggleIgnored("Editor");
    EXPECT_EQ(perform(Command::window(WindowAction::maximize)).outcome, "ignoredApp");

    settings.setPrimaryApps({"Editor", "XTerm"});
    EXPECT_EQ(delegate->coordinator().preferredPrimaryApps(),
              (std::vector<std::string>{"Editor", "XTerm"}));
}

TEST_F(Delegate, TheArrangeDisplayFollowsTheTarget) {
    struct Row {
        const char* name;
        ArrangeTarget target;
        std::optional<Rect> focusedFrame;
        std::optional<Point> pointer;
        std::optional<std::string> expected;
    };
    // The focused frame at x 2000 lies on DP-2 (1920 to 3200) and wins over the pointer on DP-1;
    // without a focused window the pointer at x 2500 decides; the under-mouse target ignores the
    // focused window; with no pointer the first display is used.
    const Row rows[] = {
        {"focused window's display", ArrangeTarget::displayWithFocusedWindow,
         Rect{2000, 100, 500, 400}, Point{10, 10}, "DP-2"},
        {"no focused window: under the pointer", ArrangeTarget::displayWithFocusedWindow,
         std::nullopt, Point{2500, 10}, "DP-2"},
        {"under the pointer", ArrangeTarget::displayUnderMouse, Rect{2000, 100, 500, 400},
         Point{10, 10}, "DP-1"},
        {"no pointer: the first display", ArrangeTarget::displayUnderMouse, std::nullopt,
         std::nullopt, "DP-1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.setArrangeTarget(row.target);
        desktop.focusedFrame = row.focusedFrame;
        desktop.pointerAt = row.pointer;
        auto chosen = delegate->arrangeDisplay();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->id, *row.expected);
    }
    // With no displays there is nothing to choose, and an arrange on an empty world reports that
    // no display was found.
    desktop.displayList.clear();
    EXPECT_EQ(delegate->arrangeDisplay(), std::nullopt);
    world->setWorld({}, {});
    EXPECT_EQ(perform(Command::arrange()).text, "No display found");
}

TEST_F(Delegate, ShortcutNamesRunTheirCommands) {
    // A maximize moves the window but stays silent until the action HUD is enabled.
    delegate->performShortcut("window-maximize");
    EXPECT_EQ(actions.moves, 1);
    EXPECT_TRUE(presenter.messages.empty()) << "a moved window is quiet by default";
    settings.setShowActionHUD(true);
    delegate->performShortcut("window-center");
    EXPECT_EQ(presenter.messages, std::vector<std::string>{"Move to Center \u00B7 Editor"});
    // Neither a wrongly capitalised name nor "undo" runs a command, so the move count stays at 2.
    delegate->performShortcut("window-Center");
    delegate->performShortcut("undo");  // the command is named undoArrange
    EXPECT_EQ(actions.moves, 2);
    // No arrange has happened in this test, so undo has nothing to restore.
    delegate->performShortcut("undoArrange");
    EXPECT_EQ(presenter.messages.back(), "Nothing to undo");
}

}  // namespace
}  // namespace tilvar
