#include "layout_engine/slot_assigner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>

#include "layout_engine/invariant.h"

namespace tilvar {

namespace {

// A later combination must beat the stored one by more than this, so ties
// keep the first one found: lower ids in lower-numbered slots.
constexpr double tieMargin = 1e-12;
constexpr double shapeWeight = 0.3;
constexpr double minSizeWeight = 2;

// The parts of the cost that depend on the window or the slot alone, computed
// once per assignment with exactly the operations of the combined formula.
struct WindowTerms {
    double midX;
    double midY;
    double aspect;
    bool hasAspect;
    std::optional<Size> minSize;

    static WindowTerms of(const WindowInfo& window) {
        const Rect& f = window.frame;
        const double aspect = f.h > 0 ? f.w / f.h : 0;
        return {f.midX(), f.midY(), aspect, f.h > 0 && aspect > 0, window.minSize};
    }
};

struct SlotTerms {
    double midX;
    double midY;
    double aspect;
    bool hasAspect;
    double w;
    double h;

    static SlotTerms of(const Rect& slot) {
        const double aspect = slot.h > 0 ? slot.w / slot.h : 0;
        return {slot.midX(), slot.midY(), aspect, slot.h > 0 && aspect > 0, slot.w, slot.h};
    }
};

double distanceScale(const Rect& area) {
    return std::max(area.diagonal(), 1.0);
}

// Distance between centres relative to the area, aspect mismatch, and the
// shortfall against the window's minimum size.
double combinedCost(const WindowTerms& window, const SlotTerms& slot, double scale) {
    double total = std::hypot(window.midX - slot.midX, window.midY - slot.midY) / scale;
    if (window.hasAspect && slot.hasAspect)
        total += shapeWeight * std::abs(std::log(window.aspect / slot.aspect));
    if (const std::optional<Size>& minSize = window.minSize) {
        double dx = minSize->w - slot.w;
        if (slot.w >= 1) dx /= slot.w;
        double dy = minSize->h - slot.h;
        if (slot.h >= 1) dy /= slot.h;
        total += minSizeWeight * (std::max(dx, 0.0) + std::max(dy, 0.0));
    }
    return total;
}

// Set bits of every mask of up to 12 bits; the hardware instruction is not
// assumed on this target.
constexpr std::array<std::uint8_t, std::size_t{1} << SlotAssigner::exactLimit> bitCounts = [] {
    std::array<std::uint8_t, std::size_t{1} << SlotAssigner::exactLimit> counts{};
    for (std::size_t mask = 1; mask < counts.size(); ++mask)
        counts[mask] = static_cast<std::uint8_t>(counts[mask >> 1] + (mask & 1));
    return counts;
}();

std::size_t index(int i) {
    return static_cast<std::size_t>(i);
}

// Each window in turn takes the cheapest free slot; ties keep the lower slot.
void assignGreedily(const std::vector<WindowInfo>& windows, const std::vector<Rect>& slots,
                    const Rect& area, const std::vector<int>& order, std::vector<int> freeSlots,
                    std::vector<int>& assignment) {
    for (int w : order) {
        std::size_t chosen = 0;
        double chosenCost = 0;
        for (std::size_t i = 0; i < freeSlots.size(); ++i) {
            const double c =
                SlotAssigner::cost(windows[index(w)], slots[index(freeSlots[i])], area);
            if (i == 0 || c < chosenCost) {
                chosen = i;
                chosenCost = c;
            }
        }
        assignment[index(freeSlots[chosen])] = w;
        freeSlots.erase(freeSlots.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
}

}  // namespace

double SlotAssigner::cost(const WindowInfo& window, const Rect& slot, const Rect& area) {
    return combinedCost(WindowTerms::of(window), SlotTerms::of(slot), distanceScale(area));
}

std::vector<int> SlotAssigner::assign(const std::vector<WindowInfo>& windows,
                                      const std::vector<Rect>& slots,
                                      const std::vector<SlotRole>& roles, const Rect& area) const {
    TILVAR_INVARIANT(windows.size() == slots.size() && slots.size() == roles.size(),
                     "assign needs one slot and one role per window");
    if (windows.empty()) return {};
    const std::size_t n = windows.size();
    std::vector<int> assignment(n, -1);
    std::vector<int> freeSlots(n);
    std::iota(freeSlots.begin(), freeSlots.end(), 0);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return windows[index(a)].id < windows[index(b)].id; });

    if (pinFocusedToMaster_) {
        const auto master = std::find(roles.begin(), roles.end(), SlotRole::master);
        const auto focused = std::find_if(windows.begin(), windows.end(),
                                          [](const WindowInfo& w) { return w.isFocused; });
        if (master != roles.end() && focused != windows.end()) {
            const int slot = static_cast<int>(master - roles.begin());
            const int window = static_cast<int>(focused - windows.begin());
            assignment[index(slot)] = window;
            freeSlots.erase(std::find(freeSlots.begin(), freeSlots.end(), slot));
            order.erase(std::find(order.begin(), order.end(), window));
        }
    }

    const std::size_t k = order.size();
    if (k > static_cast<std::size_t>(exactLimit)) {
        assignGreedily(windows, slots, area, order, freeSlots, assignment);
        return assignment;
    }
    // Each cost once, before the subset search reads it 2^k * k times.
    std::vector<SlotTerms> slotTerms;
    slotTerms.reserve(k);
    for (int slot : freeSlots)
        slotTerms.push_back(SlotTerms::of(slots[index(slot)]));
    const double scale = distanceScale(area);
    std::vector<double> costs(k * k);
    for (std::size_t p = 0; p < k; ++p) {
        const WindowTerms window = WindowTerms::of(windows[index(order[p])]);
        for (std::size_t q = 0; q < k; ++q)
            costs[p * k + q] = combinedCost(window, slotTerms[q], scale);
    }
    const auto pairs = optimalMatching(order, freeSlots, costs);
    if (pairs.size() != k) {
        // No finite total (costs overflowed on absurd frames): still place everyone.
        assignGreedily(windows, slots, area, order, freeSlots, assignment);
        return assignment;
    }
    for (const auto& [window, slot] : pairs)
        assignment[index(slot)] = window;
    return assignment;
}

std::vector<std::pair<int, int>> SlotAssigner::optimalMatching(const std::vector<int>& windows,
                                                               const std::vector<int>& slots,
                                                               const std::vector<double>& costs) {
    const std::size_t k = windows.size();
    TILVAR_INVARIANT(
        slots.size() == k && costs.size() == k * k && k <= static_cast<std::size_t>(exactLimit),
        "exact matching needs k windows, k slots, k * k costs, k <= 12");
    if (k == 0) return {};
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr std::size_t maxMasks = std::size_t{1} << exactLimit;
    const unsigned full = (1u << k) - 1;
    // Best total per set of used slot positions, and the position added last.
    std::array<double, maxMasks> best;
    std::array<signed char, maxMasks> last;
    best[0] = 0;
    // Each set of used slots pulls from the sets one slot smaller, in
    // increasing order of those sets (so from its highest bit down): the same
    // candidates, sums and comparisons, in the same order, as pushing each set
    // to its supersets. A source whose best is +infinity needs no skipping:
    // its candidate is +infinity or NaN, and neither passes the comparison.
    std::array<double, exactLimit> candidates;
    std::array<int, exactLimit> positions;
    for (unsigned used = 1; used <= full; ++used) {
        const double* row = &costs[(bitCounts[used] - 1u) * k];
        int count = 0;
        for (unsigned open = used; open != 0; open &= open - 1) {
            const int q = std::countr_zero(open);
            candidates[count] = best[used ^ (1u << q)] + row[q];
            positions[count++] = q;
        }
        // Compared against bestHere - tieMargin, kept ready as the threshold.
        double threshold = infinity;
        int lastHere = -1;
        for (int i = count - 1; i >= 0; --i) {
            if (threshold > candidates[i]) [[unlikely]] {
                threshold = candidates[i] - tieMargin;
                lastHere = positions[i];
            }
        }
        best[used] = lastHere < 0 ? infinity : best[used ^ (1u << lastHere)] + row[lastHere];
        last[used] = static_cast<signed char>(lastHere);
    }
    std::vector<std::pair<int, int>> pairs;
    if (last[full] < 0) return pairs;
    pairs.reserve(k);
    for (unsigned mask = full; mask != 0;) {
        const int q = last[mask];
        const int p = bitCounts[mask] - 1;
        pairs.emplace_back(windows[index(p)], slots[index(q)]);
        mask &= ~(1u << q);
    }
    return pairs;
}

}  // namespace tilvar
