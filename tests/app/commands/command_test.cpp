/*
 * Tests the Command type. allCommands is checked as a fixed list of 45: the five arrange commands,
 * with undo last among them, then the window actions from leftHalf to previousDisplay. Each
 * command's shortcut name must be distinct and must map back to that same command through
 * fromShortcutName. Equality takes both the command's case and its window action into account.
 */
#include "app/commands/command.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace tilvar {
namespace {

TEST(Command, AllCommandsAreTheArrangeCommandsThenEveryWindowAction) {
    ASSERT_EQ(allCommands.size(), 45u);
    EXPECT_EQ(allCommands.front(), Command::arrange());
    EXPECT_EQ(allCommands[4], Command::undo());
    EXPECT_EQ(allCommands[5], Command::window(WindowAction::leftHalf));
    EXPECT_EQ(allCommands.back(), Command::window(WindowAction::previousDisplay));
    std::set<std::string> names;
    std::unordered_set<Command> commands;
    for (const Command& command : allCommands) {
        names.insert(command.shortcutName());
        commands.insert(command);
    }
    EXPECT_EQ(names.size(), 45u);
    EXPECT_EQ(commands.size(), 45u);
}

TEST(Command, ShortcutNamesAndTheirInverse) {
    struct Case {
        Command command;
        const char* name;
    } cases[] = {
        {Command::arrange(), "arrange"},
        {Command::nextLayout(), "nextLayout"},
        {Command::previousLayout(), "previousLayout"},
        {Command::rotate(), "rotate"},
        {Command::undo(), "undoArrange"},
        {Command::window(WindowAction::leftHalf), "window-leftHalf"},
        {Command::window(WindowAction::bottomRightSixth), "window-bottomRightSixth"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.command.shortcutName(), row.name);
        EXPECT_EQ(Command::fromShortcutName(row.name), row.command);
    }
    for (const char* name : {"undo", "window-LeftHalf", "window-", "Arrange", "leftHalf", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Command::fromShortcutName(name), std::nullopt);
    }
}

TEST(Command, EqualityIsByCaseAndAction) {
    EXPECT_EQ(Command::window(WindowAction::maximize), Command::window(WindowAction::maximize));
    EXPECT_NE(Command::window(WindowAction::maximize), Command::window(WindowAction::center));
    EXPECT_NE(Command::arrange(), Command::window(WindowAction::leftHalf));
    EXPECT_EQ(Command::arrange().windowAction(), std::nullopt);
    EXPECT_EQ(Command::window(WindowAction::center).windowAction(), WindowAction::center);
}

}  // namespace
}  // namespace tilvar
