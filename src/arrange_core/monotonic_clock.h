#pragma once

// The only time source of the arrange state machine. CLOCK_BOOTTIME keeps
// counting while the machine sleeps, so a press before a suspend and one after
// it are never mistaken for a quick repeat (steady_clock stops during suspend).

#include <chrono>
#include <functional>

namespace tilvar {

struct BootClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<BootClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;
};

using Instant = BootClock::time_point;
using Duration = std::chrono::nanoseconds;
using NowFunction = std::function<Instant()>;

// Whole nanoseconds, rounded to nearest, so that scripted times compare exactly.
Duration durationFromSeconds(double seconds);

}  // namespace tilvar
