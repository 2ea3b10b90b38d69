#pragma once

// How a command ended, for whoever asked for it (a key press, the command
// line through the control socket or run once).

#include <optional>
#include <string>
#include <utility>

#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/recording_backend.h"

namespace tilvar {

struct CommandReport {
    CommandReport() = default;
    CommandReport(std::string outcome, std::string text, bool presented)
        : outcome(std::move(outcome)), text(std::move(text)), presented(presented) {}

    // "arranged", "notMoved", "nothingToArrange", "noDisplay", "restored",
    // "nothingToUndo", "moved", "atMinimumSize", "ignoredApp", "notResizable",
    // "stayedMaximized", "noWindow", "nothingToRestore", "onlyOneDisplay",
    // "busy", "noWindowAccess" or, for a dry run, "preview".
    std::string outcome;
    // What the user reads; empty only for "busy".
    std::string text;
    // Whether the overlay showed it (the settings switch some texts off).
    bool presented = false;
    // The display an arrange command acted on, when it found one.
    std::string displayName;
    // An arrangement's report, and what the backend was asked and read back.
    std::optional<ArrangeCoordinator::Report> arrangement;
    // A dry run's plan.
    std::optional<ArrangeCoordinator::Preview> preview;
    // The windows the command saw and moved (arrange commands only).
    RecordedArrangement recorded;

    friend bool operator==(const CommandReport&, const CommandReport&) = default;
};

}  // namespace tilvar
