#pragma once

// Timers for the single-threaded window layer. The application backs this
// with its own event loop's timers; PollLoop backs it for the command line
// and the tests.

#include <chrono>
#include <cstdint>
#include <functional>

namespace tilvar {

class Scheduler {
  public:
    using TimerID = std::uint64_t;

    virtual ~Scheduler() = default;
    // Runs `task` once, `delay` from now, from the event loop; never from
    // inside this call, even for a zero delay.
    virtual TimerID schedule(std::chrono::milliseconds delay, std::function<void()> task) = 0;
    // Cancelling a timer that already ran, or was never scheduled, does nothing.
    virtual void cancel(TimerID timer) = 0;
};

}  // namespace tilvar
