#pragma once

// Runs a program to its end, as a test needs it: its input from a file (no
// pipe can fill up), its output and errors collected, its environment
// adjusted, and never waited for longer than a bound.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tilvar::testing {

struct ProgramRun {
    // The exit status; -1 when it could not start, died of a signal or was
    // stopped after the bound.
    int status = -1;
    std::string out;
    std::string err;
    bool started = false;
    bool timedOut = false;
    int signal = 0;  // the signal that ended it, if one did
};

struct ProgramOptions {
    std::string input;
    // Variables to set; an absent value removes the variable.
    std::map<std::string, std::optional<std::string>> environment;
    std::chrono::milliseconds timeout{std::chrono::seconds(30)};
    // Standard error into standard output, in the order written.
    bool mergeErrors = false;
};

ProgramRun runProgram(const std::vector<std::string>& argv, const ProgramOptions& options = {});

}  // namespace tilvar::testing
