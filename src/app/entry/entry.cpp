/*
 * Builds the CLI11 app, registers every subcommand against one shared CommandResult, and parses
 * the arguments. The callback of the subcommand that ran writes its exit status into that result.
 * Parse errors exit with 2, while help and version exit with 0. With no subcommand at all, the
 * resident app starts instead.
 */
#include "app/entry/entry.h"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "app/cli/json_lines.h"
#include "app/desktop_commands/displays_command.h"
#include "app/desktop_commands/windows_command.h"
#include "app/relay/arrange_command.h"
#include "app/relay/resident_commands.h"
#include "app/resident/resident_app.h"
#include "app/tools/frame_command.h"
#include "app/tools/plan_command.h"
#include "app/tools/simulate_command.h"
#include "app/version.h"

namespace tilvar {
namespace {

bool stderrIsTerminal() {
    // isatty returns 1 only for a terminal.
    return ::isatty(STDERR_FILENO) == 1;
}

void addDaemonCommand(CLI::App& app, CommandResult& result) {
    CLI::App* daemon = app.add_subcommand(
        "daemon",
        "Starts the resident tilvar on $DISPLAY, as `tilvar` alone does: its global "
        "shortcuts arrange and move windows until it is stopped. One runs per user "
        "and display; starting another says so and exits with 0.");
    auto printMessages = std::make_shared<bool>(false);
    daemon->add_flag("--print-messages", *printMessages,
                     "Write every message to standard error (the default when it is a terminal)");
    daemon->callback([&result, printMessages] {
        // Messages go to standard error when the flag is given or when standard error is a
        // terminal.
        result.exitStatus = runResidentApp("tilvar", {*printMessages || stderrIsTerminal()});
    });
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    CLI::App app{"tilvar arranges the windows of a display."};
    app.set_version_flag("--version", std::string(kVersion) + " (" + kBuildNumber + ")");
    // Zero or one subcommand; none means the resident app starts.
    app.require_subcommand(0, 1);

    CommandResult result;
    // One line per command.
    addPlanCommand(app, result);
    addFrameCommand(app, result);
    addSimulateCommand(app, result);
    addDisplaysCommand(app, result);
    addWindowsCommand(app, result);
    addArrangeCommand(app, result);
    addDaemonCommand(app, result);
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
        // app.exit prints the help, version or error and returns its code. Any nonzero code
        // becomes 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // `tilvar` alone starts the resident app.
    if (app.get_subcommands().empty()) return runResidentApp(argv[0], {stderrIsTerminal()});
    // Set by the callback of the subcommand that ran.
    return result.exitStatus;
}

}  // namespace tilvar
