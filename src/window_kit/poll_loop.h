#pragma once

// A minimal event loop over one X connection: poll() on its descriptor and
// the timers scheduled here. For the command line and the tests; the
// application drives the connection from its own loop instead.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "window_kit/scheduler.h"

namespace tilvar {

class Connection;

class PollLoop final : public Scheduler {
  public:
    explicit PollLoop(Connection& connection) : connection_(connection) {}

    TimerID schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    void cancel(TimerID timer) override;

    // Dispatches events and runs due timers until `done` holds, `timeout`
    // passes or the connection breaks; returns whether `done` held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  private:
    using Clock = std::chrono::steady_clock;
    void runDueTimers();
    void waitForActivity(Clock::time_point deadline);

    Connection& connection_;
    TimerID nextTimer_ = 1;
    // Ordered by due time, then by scheduling order.
    std::map<std::pair<Clock::time_point, TimerID>, std::function<void()>> timers_;
};

}  // namespace tilvar
