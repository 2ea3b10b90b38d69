#pragma once

// What the Shortcuts pane lists: the five arrange commands, then the 40
// window actions in eight sections, each row a shortcut name and its title.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/command.h"
#include "app/commands/command_title.h"
#include "layout_engine/window_action.h"

namespace tilvar {

struct ShortcutRowEntry {
    std::string name;   // the shortcut store's name, e.g. "window-leftHalf"
    std::string title;  // "Left", "Arrange Windows"
    // The pictogram's action; absent for the arrange commands.
    std::optional<WindowAction> action;
};

struct ShortcutSection {
    std::string title;
    std::vector<ShortcutRowEntry> rows;
};

// "Arrange", then "Halves", "Corners", "Thirds", "Fourths", "Sixths", "Size",
// "Position" and "Displays"; every command exactly once.
const std::vector<ShortcutSection>& shortcutSections();

}  // namespace tilvar
