#pragma once

// Makes the Qt menu from the menu's entries: one QAction per item, with its
// icon, its shortcut's keys in the shortcut column (marked, with a tooltip,
// when another program holds them), its check mark and its enabled state
// exactly as the entry says; submenus likewise.

#include <QMenu>
#include <QWidgetAction>
#include <functional>
#include <string>
#include <vector>

#include "app/menu/menu_model.h"
#include "app/shortcuts/shown_shortcut.h"

namespace tilvar {

class ActionIcons;

struct MenuBuild {
    ActionIcons& icons;
    // The card's action, placed where the card entry is.
    QWidgetAction* card = nullptr;
    // The keys of a named shortcut (none when it has none), and whether
    // another program holds them.
    std::function<ShownShortcut(const std::string& name)> shortcut;
    // The icon of an application, or of its window; by default the icon
    // theme's for the application id.
    std::function<QIcon(const std::string& appID, std::optional<WindowID> window)> appIcon;
    // Runs when an item is chosen.
    std::function<void(const MenuCommand&)> perform;
};

// Appends the entries to `menu`; returns the submenus it created, which the
// caller deletes before the next build.
std::vector<QMenu*> buildMenu(QMenu& menu, const std::vector<MenuEntry>& entries,
                              const MenuBuild& build);

}  // namespace tilvar
