/*
 * Tables and functions for layout IDs: raw values and titles, which layouts take how many windows,
 * the display shape an area has, and stepping through a plan's candidate list. It also holds
 * hashes for the types that cross the engine's boundary. Each hash folds its fields through
 * combine in declaration order, so two values that compare equal get the same hash.
 */
#include "layout_engine/layout_types.h"

#include <algorithm>
#include <functional>

namespace tilvar {

namespace {

// Both tables follow LayoutID's declaration order, because rawValue and title index them by the
// enum's integer value, so a new layout needs an entry in each at the same position.
constexpr std::array<std::string_view, 7> rawValues{"maximize",    "centered", "columns", "rows",
                                                    "masterStack", "grid",     "bsp"};
constexpr std::array<std::string_view, 7> titles{"Maximize",       "Centered", "Columns", "Rows",
                                                 "Master + Stack", "Grid",     "BSP"};

void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// The defaulted == treats -0.0 and 0.0 as equal, so both are folded to 0.0 to hash alike.
std::size_t hashNumber(double v) {
    return std::hash<double>{}(v == 0 ? 0.0 : v);
}

}  // namespace

std::string_view rawValue(LayoutID layout) {
    return rawValues[static_cast<int>(layout)];
}

std::optional<LayoutID> layoutFromRawValue(std::string_view raw) {
    for (LayoutID id : allLayoutIDs)
        if (rawValue(id) == raw) return id;
    return std::nullopt;
}

std::string_view title(LayoutID layout) {
    return titles[static_cast<int>(layout)];
}

// A count of 0 or below is refused by every layout.
bool supports(LayoutID layout, int count) {
    switch (layout) {
        case LayoutID::maximize:
        case LayoutID::centered:
            return count == 1;
        case LayoutID::bsp:
            return count >= 1 && count <= 6;
        default:
            return count >= 1;
    }
}

// For example, 0.9 becomes 0.8, 0.1 becomes 0.3 and 0.55 stays unchanged.
double LayoutPreferences::clampedMasterRatio() const {
    return std::min(std::max(masterRatio, 0.3), 0.8);
}

// The bounds are strict: with the defaults, an aspect of exactly 2.0 or exactly 1.0 counts as
// landscape.
DisplayShape displayShape(const Rect& area, const LayoutPreferences& p) {
    const double aspect = area.aspect();
    if (aspect > p.ultrawideAspect) return DisplayShape::ultrawide;
    if (aspect < p.portraitAspect) return DisplayShape::portrait;
    return DisplayShape::landscape;
}

// Wraps around the list. With candidates {columns, rows, grid}, grid steps to columns, and a
// layout missing from the list, such as maximize, steps to columns as well.
LayoutID LayoutPlan::nextLayout() const {
    if (candidates.empty()) return layout;
    auto it = std::find(candidates.begin(), candidates.end(), layout);
    if (it == candidates.end()) return candidates.front();
    return ++it == candidates.end() ? candidates.front() : *it;
}

// A layout missing from the list steps to the last candidate, so that previous and next each move
// from outside the list to one end of it.
LayoutID LayoutPlan::previousLayout() const {
    if (candidates.empty()) return layout;
    auto it = std::find(candidates.begin(), candidates.end(), layout);
    if (it == candidates.end()) return candidates.back();
    return it == candidates.begin() ? candidates.back() : *(it - 1);
}

std::size_t hashValue(const WindowInfo& w) {
    std::size_t seed = std::hash<WindowID>{}(w.id);
    combine(seed, hashValue(w.frame));
    // An absent minSize folds in a fixed value in place of a frame hash.
    combine(seed, w.minSize ? hashValue(*w.minSize) : 0x51ed);
    combine(seed, w.isResizable);
    combine(seed, w.isFocused);
    if (w.sizeSteps) {
        const SizeSteps& steps = *w.sizeSteps;
        combine(seed, hashValue(steps.base));
        combine(seed, hashValue(steps.step));
        combine(seed, hashValue(steps.decorations));
        combine(seed, hashNumber(steps.minAspect));
        combine(seed, hashNumber(steps.maxAspect));
    } else {
        combine(seed, 0x57e9);
    }
    return seed;
}

std::size_t hashValue(const LayoutPreferences& p) {
    std::size_t seed = hashNumber(p.gap);
    combine(seed, hashValue(p.outerPadding));
    combine(seed, hashNumber(p.masterRatio));
    combine(seed, p.focusedIsMaster);
    combine(seed, std::hash<int>{}(p.maxWindows));
    combine(seed, hashNumber(p.centeredWidthFraction));
    combine(seed, hashNumber(p.ultrawideAspect));
    combine(seed, hashNumber(p.portraitAspect));
    combine(seed, hashNumber(p.targetCellAspect));
    combine(seed, hashValue(p.minComfortableCell));
    combine(seed, hashNumber(p.ultrawideColumnMinWidth));
    return seed;
}

std::size_t hashValue(const LayoutPlan& plan) {
    std::size_t seed = static_cast<std::size_t>(plan.layout);
    for (LayoutID c : plan.candidates)
        combine(seed, static_cast<std::size_t>(c));
    // frames is a std::map, so its ids come in ascending order and equal maps hash alike.
    for (const auto& [id, frame] : plan.frames) {
        combine(seed, id);
        combine(seed, hashValue(frame));
    }
    for (WindowID id : plan.unplaced)
        combine(seed, id);
    combine(seed, plan.isFeasible);
    for (WindowID id : plan.tooSmall)
        combine(seed, id);
    return seed;
}

}  // namespace tilvar
