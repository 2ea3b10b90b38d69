/*
 * Hashes a display from its id, then folds in the hashes of its name and visible frame one after
 * another.
 */
#include "arrange_core/window_backend.h"

#include <functional>

namespace tilvar {

std::size_t hashValue(const DisplaySnapshot& display) {
    std::size_t seed = std::hash<std::string>{}(display.id);
    auto combine = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    combine(std::hash<std::string>{}(display.name));
    combine(hashValue(display.visibleFrame));
    return seed;
}

}  // namespace tilvar
