/*
 * Registers `tilvar displays`, which opens the X connection and prints every display that
 * Displays::all reports. The output is either one JSON line holding a list or one description line
 * per display. The exit status is nothingToDo when the list is empty and done otherwise.
 */
#include "app/desktop_commands/displays_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "app/cli/command_result.h"
#include "app/cli/json_lines.h"
#include "app/desktop_commands/x11_command_support.h"
#include "window_kit/connection.h"
#include "window_kit/displays.h"

namespace tilvar {
namespace {

int runDisplays(bool asJson) {
    // No connection gives exit status 3.
    std::unique_ptr<Connection> connection = openDisplay(std::cerr, false);
    if (!connection) return exit_status::noWindowAccess;
    const std::vector<DisplayInfo> displays = Displays::all(*connection);
    if (asJson) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const DisplayInfo& d : displays)
            list.push_back(toJson(d));
        std::cout << toJsonLine({{"displays", std::move(list)}}) << "\n";
    } else {
        for (const DisplayInfo& d : displays)
            std::cout << printable(d.description()) << "\n";
    }
    // Checked after printing, so JSON output still shows {"displays": []} before the error is
    // written to standard error.
    if (displays.empty()) {
        std::cerr << "No display found\n";
        return exit_status::nothingToDo;
    }
    return exit_status::done;
}

}  // namespace

void addDisplaysCommand(CLI::App& app, CommandResult& result) {
    CLI::App* command = app.add_subcommand(
        "displays",
        "Lists the displays of $DISPLAY: RandR monitors, the primary first, each with "
        "its visible part (less the panels).");
    // A shared bool, so the callback's copy keeps the flag's storage alive after this function
    // returns.
    auto asJson = std::make_shared<bool>(false);
    command->add_flag("--json", *asJson,
                      "One JSON line: {\"displays\": [{\"id\", \"uuid\", \"name\", \"frame\", "
                      "\"visibleFrame\"}, ...]}");
    command->footer(
        "Each line: name [number] frame (x, y wxh) visible (x, y wxh), in root-window pixels. "
        "The name (or the uuid, or the number) picks a display for `tilvar windows --display` "
        "and `tilvar arrange --display`.\n"
        "Exit status: 0 listed, 1 no display, 3 no X11 display could be opened.");
    command->callback([&result, asJson] { result.exitStatus = runDisplays(*asJson); });
}

}  // namespace tilvar
