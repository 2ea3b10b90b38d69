#include "layout_engine/slot_assigner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

#include "layout_engine/invariant.h"

namespace tilvar {

namespace {

// A later combination must beat the stored one by more than this, so ties
// keep the first one found: lower ids in lower-numbered slots.
constexpr double tieMargin = 1e-12;
constexpr double shapeWeight = 0.3;
constexpr double minSizeWeight = 2;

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
    const Rect& frame = window.frame;
    const double scale = std::max(area.diagonal(), 1.0);
    double total = std::hypot(frame.midX() - slot.midX(), frame.midY() - slot.midY()) / scale;
    if (frame.h > 0 && frame.w / frame.h > 0 && slot.h > 0 && slot.w / slot.h > 0)
        total += shapeWeight * std::abs(std::log((frame.w / frame.h) / (slot.w / slot.h)));
    if (window.minSize) {
        double dx = window.minSize->w - slot.w;
        if (slot.w >= 1) dx /= slot.w;
        double dy = window.minSize->h - slot.h;
        if (slot.h >= 1) dy /= slot.h;
        total += minSizeWeight * (std::max(dx, 0.0) + std::max(dy, 0.0));
    }
    return total;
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
    std::vector<double> costs(k * k);
    for (std::size_t p = 0; p < k; ++p)
        for (std::size_t q = 0; q < k; ++q)
            costs[p * k + q] = cost(windows[index(order[p])], slots[index(freeSlots[q])], area);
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
    std::fill_n(best.begin(), full + 1, infinity);
    std::fill_n(last.begin(), full + 1, static_cast<signed char>(-1));
    best[0] = 0;
    for (unsigned mask = 0; mask < full; ++mask) {
        const double base = best[mask];
        if (!std::isfinite(base)) continue;
        // Windows are placed in order: the next one is number popcount(mask).
        const double* row = &costs[static_cast<std::size_t>(std::popcount(mask)) * k];
        for (unsigned open = ~mask & full; open != 0; open &= open - 1) {
            const int q = std::countr_zero(open);
            const double candidate = base + row[q];
            const unsigned next = mask | (1u << q);
            if (best[next] - tieMargin > candidate) {
                best[next] = candidate;
                last[next] = static_cast<signed char>(q);
            }
        }
    }
    std::vector<std::pair<int, int>> pairs;
    if (last[full] < 0) return pairs;
    pairs.reserve(k);
    for (unsigned mask = full; mask != 0;) {
        const int q = last[mask];
        const int p = std::popcount(mask) - 1;
        pairs.emplace_back(windows[index(p)], slots[index(q)]);
        mask &= ~(1u << q);
    }
    return pairs;
}

}  // namespace tilvar
