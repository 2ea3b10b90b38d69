#include "app/delegate/outcome_text.h"

#include <gtest/gtest.h>

namespace tilvar {
namespace {

using Coordinator = ArrangeCoordinator;

Coordinator::Outcome arranged(int count, LayoutID layout, std::vector<WindowID> mismatched = {},
                              int unplaced = 0) {
    return Coordinator::Arranged{{"DP-1", layout, count, unplaced, std::move(mismatched), true}};
}

// An arrangement the window manager refused in part (windows it kept
// maximized) or whole (every window kept in place).
Coordinator::Outcome refused(std::vector<WindowID> mismatched, std::vector<WindowID> maximized,
                             bool keptInPlace = false) {
    return Coordinator::Arranged{{"DP-1", LayoutID::grid, 6, 0, std::move(mismatched), true,
                                  std::move(maximized), keptInPlace}};
}

TEST(OutcomeText, ArrangeOutcomes) {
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
        {"every window kept in place is one message, not six misfits",
         refused({1, 2, 3, 4, 5, 6}, {}, true), "Ctrl+Z",
         "Nothing moved: the window manager kept every window where it was", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(arrangeOutcomeText(row.outcome, row.undoShortcut), row.text);
        EXPECT_EQ(overlayShowsArrangeOutcome(row.outcome, false), row.shownWithoutConfirmations);
        EXPECT_EQ(overlayShowsArrangeOutcome(row.outcome, true), row.text.has_value());
    }
}

TEST(OutcomeText, WindowActionsTheWindowManagerRefused) {
    using Outcome = WindowActionController::Outcome;
    const struct {
        Outcome outcome;
        const char* text;
    } rows[] = {
        {Outcome::refused(Outcome::Kind::notMoved, "XTerm"),
         "The window manager didn't move XTerm"},
        {Outcome::refused(Outcome::Kind::stayedMaximized, "Firefox"), "Firefox stayed maximized"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(windowActionOutcomeText(row.outcome), row.text);
        EXPECT_TRUE(overlayShowsWindowActionOutcome(row.outcome, false))
            << "a refusal always shows";
    }
}

TEST(OutcomeText, UndoResults) {
    EXPECT_EQ(undoResultText(Coordinator::Restored{1}), "Restored 1 window");
    EXPECT_EQ(undoResultText(Coordinator::Restored{0}), "Restored 0 windows");
    EXPECT_EQ(undoResultText(Coordinator::Restored{3}), "Restored 3 windows");
    EXPECT_EQ(undoResultText(Coordinator::NothingToUndo{}), "Nothing to undo");
    EXPECT_EQ(undoResultText(Coordinator::Busy{}), std::nullopt);
}

}  // namespace
}  // namespace tilvar
