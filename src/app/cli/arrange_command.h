#pragma once

// `tilvar arrange`: one arrangement of a display of $DISPLAY through the
// arrange coordinator and the X11 backend, or with --dry-run its preview.

namespace CLI {
class App;
}

namespace tilvar {

struct CommandResult;

void addArrangeCommand(CLI::App& app, CommandResult& result);

}  // namespace tilvar
