#pragma once

// How the time of some work grows with its input, measured in one run so that
// the machine's speed cancels out: about 4 when four times the input takes
// four times as long, 16 when it takes the square.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>

namespace tilvar::testing {

// Seconds `work(size)` takes at best of `tries`: a busy machine only ever
// adds time, so the fastest run is the closest to the work's own cost.
inline double fastestSeconds(const std::function<void(std::size_t)>& work, std::size_t size,
                             int tries = 5) {
    double best = 1e9;
    for (int i = 0; i < tries; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(size);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// time(4 * size) / time(size), after one untimed run so that filling caches
// and memory pools does not count against the small size.
inline double growthFactor(const std::function<void(std::size_t)>& work, std::size_t size) {
    work(size);
    const double small = fastestSeconds(work, size);
    const double large = fastestSeconds(work, 4 * size);
    return large / std::max(small, 1e-6);
}

}  // namespace tilvar::testing
