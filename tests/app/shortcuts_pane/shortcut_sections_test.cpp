/*
 * Tests shortcutSections, the fixed list of titled sections and rows shown in the pane, and
 * shortcutTitle. The first test checks section order, row counts, and the first and last row of
 * each section. The second checks that the rows cover allCommands exactly once, with each row's
 * title and action matching its Command. The third checks titles for known names; unknown names
 * are returned as given.
 */
#include "app/shortcuts_pane/shortcut_sections.h"

#include <gtest/gtest.h>

#include <set>

namespace tilvar {
namespace {

TEST(ShortcutSections, SectionsInOrderWithTheirFirstAndLastRows) {
    struct Row {
        const char* title;
        std::size_t count;
        const char* first;
        const char* last;
    };
    const Row rows[] = {
        {"Arrange", 5, "arrange", "undoArrange"},
        {"Halves", 5, "window-leftHalf", "window-bottomHalf"},
        {"Corners", 4, "window-topLeft", "window-bottomRight"},
        {"Thirds", 6, "window-firstThird", "window-lastTwoThirds"},
        {"Fourths", 6, "window-firstFourth", "window-lastThreeFourths"},
        {"Sixths", 6, "window-topLeftSixth", "window-bottomRightSixth"},
        {"Size", 6, "window-maximize", "window-restore"},
        {"Position", 5, "window-center", "window-moveDown"},
        {"Displays", 2, "window-nextDisplay", "window-previousDisplay"},
    };
    const auto& sections = shortcutSections();
    // Stops at once if the section count differs, since indexing rows[i] below would then go out
    // of range.
    ASSERT_EQ(sections.size(), std::size(rows));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(rows[i].title);
        EXPECT_EQ(sections[i].title, rows[i].title);
        // Checked before front() and back(), which need a non-empty list.
        ASSERT_EQ(sections[i].rows.size(), rows[i].count);
        EXPECT_EQ(sections[i].rows.front().name, rows[i].first);
        EXPECT_EQ(sections[i].rows.back().name, rows[i].last);
    }
}

// Every command has exactly one row; only the window actions carry a pictogram.
TEST(ShortcutSections, EveryCommandOnceWithItsTitle) {
    std::set<std::string> names;
    std::size_t rows = 0;
    for (const ShortcutSection& section : shortcutSections()) {
        for (const ShortcutRowEntry& row : section.rows) {
            ++rows;
            names.insert(row.name);
            // Every row name must parse back to a command.
            auto command = Command::fromShortcutName(row.name);
            ASSERT_TRUE(command) << row.name;
            EXPECT_EQ(row.title, commandTitle(*command));
            EXPECT_EQ(row.action, command->windowAction()) << row.name;
        }
    }
    // Row count and distinct names both equal the command count, so no command is repeated and,
    // with every name parsing, none is missing.
    EXPECT_EQ(rows, allCommands.size());
    EXPECT_EQ(names.size(), allCommands.size());
}

TEST(ShortcutSections, TitlesOfShortcutNames) {
    // Like window-spin, "undo" gets no title and is returned unchanged.
    const std::pair<const char*, const char*> rows[] = {
        {"arrange", "Arrange Windows"},
        {"nextLayout", "Next Layout"},
        {"previousLayout", "Previous Layout"},
        {"rotate", "Rotate Windows"},
        {"undoArrange", "Undo Arrange"},
        {"window-leftHalf", "Left"},
        {"window-spin", "window-spin"},  // a newer version's command keeps its name
        {"undo", "undo"},
    };
    for (const auto& [name, title] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shortcutTitle(name), title);
    }
}

}  // namespace
}  // namespace tilvar
