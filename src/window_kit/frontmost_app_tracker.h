#pragma once

// Remembers the last window, and its process, that became active and does
// not belong to this process. While tilvar's own menu or settings window is
// active, commands still act on that window.

#include <cstdint>
#include <optional>

#include "window_kit/connection.h"
#include "window_kit/discovered_window.h"

namespace tilvar {

class FrontmostAppTracker {
  public:
    explicit FrontmostAppTracker(Connection& connection);

    // Seeds from the current _NET_ACTIVE_WINDOW and follows its changes.
    // Calling it again does nothing.
    void start();

    // The process of the last external activation; absent until one is seen,
    // and when that window sets no _NET_WM_PID. Never cleared: it may name a
    // process that has quit since.
    std::optional<std::int32_t> lastExternalPID() const { return lastExternalPID_; }
    std::optional<WindowID> lastExternalWindow() const { return lastExternalWindow_; }

  private:
    void activeWindowChanged();

    Connection& connection_;
    std::int32_t ownPID_;
    bool started_ = false;
    InputSelection rootSelection_;
    Subscription subscription_;
    std::optional<std::int32_t> lastExternalPID_;
    std::optional<WindowID> lastExternalWindow_;
};

}  // namespace tilvar
