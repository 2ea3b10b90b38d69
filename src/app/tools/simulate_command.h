#pragma once

// `tilvar simulate`: runs the arrange coordinator over a simulated window
// system from a script, one JSON command per input line and one JSON answer
// per line, so any arrange behaviour can be reproduced without a display.

#include <iosfwd>

#include "app/cli/command_result.h"

namespace CLI {
class App;
}

namespace tilvar {

void addSimulateCommand(CLI::App& app, CommandResult& result);

// Answers every line of `in` on `out`; returns the exit status.
int runSimulate(std::istream& in, std::ostream& out);

}  // namespace tilvar
