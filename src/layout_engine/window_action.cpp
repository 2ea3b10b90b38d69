/*
 * Describes every window action through one compile-time table with a row per action: its raw
 * value, title, group and base span. Lookups by action index the table with the enum's value. Two
 * static_asserts keep that direct index valid by requiring the same length as the enum and each
 * row at its action's position. Reverse lookups from raw strings scan linearly. span makes the
 * four edge halves depend on the repeat count, and unitRect turns the span at count 0 into a
 * rectangle, with two fixed rectangles for actions that have no span.
 */
#include "layout_engine/window_action.h"

namespace tilvar {

namespace {

// Shared by the thirds, sixths and cycling fractions; constexpr so the table below can be a
// constant.
constexpr double third = 1.0 / 3.0;
constexpr double twoThirds = 2.0 / 3.0;
constexpr double sixth = 1.0 / 6.0;
constexpr double fiveSixths = 5.0 / 6.0;

struct ActionRow {
    WindowAction action;
    // The persisted string, matched exactly by windowActionFromRawValue.
    std::string_view raw;
    std::string_view title;
    WindowActionGroup group;
    // When false, the span field is ignored; those rows leave it at the struct defaults.
    bool hasSpan;
    WindowActionSpan span;  // minX, maxX, minY, maxY; the span at repeat count 0
};

using G = WindowActionGroup;
using A = WindowAction;

// One row per action, in declaration order (checked below).
constexpr ActionRow rows[] = {
    {A::leftHalf, "leftHalf", "Left", G::halves, true, {0, 0.5, 0, 1}},
    {A::rightHalf, "rightHalf", "Right", G::halves, true, {0.5, 1, 0, 1}},
    {A::centerHalf, "centerHalf", "Center", G::halves, true, {0.25, 0.75, 0, 1}},
    {A::topHalf, "topHalf", "Top", G::halves, true, {0, 1, 0, 0.5}},
    {A::bottomHalf, "bottomHalf", "Bottom", G::halves, true, {0, 1, 0.5, 1}},
    {A::topLeft, "topLeft", "Top Left", G::corners, true, {0, 0.5, 0, 0.5}},
    {A::topRight, "topRight", "Top Right", G::corners, true, {0.5, 1, 0, 0.5}},
    {A::bottomLeft, "bottomLeft", "Bottom Left", G::corners, true, {0, 0.5, 0.5, 1}},
    {A::bottomRight, "bottomRight", "Bottom Right", G::corners, true, {0.5, 1, 0.5, 1}},
    {A::firstThird, "firstThird", "First Third", G::thirds, true, {0, third, 0, 1}},
    {A::centerThird, "centerThird", "Center Third", G::thirds, true, {third, twoThirds, 0, 1}},
    {A::lastThird, "lastThird", "Last Third", G::thirds, true, {twoThirds, 1, 0, 1}},
    {A::firstTwoThirds,
     "firstTwoThirds",
     "First Two Thirds",
     G::thirds,
     true,
     {0, twoThirds, 0, 1}},
    {A::centerTwoThirds,
     "centerTwoThirds",
     "Center Two Thirds",
     G::thirds,
     true,
     {sixth, fiveSixths, 0, 1}},
    {A::lastTwoThirds, "lastTwoThirds", "Last Two Thirds", G::thirds, true, {third, 1, 0, 1}},
    {A::firstFourth, "firstFourth", "First Fourth", G::fourths, true, {0, 0.25, 0, 1}},
    {A::secondFourth, "secondFourth", "Second Fourth", G::fourths, true, {0.25, 0.5, 0, 1}},
    {A::thirdFourth, "thirdFourth", "Third Fourth", G::fourths, true, {0.5, 0.75, 0, 1}},
    {A::lastFourth, "lastFourth", "Last Fourth", G::fourths, true, {0.75, 1, 0, 1}},
    {A::firstThreeFourths,
     "firstThreeFourths",
     "First Three Fourths",
     G::fourths,
     true,
     {0, 0.75, 0, 1}},
    {A::lastThreeFourths,
     "lastThreeFourths",
     "Last Three Fourths",
     G::fourths,
     true,
     {0.25, 1, 0, 1}},
    {A::topLeftSixth, "topLeftSixth", "Top Left Sixth", G::sixths, true, {0, third, 0, 0.5}},
    {A::topCenterSixth,
     "topCenterSixth",
     "Top Center Sixth",
     G::sixths,
     true,
     {third, twoThirds, 0, 0.5}},
    {A::topRightSixth, "topRightSixth", "Top Right Sixth", G::sixths, true, {twoThirds, 1, 0, 0.5}},
    {A::bottomLeftSixth,
     "bottomLeftSixth",
     "Bottom Left Sixth",
     G::sixths,
     true,
     {0, third, 0.5, 1}},
    {A::bottomCenterSixth,
     "bottomCenterSixth",
     "Bottom Center Sixth",
     G::sixths,
     true,
     {third, twoThirds, 0.5, 1}},
    {A::bottomRightSixth,
     "bottomRightSixth",
     "Bottom Right Sixth",
     G::sixths,
     true,
     {twoThirds, 1, 0.5, 1}},
    {A::maximize, "maximize", "Maximize", G::size, true, {0, 1, 0, 1}},
    {A::almostMaximize, "almostMaximize", "Almost Maximize", G::size, false, {}},
    {A::maximizeHeight, "maximizeHeight", "Maximize Height", G::size, false, {}},
    {A::larger, "larger", "Larger", G::size, false, {}},
    {A::smaller, "smaller", "Smaller", G::size, false, {}},
    {A::center, "center", "Move to Center", G::move, false, {}},
    {A::moveLeft, "moveLeft", "Move Left", G::move, false, {}},
    {A::moveRight, "moveRight", "Move Right", G::move, false, {}},
    {A::moveUp, "moveUp", "Move Up", G::move, false, {}},
    {A::moveDown, "moveDown", "Move Down", G::move, false, {}},
    {A::restore, "restore", "Restore", G::display, false, {}},
    {A::nextDisplay, "nextDisplay", "Next Display", G::display, false, {}},
    {A::previousDisplay, "previousDisplay", "Previous Display", G::display, false, {}},
};

// Adding an enumerator without a row fails to compile here.
static_assert(std::size(rows) == kWindowActionCount);

// Evaluated at compile time, so rows out of order stop the build.
constexpr bool rowsFollowDeclarationOrder() {
    for (int i = 0; i < kWindowActionCount; ++i)
        if (static_cast<int>(rows[i].action) != i) return false;
    return true;
}
static_assert(rowsFollowDeclarationOrder());

// Indexed by the group's enum value, so the order has to follow the WindowActionGroup declaration.
constexpr std::string_view groupRawValues[] = {"halves", "corners", "thirds", "fourths",
                                               "sixths", "size",    "move",   "display"};

// The direct index is valid because the asserts above place each action at its own value.
const ActionRow& row(WindowAction action) {
    return rows[static_cast<int>(action)];
}

// The share of the area that an edge half covers after k presses.
double cyclingFraction(int repeatCount) {
    constexpr double fractions[] = {0.5, twoThirds, third};
    // Maps any count, negatives included, onto 0..2. For example, k = -1 gives (-1 + 3) % 3 = 2, a
    // third, and k = 4 gives 1, two thirds.
    const int i = ((repeatCount % 3) + 3) % 3;
    return fractions[i];
}

}  // namespace

std::string_view rawValue(WindowAction action) {
    return row(action).raw;
}

// Scans every row and compares exactly, so letter case must match.
std::optional<WindowAction> windowActionFromRawValue(std::string_view raw) {
    for (const ActionRow& r : rows)
        if (r.raw == raw) return r.action;
    return std::nullopt;
}

std::string_view title(WindowAction action) {
    return row(action).title;
}

WindowActionGroup group(WindowAction action) {
    return row(action).group;
}

std::string_view rawValue(WindowActionGroup group) {
    return groupRawValues[static_cast<int>(group)];
}

std::optional<WindowActionGroup> windowActionGroupFromRawValue(std::string_view raw) {
    // Goes through rawValue for each group, so it accepts exactly the strings in groupRawValues.
    for (WindowActionGroup g : allWindowActionGroups)
        if (rawValue(g) == raw) return g;
    return std::nullopt;
}

std::optional<WindowActionSpan> span(WindowAction action, int repeatCount) {
    const ActionRow& r = row(action);
    // Actions without a span return here before the repeat count is used.
    if (!r.hasSpan) return std::nullopt;
    const double f = cyclingFraction(repeatCount);
    switch (action) {
        // Only these four cycle. For example, rightHalf at repeat 1 has f = 2/3 and spans 1/3..1.
        // centerHalf and every other spanned action keep their table span.
        case WindowAction::leftHalf:
            return WindowActionSpan{0, f, 0, 1};
        case WindowAction::rightHalf:
            return WindowActionSpan{1 - f, 1, 0, 1};
        case WindowAction::topHalf:
            return WindowActionSpan{0, 1, 0, f};
        case WindowAction::bottomHalf:
            return WindowActionSpan{0, 1, 1 - f, 1};
        default:
            return r.span;
    }
}

std::optional<Rect> unitRect(WindowAction action) {
    switch (action) {
        case WindowAction::almostMaximize:
            // Checked before span because these two rows have no span.
            return Rect{0.05, 0.05, 0.9, 0.9};
        case WindowAction::maximizeHeight:
            return Rect{0.25, 0, 0.5, 1};
        default:
            break;
    }
    // At repeat 0, f is 0.5, so the edge halves match their table spans. For example,
    // centerTwoThirds gives Rect{1/6, 0, 2/3, 1}.
    const std::optional<WindowActionSpan> s = span(action, 0);
    if (!s) return std::nullopt;
    return Rect{s->minX, s->minY, s->maxX - s->minX, s->maxY - s->minY};
}

}  // namespace tilvar
