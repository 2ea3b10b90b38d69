/*
 * Checks LayoutEngine::plan end to end on a 1920x1080 screen padded by 8. It covers which layout
 * is used, how many windows are placed, and how rotation, focus and current positions assign
 * windows to slots. It also covers how fixed, minimum-size and stepped windows are framed, and
 * when a layout gives way because it would leave a window smaller than kSmallestUsableWindow.
 * Helpers build windows and contexts, and a seeded run over 300 random contexts checks
 * determinism, counts, containment and non-overlap.
 */
#include "layout_engine/layout_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

namespace tilvar {
namespace {

using L = LayoutID;

const Rect screen{0, 0, 1920, 1080};
// With the default padding this is (8, 8, 1904, 1064), the area the expected frames below are
// measured against.
const Rect padded = screen.inset(Insets::all(8));

WindowInfo window(WindowID id, Rect frame, std::optional<Size> minSize = std::nullopt) {
    // Resizable and not focused. The brace order is id, frame, minSize, isResizable, isFocused.
    return WindowInfo{id, frame, minSize, true, false};
}

LayoutContext context(std::vector<WindowInfo> windows, LayoutPreferences prefs = {}) {
    return LayoutContext{screen, std::move(windows), prefs};
}

// Windows spread over the screen, ids 1..n.
std::vector<WindowInfo> spread(int n) {
    std::vector<WindowInfo> windows;
    for (int i = 0; i < n; ++i)
        windows.push_back(
            window(static_cast<WindowID>(i + 1), {40.0 * i + 10, 25.0 * (i % 5), 600, 400}));
    return windows;
}

// Ids of the placed windows ordered by the left edge of their frames.
std::vector<WindowID> leftToRight(const LayoutPlan& plan) {
    std::vector<std::pair<double, WindowID>> edges;
    for (const auto& [id, frame] : plan.frames)
        edges.emplace_back(frame.x, id);
    // Pairs sort by x, then by id when x is equal.
    std::sort(edges.begin(), edges.end());
    std::vector<WindowID> ids;
    for (const auto& edge : edges)
        ids.push_back(edge.second);
    return ids;
}

TEST(LayoutEngine, NoPlanWithoutWindowsOrArea) {
    const LayoutEngine engine;
    // No windows gives no plan at all, not an empty plan.
    EXPECT_FALSE(engine.plan(context({})));
    LayoutContext narrow = context(spread(2));
    narrow.area = Rect{0, 0, 16, 500};  // exactly the left and right padding
    EXPECT_FALSE(engine.plan(narrow));
    LayoutContext flat = context(spread(2));
    // A height of 16.5 leaves 0.5 after top and bottom padding, which is enough for a plan;
    // exactly 16 leaves nothing.
    flat.area = Rect{0, 0, 500, 16.5};
    EXPECT_TRUE(engine.plan(flat));
    flat.area.h = 16;
    EXPECT_FALSE(engine.plan(flat));
}

TEST(LayoutEngine, WindowLimitListsTheRestAsUnplaced) {
    struct Row {
        const char* name;
        int windows;
        int maxWindows;
        int placed;
    } rows[] = {
        {"limit 0 acts as 1", 4, 0, 1},
        {"negative limit acts as 1", 3, -5, 1},
        {"12 with the default 9", 12, 9, 9},
        {"under the limit", 5, 9, 5},
    };
    // A limit below 1 acts as 1. Windows past the limit go to unplaced in input order, and
    // candidates are worked out for the placed count.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutPreferences prefs;
        prefs.maxWindows = row.maxWindows;
        const auto plan = LayoutEngine().plan(context(spread(row.windows), prefs));
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan->frames.size(), static_cast<std::size_t>(row.placed));
        for (int id = 1; id <= row.placed; ++id)
            EXPECT_TRUE(plan->frames.count(static_cast<WindowID>(id))) << id;
        std::vector<WindowID> unplaced;
        for (int id = row.placed + 1; id <= row.windows; ++id)
            unplaced.push_back(static_cast<WindowID>(id));
        EXPECT_EQ(plan->unplaced, unplaced);
        EXPECT_EQ(plan->candidates, LayoutEngine().candidates(row.placed, screen, prefs));
    }
}

TEST(LayoutEngine, RequestedLayoutIsUsedWhenItSupportsTheCount) {
    struct Row {
        std::optional<LayoutID> requested;
        int windows;
        LayoutID expected;
    } rows[] = {
        {std::nullopt, 3, L::masterStack},
        {L::maximize, 3, L::masterStack},
        {L::bsp, 7, L::grid},
        {L::bsp, 6, L::bsp},
        {L::columns, 9, L::columns},  // not a candidate for 9, still honoured
        {L::centered, 1, L::centered},
    };
    // Maximize does not take 3 windows and bsp does not take 7, so the engine uses another layout
    // there. Columns takes 9 even though it is not among the candidates for 9.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.requested ? rawValue(*row.requested) : "none") + " for " +
                     std::to_string(row.windows));
        const auto plan = LayoutEngine().plan(context(spread(row.windows)), row.requested);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->layout, row.expected);
        // The candidate list depends on the count, area and preferences, not on the request.
        EXPECT_EQ(plan->candidates, LayoutEngine().candidates(row.windows, screen, {}));
    }
}

TEST(LayoutEngine, CandidatesUseThePaddedArea) {
    // 2008 wide is exactly 2:1 after padding (landscape), ultrawide before it.
    LayoutPreferences prefs;
    // With 4 padding on the left and right, 2009 leaves 2001 by 1000, just above the default
    // ultrawideAspect of 2.0. That is enough to put centered first.
    prefs.outerPadding = Insets{0, 4, 0, 4};
    EXPECT_EQ(LayoutEngine().candidates(1, Rect{0, 0, 2008, 1000}, prefs),
              (std::vector<LayoutID>{L::maximize, L::centered}));
    EXPECT_EQ(LayoutEngine().candidates(1, Rect{0, 0, 2009, 1000}, prefs),
              (std::vector<LayoutID>{L::centered, L::maximize}));
}

TEST(LayoutEngine, NonResizableWindowKeepsItsSizeCentredInItsSlot) {
    WindowInfo fixed = window(1, {0, 0, 500, 400});
    fixed.isResizable = false;
    const auto plan = LayoutEngine().plan(context({fixed}), L::maximize);
    ASSERT_TRUE(plan);
    // A 500x400 window centred in (8, 8, 1904, 1064) gets x = 8 + 702 = 710 and y = 8 + 332 = 340.
    EXPECT_EQ(plan->frames.at(1), (Rect{710, 340, 500, 400}));
    EXPECT_TRUE(plan->isFeasible);
}

TEST(LayoutEngine, SizesThatCannotFitMakeThePlanInfeasibleButFramed) {
    struct Row {
        const char* name;
        Size size;
        bool resizable;
        bool feasible;
    } rows[] = {
        {"minimum fits when the other column shrinks", {1200, 300}, true, true},
        {"minimum wider than the area", {1950, 300}, true, false},
        {"minimum taller than the area", {300, 1070}, true, false},
        {"fixed size fits", {1200, 600}, false, true},
        {"fixed size too wide", {2000, 600}, false, false},
    };
    // Two columns share 1904 less one 8 gap, which is 1896. A 1200 minimum leaves 696 for the
    // other column. 1950 is wider than the whole 1904, and 1070 is taller than 1064.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WindowInfo big = window(1, {0, 0, 800, 600});
        if (row.resizable)
            big.minSize = row.size;
        else
            big.frame = Rect{0, 0, row.size.w, row.size.h};
        big.isResizable = row.resizable;
        const auto plan =
            LayoutEngine().plan(context({big, window(2, {1000, 0, 800, 600})}), L::columns);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->isFeasible, row.feasible);
        ASSERT_EQ(plan->frames.size(), 2u);
        if (!row.resizable) {
            // A fixed window is framed at its own size whether or not it fits.
            EXPECT_EQ(plan->frames.at(1).size(), row.size);
            EXPECT_GE(plan->frames.at(1).x, padded.x);  // clamped to the padded area
        } else if (row.feasible) {
            EXPECT_GE(plan->frames.at(1).w, row.size.w);
        }
    }
}

// Windows 1, 2, 3 already fill the three columns, left to right.
std::vector<WindowInfo> inColumns() {
    // 1904 less two gaps is 1888, so each column is 629.33 wide and starts at 8 + (id - 1) *
    // 637.33.
    const double width = (padded.w - 2 * 8) / 3;
    std::vector<WindowInfo> windows;
    for (WindowID id = 1; id <= 3; ++id)
        windows.push_back(
            window(id, {padded.x + (id - 1) * (width + 8), padded.y, width, padded.h}));
    return windows;
}

TEST(LayoutEngine, RotationMovesEveryWindowAlongTheSlots) {
    const std::vector<WindowInfo> windows = inColumns();
    struct Row {
        int rotation;
        std::vector<WindowID> order;
    } rows[] = {
        {0, {1, 2, 3}}, {1, {3, 1, 2}},  {-1, {2, 3, 1}},  {3, {1, 2, 3}},
        {4, {3, 1, 2}}, {-4, {2, 3, 1}}, {301, {3, 1, 2}}, {-299, {3, 1, 2}},
    };
    // Rotation k moves each window k slots to the right, wrapping, and is taken modulo the count.
    // So 3 is no turn, 4 and 301 act as 1, -4 as -1, and -299 as 1, since -299 = -300 + 1.
    for (const Row& row : rows) {
        SCOPED_TRACE("rotation " + std::to_string(row.rotation));
        const auto plan = LayoutEngine().plan(context(windows), L::columns, row.rotation);
        ASSERT_TRUE(plan);
        EXPECT_EQ(leftToRight(*plan), row.order);
    }
}

TEST(LayoutEngine, RotatedSlotsAreSizedForTheirNewWindows) {
    std::vector<WindowInfo> windows = inColumns();
    windows[0].minSize = Size{1000, 200};
    // Rotated by one, window 1 lands in the middle column. Its 1000 minimum follows it there, so
    // that column widens.
    const auto plan = LayoutEngine().plan(context(windows), L::columns, 1);
    ASSERT_TRUE(plan);
    EXPECT_EQ(leftToRight(*plan), (std::vector<WindowID>{3, 1, 2}));
    EXPECT_GE(plan->frames.at(1).w, 1000);
    EXPECT_TRUE(plan->isFeasible);
}

TEST(LayoutEngine, FocusedWindowIsPinnedOnlyWithoutRotation) {
    // Window 3 is focused and sits at the far right; window 1 sits where
    // the master slot will be.
    std::vector<WindowInfo> windows{window(1, {8, 8, 1000, 1064}), window(2, {1100, 8, 800, 500}),
                                    window(3, {1100, 560, 800, 500})};
    windows[2].isFocused = true;
    LayoutPreferences unpinned;
    unpinned.focusedIsMaster = false;
    const LayoutEngine engine;
    // In Master + Stack, the master slot is the leftmost frame.
    auto masterOf = [](const LayoutPlan& plan) { return leftToRight(plan).front(); };

    const auto pinned = engine.plan(context(windows), L::masterStack);
    ASSERT_TRUE(pinned);
    // With focusedIsMaster on by default, focused window 3 takes the master slot even though
    // window 1 already sits there.
    EXPECT_EQ(masterOf(*pinned), 3u);
    // Without pinning, window 1 keeps the master slot because it already covers it.
    EXPECT_EQ(masterOf(*engine.plan(context(windows, unpinned), L::masterStack)), 1u);
    for (int rotation : {1, -1, 3}) {
        SCOPED_TRACE("rotation " + std::to_string(rotation));
        // Under any rotation, the focus preference makes no difference to the whole plan.
        EXPECT_EQ(engine.plan(context(windows), L::masterStack, rotation),
                  engine.plan(context(windows, unpinned), L::masterStack, rotation));
    }
    // A whole turn is no turn, but it was still a rotation: nothing pinned.
    EXPECT_EQ(masterOf(*engine.plan(context(windows), L::masterStack, 3)), 1u);
}

TEST(LayoutEngine, RefinementKeepsTheAssignmentThatMovesLeast) {
    struct Row {
        const char* name;
        std::vector<WindowInfo> windows;
        std::vector<WindowID> expected;
    } rows[] = {
        // The first pass puts 2, 1, 3; re-assigning on the resized slots
        // gives 1, 2, 3, which moves the windows more and is dropped.
        {"earlier pass kept",
         {window(1, {300, 500, 400, 400}), window(2, {200, 400, 600, 300}),
          window(3, {1200, 100, 1200, 700}, Size{1000, 300})},
         {2, 1, 3}},
        // The first pass puts 1, 3, 2; the second gives 1, 2, 3, which
        // moves the windows less and wins.
        {"later pass wins",
         {window(1, {1000, 0, 400, 300}, Size{900, 100}), window(2, {1100, 300, 900, 500}),
          window(3, {1400, 600, 500, 300})},
         {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Three columns. A minimum of 1000 or 900 widens one column, so the slots differ between
        // the two assignment passes.
        const auto plan = LayoutEngine().plan(context(row.windows), L::columns);
        ASSERT_TRUE(plan);
        EXPECT_TRUE(plan->isFeasible);
        EXPECT_EQ(leftToRight(*plan), row.expected);
    }
}

// Window discovery leaves windows under 160x100 out, so a plan that made one
// that small would lose it from the next arrangement.
bool usable(const Rect& frame) {
    // The 0.5 slack lets a frame half a point under the smallest size still count as usable.
    return frame.w + 0.5 >= kSmallestUsableWindow.w && frame.h + 0.5 >= kSmallestUsableWindow.h;
}

TEST(LayoutEngine, ALayoutThatWouldCrushAWindowGivesWay) {
    const Rect laptop{0, 0, 1280, 800};
    const Rect strip{0, 0, 1920, 220};  // ultrawide; two rows would be 99 high
    std::vector<WindowInfo> wideMinimum = spread(2);
    wideMinimum[0].minSize = Size{1750, 0};  // leaves the other 146 wide beside it
    std::vector<WindowInfo> widerMinimum = spread(2);
    // 1904 - 8 - 1850 leaves 46 for the other window, which is too narrow in every candidate on
    // this strip.
    widerMinimum[0].minSize = Size{1850, 0};
    // Rows 99 high, but neither window would get lower than 120.
    std::vector<WindowInfo> tallMinimums = spread(2);
    tallMinimums[0].minSize = Size{0, 120};
    tallMinimums[1].minSize = Size{0, 120};
    struct Row {
        const char* name;
        Rect area;
        std::vector<WindowInfo> windows;
        std::optional<LayoutID> requested;
        LayoutID expected;
        std::vector<LayoutID> usable;
        std::vector<WindowID> tooSmall;
    } rows[] = {
        {"Master + Stack of 9 on a laptop: stack 91 high",
         laptop,
         spread(9),
         L::masterStack,
         L::grid,
         {L::grid},
         {}},
        {"the automatic choice there", laptop, spread(9), std::nullopt, L::grid, {L::grid}, {}},
        {"Master + Stack of 9 on 1920x1080: stack 126 high",
         screen,
         spread(9),
         L::masterStack,
         L::masterStack,
         {L::grid, L::masterStack},
         {}},
        {"a minimum crushing the neighbour in columns and Master + Stack",
         screen,
         wideMinimum,
         std::nullopt,
         L::rows,
         {L::rows},
         {}},
        {"requested columns there", screen, wideMinimum, L::columns, L::rows, {L::rows}, {}},
        {"none fits: the crushed window stays out",
         strip,
         widerMinimum,
         L::columns,
         L::columns,
         {},
         {2}},
        {"none fits, first candidate", strip, widerMinimum, std::nullopt, L::columns, {}, {2}},
        {"windows whose minimums keep them usable are not crushed",
         strip,
         tallMinimums,
         L::rows,
         L::rows,
         {L::columns, L::masterStack, L::rows},
         {}},
    };
    // A requested layout that would crush a window gives way to a usable candidate. When no
    // candidate is usable, the request (or else the first candidate) is kept, and the crushed
    // windows go to tooSmall without a frame. A stack of eight is (784 - 56) / 8 = 91 high on the
    // laptop and (1064 - 56) / 8 = 126 on 1080.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutContext c = context(row.windows);
        c.area = row.area;
        const auto plan = LayoutEngine().plan(c, row.requested);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->layout, row.expected);
        EXPECT_EQ(plan->tooSmall, row.tooSmall);
        // usableCandidates lists the candidates in which no window would be crushed. It is empty
        // in the strip rows that fall back.
        EXPECT_EQ(LayoutEngine().usableCandidates(c), row.usable);
        // Every window within the limit is either framed or listed as too small, never both.
        EXPECT_EQ(plan->frames.size() + plan->tooSmall.size(), row.windows.size());
        for (WindowID id : plan->tooSmall)
            EXPECT_EQ(plan->frames.count(id), 0u) << id;
        for (const WindowInfo& w : row.windows) {
            if (!plan->frames.count(w.id)) continue;
            const Rect& frame = plan->frames.at(w.id);
            // A window never ends up smaller than its minimum, so usability is judged on the
            // larger of frame and minimum on each side.
            const Size least = w.minSize.value_or(Size::zero());
            EXPECT_TRUE(
                usable({frame.x, frame.y, std::max(frame.w, least.w), std::max(frame.h, least.h)}))
                << w.id << " " << frame.description();
        }
    }
}

// A window that takes only certain sizes gets the largest that fits its
// slot, the sliver on the side of its neighbour.
TEST(LayoutEngine, TerminalsGetTheSizesTheyCanTake) {
    // Base 10x36, steps of 6x13, decorations 2x24, and both aspects 0.
    const SizeSteps terminal{{10, 36}, {6, 13}, {2, 24}, 0, 0};
    std::vector<WindowInfo> windows = spread(3);
    windows[0].sizeSteps = terminal;
    windows[1].sizeSteps = terminal;
    windows[2].sizeSteps = terminal;
    windows[2].isResizable = false;  // keeps its own size whatever its steps
    const auto plan = LayoutEngine().plan(context(windows), L::columns);
    ASSERT_TRUE(plan);
    // Columns of (1904 - 16) / 3 = 629.33: 628 wide (103 cells), 1063 high (79 rows).
    const double column = (1904.0 - 16) / 3;
    const std::vector<WindowID> order = leftToRight(*plan);
    ASSERT_EQ(order.size(), 3u);
    std::map<WindowID, Rect> slots;
    for (std::size_t i = 0; i < 3; ++i)
        slots[order[i]] = Rect{8 + i * (column + 8), 8, column, 1064};
    for (WindowID id : {WindowID{1}, WindowID{2}}) {
        const Rect& frame = plan->frames.at(id);
        const Rect& slot = slots.at(id);
        SCOPED_TRACE("window " + std::to_string(id) + " in " + slot.description());
        EXPECT_DOUBLE_EQ(frame.w, 628);
        EXPECT_DOUBLE_EQ(frame.h, 1063);
        EXPECT_DOUBLE_EQ(frame.y, 8);
        // Only the last column's right edge lies on the margin.
        EXPECT_DOUBLE_EQ(frame.x, slot.maxX() >= 1911.5 ? slot.maxX() - 628 : slot.x);
    }
    EXPECT_EQ(plan->frames.at(3).size(), windows[2].frame.size());
}

// Random but reproducible contexts: a mix of sizes, minimums, fixed windows,
// limits, layouts and rotations.
LayoutContext randomContext(std::mt19937& rng, std::optional<LayoutID>& layout, int& rotation) {
    std::uniform_real_distribution<double> unit(0, 1);
    LayoutContext c;
    // Origins range from -100 to 100 across and 0 to 100 down; sizes range from 800 to 3800 wide
    // and 600 to 2200 high.
    c.area = Rect{unit(rng) * 200 - 100, unit(rng) * 100, 800 + unit(rng) * 3000,
                  600 + unit(rng) * 1600};
    // Limits of 1 to 13 against 1 to 14 windows, so some runs leave windows unplaced.
    c.preferences.maxWindows = 1 + static_cast<int>(rng() % 13);
    c.preferences.gap = static_cast<double>(rng() % 3) * 6;
    c.preferences.focusedIsMaster = rng() % 2 == 0;
    const int count = 1 + static_cast<int>(rng() % 14);
    for (int i = 0; i < count; ++i) {
        WindowInfo w;
        // Ids fall from 1000 in steps of 13, so input order is the reverse of id order, and all
        // ids stay distinct and positive.
        w.id = static_cast<WindowID>(1000 - 13 * i);
        w.frame = Rect{c.area.x + unit(rng) * c.area.w, c.area.y + unit(rng) * c.area.h,
                       100 + unit(rng) * 1200, 80 + unit(rng) * 900};
        // A third of the windows get a minimum; about one in six is fixed, one in five focused and
        // one in four stepped.
        if (rng() % 3 == 0) w.minSize = Size{unit(rng) * 700, unit(rng) * 500};
        w.isResizable = rng() % 6 != 0;
        w.isFocused = rng() % 5 == 0;
        if (rng() % 4 == 0)
            w.sizeSteps = SizeSteps{
                {10 + unit(rng) * 20, 10 + unit(rng) * 40},
                {1 + static_cast<double>(rng() % 12), 1 + static_cast<double>(rng() % 20)},
                {2, 24},
                rng() % 3 == 0 ? 1.2 : 0,
                rng() % 3 == 0 ? 2.0 : 0};
        c.windows.push_back(w);
    }
    // A third of the runs leave the layout choice to the engine.
    layout = rng() % 3 == 0 ? std::nullopt
                            : std::optional<LayoutID>(allLayoutIDs[rng() % allLayoutIDs.size()]);
    // Half the runs use no rotation; the rest use a turn from -4 to 4.
    rotation = rng() % 2 == 0 ? 0 : static_cast<int>(rng() % 9) - 4;
    return c;
}

TEST(LayoutEngine, InvariantsOnRandomContexts) {
    std::mt19937 rng(2024);
    const LayoutEngine engine;
    int feasibleSeen = 0;
    int infeasibleSeen = 0;
    int usableSeen = 0;
    int tooSmallSeen = 0;
    for (int iteration = 0; iteration < 300; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        std::optional<LayoutID> layout;
        int rotation = 0;
        const LayoutContext c = randomContext(rng, layout, rotation);
        const auto plan = engine.plan(c, layout, rotation);
        ASSERT_TRUE(plan);
        // Planning the same context twice must give an equal plan.
        EXPECT_EQ(engine.plan(c, layout, rotation), plan);

        // Only the first windows up to the effective limit are placed, in input order.
        const std::size_t placed =
            std::min(c.windows.size(), static_cast<std::size_t>(c.preferences.windowLimit()));
        const auto& tooSmall = plan->tooSmall;
        ASSERT_EQ(plan->frames.size() + tooSmall.size(), placed);
        ASSERT_EQ(plan->unplaced.size(), c.windows.size() - placed);
        // tooSmall comes out in ascending id order, whatever the input order.
        EXPECT_TRUE(std::is_sorted(tooSmall.begin(), tooSmall.end()));
        for (std::size_t i = 0; i < c.windows.size(); ++i) {
            const bool framed = plan->frames.count(c.windows[i].id) == 1;
            const bool small =
                std::find(tooSmall.begin(), tooSmall.end(), c.windows[i].id) != tooSmall.end();
            EXPECT_EQ(framed || small, i < placed) << "window " << i;
            EXPECT_FALSE(framed && small) << "window " << i;
            // Only resizable windows can be left out as too small; fixed windows are always
            // framed.
            EXPECT_TRUE(!small || c.windows[i].isResizable) << "window " << i;
            if (i >= placed) {
                EXPECT_EQ(plan->unplaced[i - placed], c.windows[i].id);
            }
        }
        EXPECT_FALSE(plan->candidates.empty());
        // Windows are left out only when every candidate would crush one.
        if (rotation == 0 && !tooSmall.empty()) {
            EXPECT_TRUE(engine.usableCandidates(c).empty());
        }
        (tooSmall.empty() ? usableSeen : tooSmallSeen)++;

        const Rect area = c.area.inset(c.preferences.outerPadding);
        std::vector<Rect> resizable;
        for (std::size_t i = 0; i < placed; ++i) {
            const WindowInfo& w = c.windows[i];
            if (!plan->frames.count(w.id)) continue;
            const Rect& frame = plan->frames.at(w.id);
            if (w.isResizable) {
                resizable.push_back(frame);
                // The window ends at least this large: its frame, or its minimum.
                const Size least = w.minSize.value_or(Size::zero());
                EXPECT_GE(std::max(frame.w, least.w) + 0.5, kSmallestUsableWindow.w)
                    << frame.description();
                EXPECT_GE(std::max(frame.h, least.h) + 0.5, kSmallestUsableWindow.h)
                    << frame.description();
            } else {
                // A fixed window's frame always keeps the window's current size.
                EXPECT_EQ(frame.size(), w.frame.size());
            }
            if (plan->isFeasible) {
                // Feasible plans keep resizable frames inside the padded area within 1e-6, and
                // fixed ones within half a point.
                EXPECT_TRUE(area.contains(frame, w.isResizable ? 1e-6 : 0.5))
                    << frame.description() << " outside " << area.description();
            }
        }
        // Only resizable frames are checked for overlap. A fixed window keeps its own size, which
        // can exceed its slot, as the fixed-size-too-wide row shows.
        for (std::size_t a = 0; a < resizable.size(); ++a)
            for (std::size_t b = a + 1; b < resizable.size(); ++b)
                EXPECT_FALSE(resizable[a].overlaps(resizable[b]))
                    << resizable[a].description() << " and " << resizable[b].description();
        (plan->isFeasible ? feasibleSeen : infeasibleSeen)++;
    }
    // The sample must exercise both outcomes to mean anything.
    EXPECT_GT(feasibleSeen, 30);
    EXPECT_GT(infeasibleSeen, 30);
    EXPECT_GT(usableSeen, 30);
    // At least one run must leave a window out; the usable count is printed to show the spread.
    EXPECT_GT(tooSmallSeen, 0) << usableSeen;
}

}  // namespace
}  // namespace tilvar
