#pragma once

// The resident tilvar: global shortcuts, the control socket and everything
// behind them, on the Qt event loop, until it is told to quit.

namespace tilvar {

struct ResidentOptions {
    // Write every message to standard error too, beside the overlay.
    bool printMessages = false;
};

// Runs on $DISPLAY; returns the exit status. One instance per user and
// display: a second start says that one runs and returns 0.
int runResidentApp(const char* programName, const ResidentOptions& options);

}  // namespace tilvar
