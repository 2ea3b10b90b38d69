/*
 * Checks the text and visibility rules underneath the command reports: arrangeOutcomeText and
 * overlayShowsArrangeOutcome for arrange results, windowActionOutcomeText and
 * overlayShowsWindowActionOutcome for single-window actions, namesText for name lists and
 * undoResultText for undo. Three helpers build Arranged outcomes on DP-1: plain ones, partly or
 * wholly refused ones, and ones with windows no layout could size. Each row states both the text
 * and whether the overlay shows it with confirmations off. The loop derives the confirmations-on
 * case from whether any text exists.
 */
#include "app/delegate/outcome_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tilvar {
namespace {

using Coordinator = ArrangeCoordinator;

// count, unplaced and mismatched fill the report's third, fourth and fifth fields. For example,
// arranged(9, grid, {}, 3) reads "Arranged 9 windows · Grid · 3 left as is".
Coordinator::Outcome arranged(int count, LayoutID layout, std::vector<WindowID> mismatched = {},
                              int unplaced = 0) {
    return Coordinator::Arranged{{"DP-1", layout, count, unplaced, std::move(mismatched), true}};
}

// An arrangement the window manager refused in part (windows it kept
// maximized) or whole (every window kept in place).
Coordinator::Outcome refused(std::vector<WindowID> mismatched, std::vector<WindowID> maximized,
                             bool keptInPlace = false) {
    // Fixed at six windows in Grid, so every refused row's text starts "Arranged 6 windows ·
    // Grid".
    return Coordinator::Arranged{{"DP-1", LayoutID::grid, 6, 0, std::move(mismatched), true,
                                  std::move(maximized), keptInPlace}};
}

// An arrangement in which no layout gave some windows a usable size.
Coordinator::Outcome cramped(std::map<WindowID, std::string> tooSmall) {
    // tooSmall is set after construction, with the remaining fields taken from the brace list.
    Coordinator::Report report{"DP-1", LayoutID::grid, 7, 0, {}, true};
    // The map is ordered by window id, so {9 mpv, 4 XTerm} is listed as "XTerm and mpv", and an
    // empty name falls back to "window" plus the id.
    report.tooSmall = std::move(tooSmall);
    return Coordinator::Arranged{report};
}

TEST(OutcomeText, ArrangeOutcomes) {
    // An absent text means the outcome says nothing; shownWithoutConfirmations is the overlay
    // decision when confirmations are off.
    const struct {
        const char* name;
        Coordinator::Outcome outcome;
        std::optional<std::string> undoShortcut;
        std::optional<std::string> text;
        bool shownWithoutConfirmations;
    } rows[] = {
        {"one window", arranged(1, LayoutID::maximize), std::nullopt,
         "Arranged 1 window \u00B7 Maximize", false},
        {"none read back takes the plural", arranged(0, LayoutID::columns), std::nullopt,
         "Arranged 0 windows \u00B7 Columns", false},
        {"one that did not fit, with the undo hint", arranged(1, LayoutID::maximize, {7}),
         "Ctrl+Alt+Super+Z",
         "Arranged 1 window \u00B7 Maximize \u00B7 1 didn't fit exactly "
         "\u00B7 Ctrl+Alt+Super+Z to undo",
         true},
        {"more than a layout holds", arranged(9, LayoutID::grid, {}, 3), std::nullopt,
         "Arranged 9 windows \u00B7 Grid \u00B7 3 left as is", false},
        {"every part", arranged(4, LayoutID::masterStack, {2, 5}, 1), "Ctrl+Z",
         "Arranged 4 windows \u00B7 Master + Stack \u00B7 2 didn't fit exactly \u00B7 1 left "
         "as is \u00B7 Ctrl+Z to undo",
         true},
        {"nothing to arrange", Coordinator::NothingToArrange{"DP-2"}, "Ctrl+Z",
         "No windows to arrange on DP-2. Full-screen windows and other workspaces aren't "
         "included.",
         true},
        {"no display", Coordinator::NoDisplay{}, std::nullopt, "No display found", true},
        {"busy says nothing", Coordinator::Busy{}, "Ctrl+Z", std::nullopt, false},
        {"a window kept maximized is no misfit", refused({4}, {4}), "Ctrl+Z",
         "Arranged 6 windows \u00B7 Grid \u00B7 1 stayed maximized \u00B7 Ctrl+Z to undo", true},
        {"kept maximized beside a misfit", refused({2, 4, 9}, {4}), std::nullopt,
         "Arranged 6 windows \u00B7 Grid \u00B7 2 didn't fit exactly \u00B7 1 stayed "
         "maximized",
         true},
        {"kept maximized and on target still says so", refused({}, {4}), std::nullopt,
         "Arranged 6 windows \u00B7 Grid \u00B7 1 stayed maximized", true},
        {"windows no layout has room for are named", cramped({{9, "mpv"}, {4, "XTerm"}}), "Ctrl+Z",
         "Arranged 7 windows \u00B7 Grid \u00B7 no usable size for XTerm and mpv \u00B7 Ctrl+Z "
         "to undo",
         true},
        {"a nameless one by its number", cramped({{12, ""}}), std::nullopt,
         "Arranged 7 windows \u00B7 Grid \u00B7 no usable size for window 12", true},
        {"every window kept in place is one message, not six misfits",
         refused({1, 2, 3, 4, 5, 6}, {}, true), "Ctrl+Z",
         "Nothing moved: the window manager kept every window where it was", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Comparing optionals makes Busy's missing text a distinct result from an empty string.
        EXPECT_EQ(arrangeOutcomeText(row.outcome, row.undoShortcut), row.text);
        // With confirmations off, plain arrangements are hidden even when some windows were left
        // as is. Anything naming a misfit, a maximized window, an unusable size or a failure is
        // shown.
        EXPECT_EQ(overlayShowsArrangeOutcome(row.outcome, false), row.shownWithoutConfirmations);
        // With confirmations on, the overlay shows exactly the outcomes that have text, so in this
        // table only Busy stays hidden.
        EXPECT_EQ(overlayShowsArrangeOutcome(row.outcome, true), row.text.has_value());
    }
}

// Refusals and minimum-size results read the same whether or not the window manager caused them,
// and all of them show with confirmations off.
TEST(OutcomeText, WindowActionsTheWindowManagerRefused) {
    using Outcome = WindowActionController::Outcome;
    const struct {
        Outcome outcome;
        const char* text;
    } rows[] = {
        {Outcome::refused(Outcome::Kind::notMoved, "XTerm"),
         "The window manager didn't move XTerm"},
        {Outcome::refused(Outcome::Kind::stayedMaximized, "Firefox"), "Firefox stayed maximized"},
        // Not the window manager's doing: the window would not get smaller.
        {Outcome::atMinimumSize(WindowAction::topLeft, "gnome-calculator"),
         "Top Left \u00B7 gnome-calculator is at its minimum size"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(windowActionOutcomeText(row.outcome), row.text);
        EXPECT_TRUE(overlayShowsWindowActionOutcome(row.outcome, false))
            << "a refusal always shows";
    }
}

// Up to three names are joined with commas and a final "and". Beyond three, the first three are
// kept and the rest counted: five names give "a, b, c and 2 more", since 5 − 3 = 2. An empty list
// gives an empty string.
TEST(OutcomeText, NamesAreListedThenCounted) {
    const struct {
        std::vector<std::string> names;
        const char* text;
    } rows[] = {
        {{}, ""},
        {{"XTerm"}, "XTerm"},
        {{"XTerm", "mpv"}, "XTerm and mpv"},
        {{"XTerm", "mpv", "Firefox"}, "XTerm, mpv and Firefox"},
        {{"XTerm", "mpv", "Firefox", "gedit"}, "XTerm, mpv, Firefox and 1 more"},
        {{"a", "b", "c", "d", "e"}, "a, b, c and 2 more"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(namesText(row.names), row.text);
}

// Zero restored windows takes the plural like any count but one; Busy gives no text at all.
TEST(OutcomeText, UndoResults) {
    EXPECT_EQ(undoResultText(Coordinator::Restored{1}), "Restored 1 window");
    EXPECT_EQ(undoResultText(Coordinator::Restored{0}), "Restored 0 windows");
    EXPECT_EQ(undoResultText(Coordinator::Restored{3}), "Restored 3 windows");
    EXPECT_EQ(undoResultText(Coordinator::NothingToUndo{}), "Nothing to undo");
    EXPECT_EQ(undoResultText(Coordinator::Busy{}), std::nullopt);
}

}  // namespace
}  // namespace tilvar
