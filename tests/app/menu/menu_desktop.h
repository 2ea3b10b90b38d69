/*
 * Members are built in declaration order: the settings store on the scratch folder, then the
 * services, then the delegate, host and controller in the constructor body. Destruction runs in
 * reverse, so the controller goes before the delegate it uses. The test doubles record what the
 * code under test asks of them in public fields (moves, messages, guide requests), and tests poll
 * those fields. The scripted desktop's fields are read on every call, so tests can change focus,
 * pointer or displays between opening the menu and running a command.
 */
#pragma once

// A resident tilvar without X: the real application delegate and arrange
// coordinator over the simulated window system, a scripted desktop for the
// focused window, the displays and the pointer, settings in a temporary
// folder, and the tray menu over all of it.

#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/delegate/app_delegate.h"
#include "app/menu/delegate_menu_host.h"
#include "app/menu/menu_controller.h"
#include "app/pictograms/action_icons.h"
#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/shortcuts/shortcut_store.h"
#include "arrange_core/manual_clock.h"
#include "arrange_core/simulated_window_system.h"
#include "process_until.h"

namespace tilvar::testing {

// A unique temporary directory created by mkdtemp, which replaces XXXXXX in place; hence the
// writable string. It is removed recursively on destruction, and errors are ignored.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tilvar-menu-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Joins a file name onto the scratch directory.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Passes the name twice and the frame twice, giving one display id, name and rectangle.
inline DisplayInfo displayInfo(std::uint32_t id, const std::string& name, Rect frame) {
    return DisplayInfo{id, name, name, frame, frame};
}

// Each override returns its field at call time, so tests change the scripted values directly.
struct ScriptedDesktop final : DelegateDesktop {
    std::string problem;
    std::optional<WindowID> focused;
    std::vector<DisplayInfo> displayList{displayInfo(1, "DP-1", {0, 0, 1920, 1080})};
    // The default pointer lies inside DP-1.
    std::optional<Point> pointerAt = Point{100, 100};

    std::string windowAccessProblem() override { return problem; }
    std::optional<WindowID> focusedWindowID() override { return focused; }
    // No focused frame is ever reported.
    std::optional<Rect> focusedWindowFrame() override { return std::nullopt; }
    std::vector<DisplayInfo> displays() override { return displayList; }
    std::optional<Point> pointer() override { return pointerAt; }
};

// The focused window for single-window actions; it goes where it is sent.
struct OneFocusedWindow final : WindowActionSystem {
    DiscoveredWindow window{
        1, {300, 200, 640, 400}, std::nullopt, true, true, 77, "Editor", "Editor", "notes", 0};
    std::optional<Rect> movedTo;
    std::optional<DiscoveredWindow> focusedWindow() override { return window; }
    std::vector<DisplayInfo> displays() override {
        return {displayInfo(1, "DP-1", {0, 0, 1920, 1080})};
    }
    // Records the requested frame and completes synchronously with that same frame, so each move
    // lands exactly where it was sent.
    void move(const DiscoveredWindow&, const Rect& frame, MoveCompletion completion) override {
        movedTo = frame;
        completion(frame);
    }
};

// Collects shown messages and counts window-access guide requests for tests to inspect.
struct Messages final : MessagePresenter {
    std::vector<std::string> shown;
    int guides = 0;
    void showMessage(const std::string& text, std::chrono::milliseconds) override {
        shown.push_back(text);
    }
    void showWindowAccessGuide(const std::string&) override { ++guides; }
};

// The bundle id is set to the app name, so the menu's app id and name coincide for simulated
// windows.
inline SimulatedWindow simulatedWindow(WindowID id, const std::string& display, Rect frame,
                                       const std::string& app, const std::string& title = "") {
    SimulatedWindow window;
    window.id = id;
    window.display = display;
    window.frame = frame;
    window.appName = app;
    window.bundleID = app;
    window.title = title;
    return window;
}

class MenuDesktop {
  public:
    MenuDesktop() {
        // The default world holds three staggered windows on one 1920×1080 display: Editor, XTerm
        // and Files as ids 1 to 3.
        world->setWorld({{"DP-1", "DP-1", {0, 0, 1920, 1080}}},
                        {simulatedWindow(1, "DP-1", {100, 80, 700, 500}, "Editor", "notes"),
                         simulatedWindow(2, "DP-1", {200, 160, 700, 500}, "XTerm", "XTerm"),
                         simulatedWindow(3, "DP-1", {300, 240, 700, 500}, "Files", "Home")});
        delegate = std::make_unique<AppDelegate>(AppDelegate::Services{
            settings, shortcuts, world, {}, actions, desktop, messages, nullptr, clock.function()});
        delegate->launch(std::nullopt);
        // Frontmost is read through a lambda, so changing the field affects the next menu build.
        host = std::make_unique<DelegateMenuHost>(*delegate, desktop, shortcuts,
                                                  [this] { return frontmost; });
        controller = std::make_unique<MenuController>(*host, icons);
        // Turns animation off so card changes take effect without waiting.
        controller->card().setAnimated(false);
    }
    // Hides the menu before the members are destroyed.
    ~MenuDesktop() { controller->menu().hide(); }

    // Opens the menu as a click on the tray icon would.
    void open() {
        // Pops up at a fixed point, then pumps events until the menu is visible.
        controller->popup(QPoint(40, 40));
        processUntil([this] { return controller->menu().isVisible(); });
    }
    void close() {
        controller->menu().hide();
        processUntil([this] { return !controller->menu().isVisible(); });
    }
    // The item whose title (before its keys) is `title`, in `menu` or its submenus.
    QAction* item(const QString& title, QMenu* menu = nullptr) {
        if (!menu) menu = &controller->menu();
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == title) return action;
            if (action->menu()) {
                if (QAction* found = item(title, action->menu())) return found;
            }
        }
        return nullptr;
    }
    // Chooses the item and lets the command it starts run.
    void choose(const QString& title) {
        QAction* action = item(title);
        ASSERT_NE(action, nullptr) << title.toStdString();
        // ASSERT in a void helper returns from it on failure; the caller's test is still marked
        // failed.
        ASSERT_TRUE(action->isEnabled()) << title.toStdString();
        // Counts apply requests before the trigger and waits, with a limit of 300, until one more
        // arrives.
        const auto before = world->applyRequests().size();
        action->trigger();
        controller->menu().hide();
        processUntil([&] { return world->applyRequests().size() > before; }, 300);
    }
    std::map<WindowID, Rect> frames() const {
        std::map<WindowID, Rect> frames;
        for (const SimulatedWindow& window : world->windows())
            frames[window.id] = window.frame;
        return frames;
    }

    // Declaration order matters: the store uses the folder, settings and shortcuts use the store,
    // and the delegate uses all the services below them.
    ScratchFolder folder;
    JsonStore store{folder / "settings.json"};
    Settings settings{store, AutostartEntry{folder / "autostart.desktop", "tilvar"}};
    ShortcutStore shortcuts{store};
    std::shared_ptr<SimulatedWindowSystem> world = std::make_shared<SimulatedWindowSystem>();
    ScriptedDesktop desktop;
    OneFocusedWindow actions;
    Messages messages;
    ManualClock clock;
    std::optional<FrontmostApp> frontmost;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<DelegateMenuHost> host;
    ActionIcons icons;
    std::unique_ptr<MenuController> controller;
};

}  // namespace tilvar::testing
