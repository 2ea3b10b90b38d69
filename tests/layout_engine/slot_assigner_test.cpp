/*
 * Checks SlotAssigner. The static cost scores one window in one slot: centre distance divided by
 * the area's diagonal, a 0.3-weighted log shape term, and a doubled minimum-size shortfall. assign
 * returns, for each slot, the index into the caller's window vector of the window placed there. It
 * matches exactly for up to twelve free windows and greedily beyond that. Optionally it pins the
 * first focused window to the first master slot. Ties go to lower ids in lower slots. Random cases
 * compare its result against brute force and against a plain subset search.
 */
#include "layout_engine/slot_assigner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>

namespace tilvar {
namespace {

// Its diagonal, about 2236, divides every centre distance in cost.
const Rect area{0, 0, 2000, 1000};

WindowInfo window(WindowID id, Rect frame) {
    WindowInfo w;
    w.id = id;
    w.frame = frame;
    return w;
}

std::vector<SlotRole> cells(std::size_t n) {
    return std::vector<SlotRole>(n, SlotRole::cell);
}

// assignment[s] is the window index in slot s, so this sums the cost of one whole placement.
double totalCost(const std::vector<WindowInfo>& windows, const std::vector<Rect>& slots,
                 const std::vector<int>& assignment) {
    double total = 0;
    for (std::size_t s = 0; s < slots.size(); ++s)
        total +=
            SlotAssigner::cost(windows[static_cast<std::size_t>(assignment[s])], slots[s], area);
    return total;
}

TEST(SlotCost, TermsAndTheirGuards) {
    const double diagonal = area.diagonal();
    const Rect slot{0, 0, 600, 400};
    struct Row {
        const char* name;
        WindowInfo window;
        Rect slot;
        double expected;
    } rows[] = {
        {"in place", window(1, slot), slot, 0},
        {"distance only", window(1, {300, 400, 600, 400}), slot, 500 / diagonal},
        {"shape", window(1, {0, 0, 1200, 400}), slot,
         std::hypot(300, 0) / diagonal + 0.3 * std::log(2)},
        {"zero-height window has no shape term", window(1, {0, 200, 600, 0}), slot, 0},
        {"zero-height slot has no shape term", window(1, {0, 0, 600, 0}), Rect{0, 0, 600, 0}, 0},
        {"minimum width 900 in 600", {1, slot, Size{900, 0}, true, false}, slot, 2 * (300.0 / 600)},
        {"minimum met", {1, slot, Size{600, 400}, true, false}, slot, 0},
        {"both minimums missed", {1, slot, Size{900, 600}, true, false}, slot, 2 * (0.5 + 0.5)},
        {"slot under a point is not divided",
         {1, {0, 0, 0.5, 400}, Size{10.5, 0}, true, false},
         Rect{0, 0, 0.5, 400},
         2 * 10.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(SlotAssigner::cost(row.window, row.slot, area), row.expected, 1e-12);
    }
    // A tiny area still divides by at least 1.
    EXPECT_DOUBLE_EQ(SlotAssigner::cost(window(1, {3, 4, 0, 0}), Rect{}, Rect{0, 0, 0.1, 0.1}), 5);
}

TEST(SlotAssigner, WindowsStayInTheSlotsTheyAlreadyFill) {
    const std::vector<Rect> slots{{0, 0, 500, 1000}, {508, 0, 700, 1000}, {1216, 0, 784, 1000}};
    // Caller order and ids differ from the slot order on purpose.
    const std::vector<WindowInfo> windows{window(9, slots[2]), window(4, slots[0]),
                                          window(7, slots[1])};
    // Slot 0 gets index 1 (id 4), slot 1 gets index 2 (id 7) and slot 2 gets index 0 (id 9). The
    // result indexes the caller's vector, not ids.
    EXPECT_EQ(SlotAssigner().assign(windows, slots, cells(3), area), (std::vector<int>{1, 2, 0}));
}

// All costs are equal here, and the ids descend 100, 93, …. Sizes 3 and 13 check that the exact
// and the greedy paths break ties the same way.
TEST(SlotAssigner, EqualCostsGiveLowerIdsLowerSlots) {
    const Rect frame{100, 100, 400, 300};
    for (std::size_t n : {3u, 13u}) {
        SCOPED_TRACE(std::to_string(n) + " windows");
        std::vector<WindowInfo> windows;
        for (std::size_t i = 0; i < n; ++i)
            windows.push_back(window(static_cast<WindowID>(100 - i * 7), frame));
        const std::vector<Rect> slots(n, Rect{1000, 500, 400, 300});
        const auto assignment = SlotAssigner().assign(windows, slots, cells(n), area);
        for (std::size_t s = 1; s < n; ++s)
            EXPECT_LT(windows[static_cast<std::size_t>(assignment[s - 1])].id,
                      windows[static_cast<std::size_t>(assignment[s])].id);
    }
}

TEST(SlotAssigner, MinimumSizeOutweighsASmallDistance) {
    const std::vector<Rect> slots{{0, 0, 600, 1000}, {608, 0, 1000, 1000}};
    // The frame's centre is 50 from slot 0 and 758 from slot 1.
    const Rect frame{0, 0, 700, 1000};  // nearer the narrow slot 0
    std::vector<WindowInfo> windows{window(1, frame), window(2, frame)};
    // The two windows are identical, so the tie gives window 1 slot 0.
    EXPECT_EQ(SlotAssigner().assign(windows, slots, cells(2), area), (std::vector<int>{0, 1}));
    // In slot 0 the 300 shortfall costs 2 × 0.5 = 1, which outweighs the 758 / 2236 distance to
    // slot 1.
    windows[0].minSize = Size{900, 0};
    EXPECT_EQ(SlotAssigner().assign(windows, slots, cells(2), area), (std::vector<int>{1, 0}));
}

// In the first row, window 3 takes the master slot, window 2 keeps slot 1 and window 1 moves to
// slot 2. In the fourth, caller order puts window 2 first, so it is pinned. In the last, window 1
// goes to slot 1, the first master, and window 2 drops to slot 0.
TEST(SlotAssigner, PinsTheFirstFocusedWindowToTheFirstMasterSlot) {
    const std::vector<Rect> slots{{0, 0, 1100, 1000}, {1108, 0, 892, 496}, {1108, 504, 892, 496}};
    const std::vector<SlotRole> masterStack{SlotRole::master, SlotRole::stack, SlotRole::stack};
    const std::vector<SlotRole> withTwoMasters{SlotRole::stack, SlotRole::master, SlotRole::master};
    // Window k sits on slot k - 1; window 3 is far from the master slot.
    struct Row {
        const char* name;
        bool pin;
        std::vector<WindowID> focused;
        std::vector<SlotRole> roles;
        std::vector<WindowID> expected;  // window id per slot
        std::vector<WindowID> callerOrder = {1, 2, 3};
    } rows[] = {
        {"pinned", true, {3}, masterStack, {3, 2, 1}},
        {"not asked to pin", false, {3}, masterStack, {1, 2, 3}},
        {"nobody focused", true, {}, masterStack, {1, 2, 3}},
        {"no master slot", true, {3}, cells(3), {1, 2, 3}},
        {"first focused in caller order", true, {1, 2}, masterStack, {2, 1, 3}, {2, 1, 3}},
        {"only the first master slot", true, {1}, withTwoMasters, {2, 1, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<WindowInfo> windows;
        for (WindowID id : row.callerOrder) {
            windows.push_back(window(id, slots[id - 1]));
            windows.back().isFocused =
                std::find(row.focused.begin(), row.focused.end(), id) != row.focused.end();
        }
        std::vector<WindowID> ids;
        // The constructor flag turns pinning on.
        for (int w : SlotAssigner(row.pin).assign(windows, slots, row.roles, area))
            ids.push_back(windows[static_cast<std::size_t>(w)].id);
        EXPECT_EQ(ids, row.expected);
    }
}

// Slots in a row, 150 apart. Window 1 sits between slots 0 and 1, a little
// nearer slot 1; window 2 sits on slot 1; the others sit on their own slots.
// Greedy lets window 1 take slot 1 and pushes window 2 away; the exact
// matching gives slot 1 to window 2.
struct Crowd {
    std::vector<WindowInfo> windows;
    std::vector<Rect> slots;
    std::vector<SlotRole> roles;

    // Window 1's centre is at x 130: 80 from slot 0 and 70 from slot 1. Exact matching costs 80 +
    // 0 against 70 + 150 for the greedy choice. Other ids start at 12, so windows 1 and 2 come
    // first by id.
    explicit Crowd(std::size_t n) : roles(cells(n)) {
        for (std::size_t i = 0; i < n; ++i)
            slots.push_back(Rect{static_cast<double>(i) * 150, 0, 100, 100});
        windows.push_back(window(1, {80, 0, 100, 100}));
        windows.push_back(window(2, slots[1]));
        for (std::size_t i = 2; i < n; ++i)
            windows.push_back(window(static_cast<WindowID>(10 + i), slots[i]));
    }
};

// The last row pins the last window, focused, to the last slot marked master. That leaves twelve
// windows, so exact matching is used again.
TEST(SlotAssigner, ExactUpToTwelveWindowsGreedyBeyond) {
    struct Row {
        const char* name;
        std::size_t count;
        bool pinOne;
        int slotOfWindow1;
    } rows[] = {
        {"12 exact", 12, false, 0},
        {"13 greedy", 13, false, 1},
        {"13 with one pinned leaves 12: exact", 13, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Crowd crowd(row.count);
        if (row.pinOne) {
            crowd.windows.back().isFocused = true;
            crowd.roles.back() = SlotRole::master;
        }
        const auto assignment =
            SlotAssigner(row.pinOne).assign(crowd.windows, crowd.slots, crowd.roles, area);
        // assignment[slot] is the window index, so 0 means window 1.
        EXPECT_EQ(assignment[static_cast<std::size_t>(row.slotOfWindow1)], 0);
        // Window 2 goes to slot 1, or (greedy) to slot 0, the lower of two equal choices.
        EXPECT_EQ(assignment[row.slotOfWindow1 == 0 ? 1 : 0], 1);
        // Every other window keeps its own slot.
        for (std::size_t s = 2; s < row.count; ++s)
            EXPECT_EQ(assignment[s], static_cast<int>(s));
    }
}

TEST(SlotAssigner, ExactMatchingIsOptimal) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0, 1800);
    std::uniform_real_distribution<double> extent(50, 900);
    for (int iteration = 0; iteration < 200; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        // Between 1 and 7 windows, so trying every permutation stays cheap.
        const std::size_t n = 1 + rng() % 7;
        std::vector<WindowInfo> windows;
        std::vector<Rect> slots;
        for (std::size_t i = 0; i < n; ++i) {
            WindowInfo w = window(static_cast<WindowID>(rng() % 1000 * 10 + i),
                                  {coord(rng), coord(rng) / 2, extent(rng), extent(rng)});
            if (rng() % 3 == 0) w.minSize = Size{extent(rng), extent(rng) / 2};
            windows.push_back(w);
            slots.push_back({coord(rng), coord(rng) / 2, extent(rng), extent(rng)});
        }
        const auto assignment = SlotAssigner().assign(windows, slots, cells(n), area);
        std::vector<int> sorted = assignment;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> permutation(n);
        std::iota(permutation.begin(), permutation.end(), 0);
        // The result must be a permutation: each slot filled and no window used twice.
        ASSERT_EQ(sorted, permutation);
        double best = totalCost(windows, slots, permutation);
        while (std::next_permutation(permutation.begin(), permutation.end()))
            best = std::min(best, totalCost(windows, slots, permutation));
        // A 1e-9 allowance absorbs floating-point differences between summation orders.
        EXPECT_LE(totalCost(windows, slots, assignment), best + 1e-9);
    }
}

// The subset search in its plainest form: every cost computed where it is
// used, each set of used slots pushed to its supersets in increasing order.
std::vector<int> plainExactAssignment(const std::vector<WindowInfo>& windows,
                                      const std::vector<Rect>& slots) {
    // Windows are taken in id order. After mask slots are filled, the next window is the one at
    // position popcount(mask).
    const std::size_t k = windows.size();
    std::vector<int> order(k);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return windows[a].id < windows[b].id; });
    // With up to 12 windows this is at most 4096 states.
    const unsigned full = (1u << k) - 1;
    std::vector<double> best(full + 1, std::numeric_limits<double>::infinity());
    std::vector<int> last(full + 1, -1);
    best[0] = 0;
    for (unsigned mask = 0; mask < full; ++mask) {
        if (!std::isfinite(best[mask])) continue;
        const WindowInfo& next = windows[order[std::popcount(mask)]];
        for (unsigned q = 0; q < k; ++q) {
            if (mask & (1u << q)) continue;
            const double candidate = best[mask] + SlotAssigner::cost(next, slots[q], area);
            // Only a gain larger than 1e-12 replaces a stored value, so on near-ties the first
            // path found is kept: smaller masks before larger, lower q first.
            if (best[mask | (1u << q)] - 1e-12 > candidate) {
                best[mask | (1u << q)] = candidate;
                last[mask | (1u << q)] = static_cast<int>(q);
            }
        }
    }
    std::vector<int> assignment(k, -1);
    // Walking back clears the last-filled slot at each step. That slot held the window at position
    // popcount − 1 in id order.
    for (unsigned mask = full; mask != 0; mask &= ~(1u << last[mask]))
        assignment[last[mask]] = order[std::popcount(mask) - 1];
    return assignment;
}

TEST(SlotAssigner, ExactMatchingAgreesWithThePlainSearchIncludingTies) {
    std::mt19937 rng(5);
    for (int iteration = 0; iteration < 300; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        // Up to 12 windows, the largest count the exact path takes.
        const std::size_t n = 1 + rng() % 12;
        std::vector<WindowInfo> windows;
        std::vector<Rect> slots;
        // Coarse positions and sizes, so equal costs are common.
        auto coarse = [&rng] {
            return Rect{static_cast<double>(rng() % 4) * 500, static_cast<double>(rng() % 3) * 300,
                        static_cast<double>(1 + rng() % 2) * 400, 300};
        };
        for (std::size_t i = 0; i < n; ++i) {
            windows.push_back(window(static_cast<WindowID>(rng() % 100 * 16 + i), coarse()));
            if (rng() % 4 == 0) windows.back().minSize = Size{600, 0};
            slots.push_back(coarse());
        }
        EXPECT_EQ(SlotAssigner().assign(windows, slots, cells(n), area),
                  plainExactAssignment(windows, slots));
    }
}

TEST(SlotAssigner, AbsurdFramesStillPlaceEveryWindow) {
    // Costs overflow to infinity; every window must still get a slot.
    const std::vector<WindowInfo> windows{window(1, {1e308, 1e308, 1e308, 1e308}),
                                          window(2, {-1e308, 0, 1e308, 10})};
    const std::vector<Rect> slots{{0, 0, 10, 10}, {20, 0, 10, 10}};
    auto assignment = SlotAssigner().assign(windows, slots, cells(2), area);
    std::sort(assignment.begin(), assignment.end());
    EXPECT_EQ(assignment, (std::vector<int>{0, 1}));
    // No windows and no slots give an empty assignment.
    EXPECT_TRUE(SlotAssigner().assign({}, {}, {}, area).empty());
}

TEST(SlotAssignerDeathTest, MismatchedListsStop) {
    // One window against two slots and two roles stops with this message.
    EXPECT_DEATH(SlotAssigner().assign({window(1, {})}, {Rect{}, Rect{}}, cells(2), area),
                 "one slot and one role per window");
}

}  // namespace
}  // namespace tilvar
