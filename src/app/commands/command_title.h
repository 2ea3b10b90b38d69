#pragma once

// What a command is called wherever a user reads it.

#include <string>
#include <string_view>

#include "app/commands/command.h"

namespace tilvar {

// "Arrange Windows", "Next Layout", …; a window command takes its action's title.
std::string commandTitle(const Command& command);
// The title of the command behind a shortcut name; the name itself for a
// name this version does not know.
std::string shortcutTitle(std::string_view name);

}  // namespace tilvar
