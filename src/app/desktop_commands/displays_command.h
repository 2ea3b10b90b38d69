#pragma once

// `tilvar displays`: the displays of $DISPLAY, as tilvar sees them.

namespace CLI {
class App;
}

namespace tilvar {

struct CommandResult;

void addDisplaysCommand(CLI::App& app, CommandResult& result);

}  // namespace tilvar
