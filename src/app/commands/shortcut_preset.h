#pragma once

// The default shortcuts: the arrange commands' defaults, the layout-cycling
// bindings of earlier versions, and two schemes for the window actions.
// Modifiers: Ctrl, Alt, Shift, and Super (Qt's Meta).

#include <QKeyCombination>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "app/commands/command.h"
#include "layout_engine/window_action.h"

namespace tilvar {

enum class ShortcutPreset { spectacle, rectangle, none };

inline constexpr std::array<ShortcutPreset, 3> allShortcutPresets{
    ShortcutPreset::spectacle, ShortcutPreset::rectangle, ShortcutPreset::none};

// The raw value is the case name; it is also the preset's id.
std::string_view rawValue(ShortcutPreset preset);
// Exactly the raw values, case-sensitive.
std::optional<ShortcutPreset> shortcutPresetFromRawValue(std::string_view raw);
// The title the settings show.
std::string_view title(ShortcutPreset preset);

struct CommandShortcut {
    Command command;
    QKeyCombination shortcut;
};

struct ActionShortcut {
    WindowAction action;
    QKeyCombination shortcut;
};

// One per arrange command, in the order of arrangeCommands; the same for every preset.
std::span<const CommandShortcut> arrangeDefaults();
// For users of an earlier version: layout cycling on Ctrl+Alt+Super+Right and Left.
std::span<const CommandShortcut> legacyLayoutCycling();
// The preset's bindings in action declaration order; actions not listed have none.
std::span<const ActionShortcut> windowShortcuts(ShortcutPreset preset);
std::optional<QKeyCombination> windowShortcut(ShortcutPreset preset, WindowAction action);

}  // namespace tilvar
