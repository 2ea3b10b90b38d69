#pragma once

// `tilvar windows`: what window discovery makes of one display: the windows
// an arrangement would move, front to back, and why every other one is left
// alone.

namespace CLI {
class App;
}

namespace tilvar {

struct CommandResult;

void addWindowsCommand(CLI::App& app, CommandResult& result);

}  // namespace tilvar
