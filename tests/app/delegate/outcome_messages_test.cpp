/*
 * Checks that arrangeReport, undoReport and windowActionReport turn coordinator and window-action
 * outcomes into a CommandReport with the right outcome key, user text and overlay flag. Each table
 * row feeds one outcome, the confirmation setting and an optional undo shortcut through one of
 * these functions. The loop compares only the user-visible triple through words, then checks
 * separately that the arrangement and the display name are carried over. Across the rows, turning
 * confirmations off hides only a plain success. Mismatches, refusals, failures and empty results
 * still show, and a busy coordinator yields empty, unshown text.
 */
#include "app/delegate/outcome_messages.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tilvar {
namespace {

using Report = ArrangeCoordinator::Report;

// What the user reads of a report, and whether the overlay shows it.
std::tuple<std::string, std::string, bool> words(const CommandReport& report) {
    // Comparing only these three fields keeps the expected reports in the tables short; the
    // arrangement and display name are checked on their own against the input.
    return {report.outcome, report.text, report.presented};
}

TEST(ArrangeMessages, JoinTheirPartsWithMiddleDots) {
    // Report fields run in this order: display name, layout, window count, windows left unplaced,
    // mismatched ids, a flag, then the ids kept maximized and whether every window stayed in
    // place.
    struct Row {
        const char* name;
        Report report;
        bool showArrangeHUD;
        std::optional<std::string> undo;
        CommandReport expected;
    };
    // Row two shows a single mismatch (id 7) forcing presented to true with showArrangeHUD off.
    // The last two rows show that ids both mismatched and kept maximized are counted only as
    // "stayed maximized". When every window was kept in place, the undo shortcut is dropped and
    // the outcome key becomes notMoved.
    const Row rows[] = {
        {"one window, quiet",
         {"Main", LayoutID::maximize, 1, 0, {}, true},
         false,
         std::nullopt,
         {"arranged", "Arranged 1 window \u00B7 Maximize", false}},
        {"a mismatch shows even when quiet",
         {"Main", LayoutID::maximize, 1, 0, {7}, false},
         false,
         "Ctrl+Alt+Super+Z",
         {"arranged",
          "Arranged 1 window \u00B7 Maximize \u00B7 1 didn't fit exactly \u00B7 Ctrl+Alt+Super+Z "
          "to undo",
          true}},
        {"more than fit",
         {"Main", LayoutID::grid, 9, 3, {}, true},
         true,
         "Ctrl+Alt+Super+Z",
         {"arranged",
          "Arranged 9 windows \u00B7 Grid \u00B7 3 left as is \u00B7 Ctrl+Alt+Super+Z to undo",
          true}},
        {"none placed is plural",
         {"Main", LayoutID::masterStack, 0, 0, {}, false},
         true,
         std::nullopt,
         {"arranged", "Arranged 0 windows \u00B7 Master + Stack", true}},
        {"a window kept maximized shows even when quiet",
         {"Main", LayoutID::columns, 3, 0, {5}, true, {5}, false},
         false,
         std::nullopt,
         {"arranged", "Arranged 3 windows \u00B7 Columns \u00B7 1 stayed maximized", true}},
        {"every window kept in place is no arrangement",
         {"Main", LayoutID::columns, 3, 0, {4, 5, 6}, true, {}, true},
         false,
         "Ctrl+Alt+Super+Z",
         {"notMoved", "Nothing moved: the window manager kept every window where it was", true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandReport report =
            arrangeReport(ArrangeCoordinator::Arranged{row.report}, row.showArrangeHUD, row.undo);
        EXPECT_EQ(words(report), words(row.expected));
        // The coordinator's Report comes back equal inside the CommandReport, so a caller can
        // still read what was arranged after it has been worded.
        EXPECT_EQ(report.arrangement, row.report);
        EXPECT_EQ(report.displayName, row.report.displayName);
    }
}

// Failures show with confirmations off, and busy stays silent even with them on; undo text takes
// the singular only for exactly one restored window.
TEST(ArrangeMessages, FailuresAlwaysShowAndBusyNeverSays) {
    // An undo shortcut is passed, yet the expected text carries no undo hint for an empty display.
    CommandReport nothing =
        arrangeReport(ArrangeCoordinator::NothingToArrange{"DP-1"}, false, "Ctrl+Z");
    EXPECT_EQ(words(nothing), words({"nothingToArrange",
                                     "No windows to arrange on DP-1. Full-screen windows and other "
                                     "workspaces aren't included.",
                                     true}));
    EXPECT_EQ(nothing.displayName, "DP-1");
    EXPECT_EQ(arrangeReport(ArrangeCoordinator::NoDisplay{}, false, std::nullopt),
              (CommandReport{"noDisplay", "No display found", true}));
    // Busy is checked with showArrangeHUD true to prove that no setting makes it speak: empty
    // text, not presented.
    EXPECT_EQ(arrangeReport(ArrangeCoordinator::Busy{}, true, std::nullopt),
              (CommandReport{"busy", "", false}));
    EXPECT_EQ(undoReport(ArrangeCoordinator::Restored{1}),
              (CommandReport{"restored", "Restored 1 window", true}));
    EXPECT_EQ(undoReport(ArrangeCoordinator::Restored{2}).text, "Restored 2 windows");
    EXPECT_EQ(undoReport(ArrangeCoordinator::NothingToUndo{}).text, "Nothing to undo");
    EXPECT_FALSE(undoReport(ArrangeCoordinator::Busy{}).presented);
}

TEST(WindowActionMessages, OnlyAMoveCanBeQuiet) {
    using Outcome = WindowActionController::Outcome;
    // Each row gives the report expected with confirmations off; with them on, the loop only
    // requires that the outcome is presented.
    struct Row {
        Outcome outcome;
        CommandReport quiet;  // with showActionHUD off
    };
    // Only the moved row expects presented false. Every refusal, missing window and minimum-size
    // result is presented regardless of the setting. atMinimumSize still names the action, here as
    // Bottom.
    const Row rows[] = {
        {Outcome::moved(WindowAction::firstTwoThirds, "XTerm"),
         {"moved", "First Two Thirds \u00B7 XTerm", false}},
        {Outcome::ignoredApp("Firefox"),
         {"ignoredApp", "tilvar ignores Firefox \u00B7 change it in Settings \u203A Apps", true}},
        {Outcome::notResizable("Calculator"),
         {"notResizable", "Calculator can't be resized", true}},
        {Outcome::simple(Outcome::Kind::noWindow), {"noWindow", "No window to move", true}},
        {Outcome::simple(Outcome::Kind::nothingToRestore),
         {"nothingToRestore", "Nothing to restore", true}},
        {Outcome::simple(Outcome::Kind::onlyOneDisplay),
         {"onlyOneDisplay", "Only one display is connected", true}},
        {Outcome::refused(Outcome::Kind::notMoved, "XTerm"),
         {"notMoved", "The window manager didn't move XTerm", true}},
        {Outcome::refused(Outcome::Kind::stayedMaximized, "XTerm"),
         {"stayedMaximized", "XTerm stayed maximized", true}},
        {Outcome::atMinimumSize(WindowAction::bottomHalf, "Calculator"),
         {"atMinimumSize", "Bottom \u00B7 Calculator is at its minimum size", true}},
    };
    for (const Row& row : rows) {
        // The outcome key serves as the trace label, as these rows have no name field.
        SCOPED_TRACE(row.quiet.outcome);
        EXPECT_EQ(windowActionReport(row.outcome, false), row.quiet);
        EXPECT_TRUE(windowActionReport(row.outcome, true).presented);
    }
}

}  // namespace
}  // namespace tilvar
