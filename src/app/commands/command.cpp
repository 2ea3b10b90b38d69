/*
 * Converts commands to and from the shortcut names that identify them: a window command is
 * "window-" followed by its action's raw value, and every other kind has one fixed name.
 */
#include "app/commands/command.h"

namespace tilvar {

namespace {

constexpr std::string_view kWindowPrefix = "window-";

}  // namespace

std::string Command::shortcutName() const {
    switch (kind_) {
        case Kind::window:
            return std::string(kWindowPrefix) + std::string(rawValue(action_));
        case Kind::arrange:
            return "arrange";
        case Kind::nextLayout:
            return "nextLayout";
        case Kind::previousLayout:
            return "previousLayout";
        case Kind::rotate:
            return "rotate";
        case Kind::undo:
            return "undoArrange";
    }
    // Reached only with a Kind value outside the enumerators.
    return "arrange";
}

std::optional<Command> Command::fromShortcutName(std::string_view name) {
    if (name.starts_with(kWindowPrefix)) {
        auto action = windowActionFromRawValue(name.substr(kWindowPrefix.size()));
        if (action) return window(*action);
        return std::nullopt;
    }
    // Other names are found by comparing against each arrange command's own shortcutName(), which
    // keeps parsing and naming in step.
    for (const Command& command : arrangeCommands) {
        if (command.shortcutName() == name) return command;
    }
    return std::nullopt;
}

}  // namespace tilvar
