#pragma once

// Stops the program when an internal invariant is broken. Only for
// programming errors; outside input is checked and answered with values.

#include <cstdio>
#include <cstdlib>

namespace tilvar {

[[noreturn]] inline void invariantFailed(const char* message, const char* file, int line) {
    std::fprintf(stderr, "tilvar: invariant broken at %s:%d: %s\n", file, line, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace tilvar

#define TILVAR_INVARIANT(condition, message) \
    ((condition) ? void(0) : ::tilvar::invariantFailed(message, __FILE__, __LINE__))
