#pragma once

// The tray menu as a value: every entry, its title, the named shortcut whose
// keys it shows, whether it is enabled or ticked, its icon and the command
// it stands for. Built afresh on every opening from what the menu captured;
// the Qt menu is made from it item by item.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/pictograms/symbol.h"
#include "arrange_core/arrange_coordinator.h"
#include "layout_engine/window_action.h"

namespace tilvar {

// The application in front when the menu opened (tilvar itself never).
struct FrontmostApp {
    std::string name;
    std::string bundleID;  // the application id
    friend bool operator==(const FrontmostApp&, const FrontmostApp&) = default;
};

// The application `appID` as the menu names it: by its desktop entry's
// name when `names` knows one, else by the id; absent without an id.
std::optional<FrontmostApp> frontmostAppNamed(
    const std::optional<std::string>& appID,
    const std::function<std::optional<std::string>(const std::string&)>& names);

namespace menu_command {
// Closes the menu and arranges with the action.
struct Arrange {
    ArrangeCoordinator::Action action;
    friend bool operator==(const Arrange&, const Arrange&) = default;
};
// Chooses the primary window (absent: automatic), then arranges in master + stack.
struct ChoosePrimary {
    std::optional<WindowID> window;
    friend bool operator==(const ChoosePrimary&, const ChoosePrimary&) = default;
};
struct Undo {
    friend bool operator==(const Undo&, const Undo&) = default;
};
struct MoveWindow {
    WindowAction action;
    friend bool operator==(const MoveWindow&, const MoveWindow&) = default;
};
struct ToggleIgnored {
    std::string bundleID;
    friend bool operator==(const ToggleIgnored&, const ToggleIgnored&) = default;
};
struct SetUpWindowAccess {
    friend bool operator==(const SetUpWindowAccess&, const SetUpWindowAccess&) = default;
};
// Opens the settings window on General.
struct OpenSettings {
    friend bool operator==(const OpenSettings&, const OpenSettings&) = default;
};
// Opens the settings window on About.
struct ShowAbout {
    friend bool operator==(const ShowAbout&, const ShowAbout&) = default;
};
struct Quit {
    friend bool operator==(const Quit&, const Quit&) = default;
};
}  // namespace menu_command

using MenuCommand =
    std::variant<menu_command::Arrange, menu_command::ChoosePrimary, menu_command::Undo,
                 menu_command::MoveWindow, menu_command::ToggleIgnored,
                 menu_command::SetUpWindowAccess, menu_command::OpenSettings,
                 menu_command::ShowAbout, menu_command::Quit>;

struct MenuIcon {
    enum class Kind { none, action, layout, symbol, application };
    Kind kind = Kind::none;
    WindowAction action = WindowAction::leftHalf;  // Kind::action
    LayoutID layout = LayoutID::maximize;          // Kind::layout
    int windowCount = 0;                           // Kind::layout
    Symbol symbol = Symbol::rectangle;             // Kind::symbol
    std::string bundleID;                          // Kind::application
    // Kind::application: the window whose own icon serves when the
    // application has none in its desktop entry or the icon theme.
    std::optional<WindowID> window;
    friend bool operator==(const MenuIcon&, const MenuIcon&) = default;
};

struct MenuEntry {
    enum class Kind { card, separator, item, submenu };
    Kind kind = Kind::item;
    std::string title;
    // The named global shortcut whose keys the item shows; empty for none.
    std::string shortcutName;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    MenuIcon icon;
    std::optional<MenuCommand> command;
    std::vector<MenuEntry> children;  // Kind::submenu
};

// What the menu knows when it opens.
struct MenuInputs {
    bool windowAccess = false;
    int displayCount = 1;
    // What arranging would do now; absent without access, display or windows.
    std::optional<ArrangeCoordinator::Preview> preview;
    bool canUndo = false;
    std::optional<WindowID> primaryOverride;
    std::optional<FrontmostApp> frontmost;
    std::vector<std::string> ignoredApps;
};

std::vector<MenuEntry> menuEntries(const MenuInputs& inputs);

// The window actions of the five groups shown inline, and of the three
// submenus, in menu order.
extern const std::vector<std::vector<WindowAction>> kInlineActionGroups;
struct ActionSubmenu {
    const char* title;
    std::vector<WindowAction> actions;
};
extern const std::vector<ActionSubmenu> kActionSubmenus;

}  // namespace tilvar
