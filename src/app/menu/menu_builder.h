#pragma once

// Makes the Qt menu from the menu's entries: one QAction per item, with its
// icon, its shortcut's keys in the shortcut column, its check mark and its
// enabled state exactly as the entry says; submenus likewise.

#include <QMenu>
#include <QWidgetAction>
#include <functional>
#include <string>
#include <vector>

#include "app/menu/menu_model.h"

namespace tilvar {

class ActionIcons;

struct MenuBuild {
    ActionIcons& icons;
    // The card's action, placed where the card entry is.
    QWidgetAction* card = nullptr;
    // The keys of a named shortcut as text; empty when it has none.
    std::function<std::string(const std::string& name)> shortcutText;
    // Runs when an item is chosen.
    std::function<void(const MenuCommand&)> perform;
};

// Appends the entries to `menu`; returns the submenus it created, which the
// caller deletes before the next build.
std::vector<QMenu*> buildMenu(QMenu& menu, const std::vector<MenuEntry>& entries,
                              const MenuBuild& build);

// The icon of an application by its id, from the icon theme; null when the
// theme has none.
QIcon applicationIcon(const std::string& bundleID);

}  // namespace tilvar
