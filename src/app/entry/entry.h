#pragma once

namespace tilvar {

// Parses the command line and runs the chosen subcommand; returns the exit status.
int runCommandLine(int argc, char** argv);

}  // namespace tilvar
