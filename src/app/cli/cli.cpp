#include "app/cli/cli.h"

#include <CLI/CLI.hpp>

#include "app/cli/frame_command.h"
#include "app/cli/json_lines.h"
#include "app/cli/plan_command.h"
#include "app/cli/simulate_command.h"
#include "app/version.h"

namespace tilvar {

int runCommandLine(int argc, char** argv) {
    CLI::App app{"tilvar arranges the windows of a display."};
    app.set_version_flag("--version", std::string(kVersion) + " (" + kBuildNumber + ")");
    app.require_subcommand(0, 1);

    CommandResult result;
    // One line per command.
    addPlanCommand(app, result);
    addFrameCommand(app, result);
    addSimulateCommand(app, result);

    app.footer(
        "The engine commands plan and frame read JSON Lines on standard input and answer each "
        "line with one line on standard output; see `tilvar <command> --help` for the request "
        "forms and an example.\n" +
        describeLimits({}) + " A plan request holds at most " + std::to_string(kMaxWindowsPerPlan) +
        " windows, of which at most " + std::to_string(kMaxPlacedWindows) + " are placed.");
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) std::cout << app.help();
    return result.exitStatus;
}

}  // namespace tilvar
