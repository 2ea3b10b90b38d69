/*
 * Gives each command the title a user reads; a shortcut name is first parsed back into a command
 * and, when unknown, is shown as it is.
 */
#include "app/commands/command_title.h"

namespace tilvar {

std::string commandTitle(const Command& command) {
    switch (command.kind()) {
        case Command::Kind::arrange:
            return "Arrange Windows";
        case Command::Kind::nextLayout:
            return "Next Layout";
        case Command::Kind::previousLayout:
            return "Previous Layout";
        case Command::Kind::rotate:
            return "Rotate Windows";
        case Command::Kind::undo:
            return "Undo Arrange";
        case Command::Kind::window:
            // windowAction() is present exactly for window commands, so dereferencing it here
            // holds.
            return std::string(title(*command.windowAction()));
    }
    return {};
}

std::string shortcutTitle(std::string_view name) {
    auto command = Command::fromShortcutName(name);
    return command ? commandTitle(*command) : std::string(name);
}

}  // namespace tilvar
