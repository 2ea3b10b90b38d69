/*
 * Registers every subcommand on one CLI11 app, each given the same CommandResult to fill from its
 * callback, then parses the command line and turns the outcome into the process's exit status.
 */
#include "app/cli/cli.h"

#include <CLI/CLI.hpp>

#include "app/cli/arrange_command.h"
#include "app/cli/displays_command.h"
#include "app/cli/frame_command.h"
#include "app/cli/json_lines.h"
#include "app/cli/plan_command.h"
#include "app/cli/resident_commands.h"
#include "app/cli/simulate_command.h"
#include "app/cli/windows_command.h"
#include "app/version.h"

namespace tilvar {

int runCommandLine(int argc, char** argv) {
    CLI::App app{"tilvar arranges the windows of a display."};
    app.set_version_flag("--version", std::string(kVersion) + " (" + kBuildNumber + ")");
    // At most one subcommand; none is allowed because the bare program starts the resident app.
    app.require_subcommand(0, 1);

    CommandResult result;
    // One line per command.
    addPlanCommand(app, result);
    addFrameCommand(app, result);
    addSimulateCommand(app, result);
    addDisplaysCommand(app, result);
    addWindowsCommand(app, result);
    addArrangeCommand(app, result);
    addResidentCommands(app, result);

    app.footer(
        "`tilvar` alone starts the resident app, as `tilvar daemon` does.\n"
        "The engine commands plan and frame read JSON Lines on standard input and answer each "
        "line with one line on standard output; see `tilvar <command> --help` for the request "
        "forms and an example.\n" +
        describeLimits({}) + " A plan request holds at most " + std::to_string(kMaxWindowsPerPlan) +
        " windows, of which at most " + std::to_string(kMaxPlacedWindows) + " are placed.");
    // Bad usage exits with 2, as shells expect; help and version with 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11's exit() prints the help, version or error, and gives 0 for help and version.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // `tilvar` alone starts the resident app.
    if (app.get_subcommands().empty()) return runResidentDefault(argv[0]);
    // Set by the callback of the subcommand that ran during parse().
    return result.exitStatus;
}

}  // namespace tilvar
