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

// What became of a request to the running app.
struct ResidentAnswer {
    bool running = false;
    int exitStatus = 0;  // when running
};

// Sends `request` to the app running on $DISPLAY; when it runs, prints its
// message (or with `asJson` its answer line) and says so. Prints nothing
// when none runs.
ResidentAnswer askResident(const nlohmann::json& request, bool asJson);

// Said when a command ran once on its own because the app does not run.
extern const char* const kNotRunningNote;

}  // namespace tilvar
