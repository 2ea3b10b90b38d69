#pragma once

namespace tilvar {

// Filled in by the subcommand that runs.
struct CommandResult {
    int exitStatus = 0;
};

// Parses the command line and runs the chosen subcommand; returns the exit status.
int runCommandLine(int argc, char** argv);

}  // namespace tilvar
