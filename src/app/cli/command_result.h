#pragma once

// What every subcommand hands back to the command line: its exit status.

namespace tilvar {

namespace exit_status {
inline constexpr int done = 0;
inline constexpr int nothingToDo = 1;  // nothing to arrange, no such display
inline constexpr int badUsage = 2;
inline constexpr int noWindowAccess = 3;
}  // namespace exit_status

// Filled in by the subcommand that runs.
struct CommandResult {
    int exitStatus = 0;
};

}  // namespace tilvar
