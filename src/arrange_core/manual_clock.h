#pragma once

// A clock that moves only when told to: for tests and scripted runs.

#include "arrange_core/monotonic_clock.h"

namespace tilvar {

class ManualClock {
  public:
    Instant now() const { return now_; }
    void advance(Duration by) { now_ += by; }
    // The returned function reads this clock, which must outlive it.
    NowFunction function() const {
        return [this] { return now_; };
    }

  private:
    // Far from zero, so that "one interval before the start" stays positive.
    Instant now_{std::chrono::hours(1000)};
};

}  // namespace tilvar
