#pragma once

// `tilvar arrange`: one arrangement of a display of $DISPLAY, by the running
// tilvar when there is one, else here through the arrange coordinator and the
// X11 backend; with --dry-run its preview.

#include "arrange_core/arrange_coordinator.h"

namespace CLI {
class App;
}

namespace tilvar {

struct CommandResult;

void addArrangeCommand(CLI::App& app, CommandResult& result);

// One arrangement here, without the running tilvar; returns the exit status.
int runArrangeOnce(ArrangeCoordinator::Action action, bool asJson);

}  // namespace tilvar
