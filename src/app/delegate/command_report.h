#pragma once

// How a command ended, for whoever asked for it (a key press, the command
// line through the control socket).

#include <string>

namespace tilvar {

struct CommandReport {
    // "arranged", "nothingToArrange", "noDisplay", "restored", "nothingToUndo",
    // "moved", "ignoredApp", "notResizable", "noWindow", "nothingToRestore",
    // "onlyOneDisplay", "busy" or "noWindowAccess".
    std::string outcome;
    // What the user reads; empty only for "busy".
    std::string text;
    // Whether the overlay showed it (the settings switch some texts off).
    bool presented = false;

    friend bool operator==(const CommandReport&, const CommandReport&) = default;
};

}  // namespace tilvar
