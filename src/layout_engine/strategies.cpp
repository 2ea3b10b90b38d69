/*
 * Ranks the layouts that suit a window count and display shape, and builds the layout tree for the
 * chosen one. candidates picks a row from a static table by count, with 7 and above sharing the
 * last row, and a list within it by display shape. For ultrawide areas with 4 or 5 windows whose
 * columns would be too narrow, it swaps in a list that starts with grid. It then drops layouts
 * that supports rejects. tree dispatches to builders that read the stored preferences; the grid
 * builder takes its row count from gridDimensions. A portrait area (width below height) turns the
 * master-stack and spiral splits vertical.
 */
#include "layout_engine/strategies.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "layout_engine/invariant.h"

namespace tilvar {

namespace {

using L = LayoutID;

// Score margin a larger grid must beat, so ties keep fewer rows.
constexpr double gridTieMargin = 1e-9;

// Three lists ordered best first, one per display shape; candidates reads only the one matching
// displayShape.
struct CandidateRow {
    std::vector<LayoutID> landscape;
    std::vector<LayoutID> ultrawide;
    std::vector<LayoutID> portrait;
};

// Rows for 1 to 6 windows; the last row serves every larger count.
const std::vector<CandidateRow>& candidateTable() {
    // Built once on first use and only read afterwards. A listed layout can still be dropped by
    // supports for a given count.
    static const std::vector<CandidateRow> table{
        {{L::maximize, L::centered}, {L::centered, L::maximize}, {L::maximize, L::centered}},
        {{L::columns, L::masterStack, L::rows},
         {L::columns, L::masterStack, L::rows},
         {L::rows, L::columns}},
        {{L::masterStack, L::columns, L::rows},
         {L::columns, L::masterStack, L::rows},
         {L::rows, L::masterStack, L::columns}},
        {{L::grid, L::masterStack, L::columns},
         {L::columns, L::grid, L::masterStack},
         {L::grid, L::rows, L::masterStack}},
        {{L::grid, L::masterStack, L::bsp},
         {L::columns, L::grid, L::masterStack},
         {L::grid, L::masterStack, L::bsp}},
        {{L::grid, L::masterStack, L::bsp},
         {L::grid, L::masterStack, L::bsp},
         {L::grid, L::masterStack, L::bsp}},
        {{L::grid, L::masterStack}, {L::grid, L::masterStack}, {L::grid, L::masterStack}},
    };
    return table;
}

// Ultrawide displays give up on columns when they would be too narrow.
const std::vector<LayoutID>& narrowUltrawideRow(int count) {
    // Both lists are static, so the returned reference stays valid. Any count other than 4 gets
    // the five-window order.
    static const std::vector<LayoutID> four{L::grid, L::columns, L::masterStack};
    static const std::vector<LayoutID> five{L::grid, L::masterStack, L::columns};
    return count == 4 ? four : five;
}

// A square area counts as landscape, so its splits stay horizontal.
bool isPortraitOriented(const Rect& area) {
    return area.w < area.h;
}

}  // namespace

std::vector<LayoutID> Strategies::candidates(int count, const Rect& area) const {
    if (count <= 0) return {};
    const DisplayShape shape = displayShape(area, preferences_);
    const auto& table = candidateTable();
    // Index is count clamped to 7, minus one: 9 windows give min(9, 7) - 1 = 6, the last row, and
    // 1 window gives row 0.
    const CandidateRow& row = table[static_cast<std::size_t>(std::min(count, 7) - 1)];
    const std::vector<LayoutID>* list = &row.landscape;
    if (shape == DisplayShape::portrait) list = &row.portrait;
    if (shape == DisplayShape::ultrawide) {
        list = &row.ultrawide;
        if (count == 4 || count == 5) {
            const double n = count;
            // Width of one column after the gaps between n columns. For example, width 3440, gap
            // 10 and 5 windows give (3440 - 40) / 5 = 680; if that is below
            // ultrawideColumnMinWidth, the narrow row is used.
            const double columnWidth = (area.w - (n - 1) * preferences_.gap) / n;
            if (columnWidth < preferences_.ultrawideColumnMinWidth)
                list = &narrowUltrawideRow(count);
        }
    }
    std::vector<LayoutID> result;
    // Filtering keeps the table order, so the result stays best first. It is empty when supports
    // rejects every entry.
    for (LayoutID id : *list)
        if (supports(id, count)) result.push_back(id);
    return result;
}

LayoutNode Strategies::tree(LayoutID layout, int count, const Rect& area) const {
    // maximize and centered build one master leaf whatever the count; the table offers them only
    // in the row for one window.
    TILVAR_INVARIANT(count >= 1, "a layout tree needs at least one window");
    switch (layout) {
        case LayoutID::maximize:
            return LayoutNode::leaf(SlotRole::master);
        case LayoutID::centered:
            return centeredTree();
        case LayoutID::columns:
            return LayoutNode::even(Axis::horizontal, count, SlotRole::cell);
        case LayoutID::rows:
            return LayoutNode::even(Axis::vertical, count, SlotRole::cell);
        case LayoutID::masterStack:
            return masterStackTree(count, area);
        case LayoutID::grid: {
            const GridDimensions grid = gridDimensions(count, area);
            return gridTree(count, grid.cols, grid.rows);
        }
        case LayoutID::bsp:
            return bspTree(count, isPortraitOriented(area) ? Axis::vertical : Axis::horizontal);
    }
    // Reached only for a value outside the listed enumerators; the invariant stops the program, so
    // no tree is returned.
    TILVAR_INVARIANT(false, "unknown layout");
}

LayoutNode Strategies::centeredTree() const {
    // The fraction is clamped to 0.2..1. For example, 0.6 gives side 0.2 and weights 0.2, 0.6,
    // 0.2. At 1 the side is 0, and a lone master leaf replaces zero-width spacers.
    const double fraction = std::min(std::max(preferences_.centeredWidthFraction, 0.2), 1.0);
    const double side = (1 - fraction) * 0.5;
    if (side <= 0) return LayoutNode::leaf(SlotRole::master);
    return LayoutNode::split(
        Axis::horizontal,
        {LayoutNode::spacer(), LayoutNode::leaf(SlotRole::master), LayoutNode::spacer()},
        {side, fraction, side});
}

LayoutNode Strategies::masterStackTree(int count, const Rect& area) const {
    if (count == 1) return LayoutNode::leaf(SlotRole::master);
    const double ratio = preferences_.clampedMasterRatio();
    const Axis axis = isPortraitOriented(area) ? Axis::vertical : Axis::horizontal;
    // The stack runs across the master split, so a landscape area gets the master beside a column
    // of count - 1 stacked cells. That makes count leaves in all.
    LayoutNode stack = LayoutNode::even(flipped(axis), count - 1, SlotRole::stack);
    return LayoutNode::split(axis, {LayoutNode::leaf(SlotRole::master), std::move(stack)},
                             {ratio, 1 - ratio});
}

GridDimensions Strategies::gridDimensions(int count, const Rect& area) const {
    TILVAR_INVARIANT(count >= 1, "a grid needs at least one window");
    const double n = count;
    const double gap = preferences_.gap;
    const Size comfortable = preferences_.minComfortableCell;
    double bestScore = std::numeric_limits<double>::infinity();
    GridDimensions best{1, 1};
    // Tries every row count, with c = ceil(count / r) columns. For example, 5 windows at r = 2
    // give c = 3 and one empty cell.
    for (int r = 1; r <= count; ++r) {
        const int c = (count + r - 1) / r;
        const double cw = (area.w - (c - 1) * gap) / c;
        const double ch = (area.h - (r - 1) * gap) / r;
        // Skips shapes whose gaps use up the whole area. If every shape is skipped, best stays (1,
        // 1).
        if (!(cw > 0 && ch > 0)) continue;
        // The log term scores cells twice too wide and twice too tall the same (log 2). The second
        // term charges half the share of empty cells, 0.1 for 5 windows in 3x2. The last two terms
        // charge the relative shortfall below the comfortable cell size in each dimension.
        const double score = std::abs(std::log((cw / ch) / preferences_.targetCellAspect)) +
                             0.5 * (c * r - count) / n +
                             std::max(0.0, (comfortable.w - cw) / comfortable.w) +
                             std::max(0.0, (comfortable.h - ch) / comfortable.h);
        // Rows ascend, so the first r to reach a score keeps it. A later r replaces it only by
        // scoring lower by more than the margin.
        if (bestScore - gridTieMargin > score) {
            bestScore = score;
            best = {c, r};
        }
    }
    return best;
}

LayoutNode Strategies::gridTree(int count, int /*cols*/, int rows) const {
    // Clamping rows to 1..count avoids empty rows and division by zero. For example, 7 windows in
    // 3 rows give base 2 and extra 1, so the rows hold 3, 2 and 2 cells.
    const int rowCount = std::max(std::min(rows, count), 1);
    const int base = count / rowCount;
    const int extra = count % rowCount;
    std::vector<LayoutNode> rowNodes;
    rowNodes.reserve(static_cast<std::size_t>(rowCount));
    for (int i = 0; i < rowCount; ++i)
        rowNodes.push_back(
            LayoutNode::even(Axis::horizontal, base + (i < extra ? 1 : 0), SlotRole::cell));
    // A single row is returned as is, without a vertical split around it.
    if (rowCount == 1) return rowNodes.front();
    // The size is taken first because rowNodes is moved within the same call, and the order of
    // argument evaluation is unspecified.
    const auto weightCount = rowNodes.size();
    return LayoutNode::split(Axis::vertical, std::move(rowNodes),
                             std::vector<double>(weightCount, 1.0));
}

LayoutNode Strategies::bspTree(int count, Axis axis) const {
    TILVAR_INVARIANT(count >= 1, "a spiral needs at least one window");
    // Each level gives one leaf half of its space and recurses on the other half with the axis
    // flipped. For example, 3 windows in landscape give one half on the left and the right half
    // split into two quarters along the vertical axis. Recursion depth equals count.
    if (count == 1) return LayoutNode::leaf(SlotRole::cell);
    return LayoutNode::split(
        axis, {LayoutNode::leaf(SlotRole::cell), bspTree(count - 1, flipped(axis))}, {1, 1});
}

}  // namespace tilvar
