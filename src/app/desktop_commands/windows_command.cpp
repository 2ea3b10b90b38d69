#include "app/desktop_commands/windows_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/app_names/app_names.h"
#include "app/cli/command_result.h"
#include "app/cli/json_lines.h"
#include "app/delegate/outcome_text.h"
#include "app/desktop_commands/x11_command_support.h"
#include "window_kit/connection.h"
#include "window_kit/displays.h"
#include "window_kit/window_discovery.h"

namespace tilvar {
namespace {

using ordered_json = nlohmann::ordered_json;

struct WindowsOptions {
    std::optional<std::string> display;
    bool asJson = false;
};

// "#4194316 XTerm [XTerm] "~/src" frame (8, 8 952x1034) min 186x109 resizable focused"
std::string describe(const DiscoveredWindow& w) {
    std::string text = "#" + std::to_string(w.id) + " " + printable(w.appName) + " [" +
                       (w.bundleID ? printable(*w.bundleID) : "no id") + "] \"" +
                       printable(w.title) + "\" frame " + w.frame.description() + " min " +
                       (w.minSize ? sizeText(*w.minSize) : "none");
    text += w.isResizable ? " resizable" : " fixed size";
    if (w.isFocused) text += " focused";
    return text;
}

// The window as the planner sees it, then what tells it apart.
ordered_json toJson(const DiscoveredWindow& w) {
    ordered_json window = toJson(WindowInfo{w.id, w.frame, w.minSize, w.isResizable, w.isFocused});
    window["appID"] = w.bundleID ? ordered_json(*w.bundleID) : ordered_json(nullptr);
    window["appName"] = w.appName;
    window["pid"] = w.pid ? ordered_json(*w.pid) : ordered_json(nullptr);
    window["title"] = w.title;
    window["zIndex"] = w.zIndex;
    return window;
}

ordered_json toJson(const SkippedWindow& w) {
    return {{"id", w.id}, {"appName", w.appName}, {"reason", w.reason}};
}

void printText(const DisplayInfo& display, const WindowDiscovery::Result& result) {
    std::cout << printable(display.description()) << "\n";
    std::cout << windowCountText(static_cast<int>(result.windows.size()))
              << " to arrange, front to back" << (result.windows.empty() ? "" : ":") << "\n";
    for (const DiscoveredWindow& w : result.windows)
        std::cout << "  " << describe(w) << "\n";
    std::cout << windowCountText(static_cast<int>(result.skipped.size())) << " left alone"
              << (result.skipped.empty() ? "" : ":") << "\n";
    for (const SkippedWindow& w : result.skipped)
        std::cout << "  " << printable(w.description()) << "\n";
}

void printJson(const DisplayInfo& display, const WindowDiscovery::Result& result) {
    ordered_json windows = ordered_json::array();
    for (const DiscoveredWindow& w : result.windows)
        windows.push_back(toJson(w));
    ordered_json skipped = ordered_json::array();
    for (const SkippedWindow& w : result.skipped)
        skipped.push_back(toJson(w));
    std::cout << toJsonLine({{"display", toJson(display)},
                             {"skipped", std::move(skipped)},
                             {"windows", std::move(windows)}})
              << "\n";
}

int runWindows(const WindowsOptions& options) {
    std::unique_ptr<Connection> connection = openDisplay(std::cerr, true);
    if (!connection) return exit_status::noWindowAccess;
    const std::optional<DisplayInfo> display =
        chooseDisplay(*connection, options.display, std::cerr);
    if (!display) return exit_status::nothingToDo;
    WindowDiscovery discovery(*connection);
    discovery.appNameFor = environmentAppNames();
    const auto focused = discovery.focusedWindowID(nullptr);
    const WindowDiscovery::Result result = discovery.windows(*display, focused);
    if (options.asJson) {
        printJson(*display, result);
    } else {
        printText(*display, result);
    }
    return exit_status::done;
}

}  // namespace

void addWindowsCommand(CLI::App& app, CommandResult& result) {
    CLI::App* command = app.add_subcommand(
        "windows",
        "Shows what tilvar sees on one display of $DISPLAY: the windows an "
        "arrangement would move, front to back, and why it leaves each other one alone.");
    auto options = std::make_shared<WindowsOptions>();
    command->add_option("--display", options->display,
                        "The display's name, uuid or number (see `tilvar displays`); by default "
                        "the display under the pointer");
    command->add_flag("--json", options->asJson,
                      "One JSON line: {\"display\", \"windows\": [{\"id\", \"frame\", "
                      "\"minSize\", \"isResizable\", \"isFocused\", \"appID\", \"appName\", "
                      "\"title\", \"pid\", \"zIndex\"}, ...], \"skipped\": [{\"id\", \"appName\", "
                      "\"reason\"}, ...]}");
    command->footer(
        "A window line: #id application [application id] \"title\" frame (x, y wxh) min wxh "
        "(the smallest outer size its hints allow, or none) resizable or fixed size, and focused "
        "for the active window. Frames are outer frames in root-window pixels, decorations "
        "included. A skipped line: #id application: reason (too small, excluded, minimized, full "
        "screen, not a standard window (type), window vanished, off screen). Panels, desktop "
        "windows, windows on other workspaces and invisible ones are not listed at all.\n"
        "Exit status: 0 listed, 1 no such display, 3 no X11 display or no EWMH window manager.");
    command->callback([&result, options] { result.exitStatus = runWindows(*options); });
}

}  // namespace tilvar
