#pragma once

// `tilvar arrange`: one arrangement of a display of $DISPLAY, by the running
// tilvar when there is one, else once here; with --dry-run its plan.

namespace CLI {
class App;
}

namespace tilvar {

struct CommandResult;

void addArrangeCommand(CLI::App& app, CommandResult& result);

}  // namespace tilvar
