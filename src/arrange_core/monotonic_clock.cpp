/*
 * Reads CLOCK_BOOTTIME as a BootClock time point, and turns script seconds into whole nanoseconds
 * by rounding to the nearest one.
 */
#include "arrange_core/monotonic_clock.h"

#include <time.h>

#include <cmath>

namespace tilvar {

BootClock::time_point BootClock::now() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

Duration durationFromSeconds(double seconds) {
    return Duration(static_cast<Duration::rep>(std::llround(seconds * 1e9)));
}

}  // namespace tilvar
