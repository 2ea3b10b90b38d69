/*
 * Gives a display a readable description and a hash built from all five fields, so DisplayInfo can
 * key unordered containers.
 */
#include "window_kit/display_info.h"

namespace tilvar {
namespace {

void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

std::string DisplayInfo::description() const {
    return name + " [" + std::to_string(id) + "] frame " + frame.description() + " visible " +
           visibleFrame.description();
}

std::size_t hashValue(const DisplayInfo& display) {
    // Starts from the id's hash. Every field that operator== compares also feeds the hash, so
    // equal displays always hash equal.
    std::size_t seed = std::hash<std::uint32_t>{}(display.id);
    combine(seed, std::hash<std::string>{}(display.uuid));
    combine(seed, std::hash<std::string>{}(display.name));
    combine(seed, hashValue(display.frame));
    combine(seed, hashValue(display.visibleFrame));
    return seed;
}

}  // namespace tilvar
