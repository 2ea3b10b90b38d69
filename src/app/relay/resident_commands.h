#pragma once

// The commands relayed to the resident app: next-layout, previous-layout,
// rotate, undo, layout and action send it a command and print its message
// (running once on their own when it does not run); status tells whether it
// runs and how.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tilvar {

struct CommandResult;

void addResidentCommands(CLI::App& app, CommandResult& result);

// The --json help of every command that runs something.
extern const char* const kAnswerJsonHelp;

}  // namespace tilvar
