#include "app/menu/menu_builder.h"

#include "app/app_icons/app_icon.h"
#include "app/pictograms/action_icons.h"

namespace tilvar {
namespace {

QIcon iconOf(const MenuIcon& icon, const MenuBuild& build) {
    ActionIcons& icons = build.icons;
    switch (icon.kind) {
        case MenuIcon::Kind::none:
            return {};
        case MenuIcon::Kind::action:
            return icons.icon(icon.action);
        case MenuIcon::Kind::layout:
            return icons.icon(icon.layout, icon.windowCount);
        case MenuIcon::Kind::symbol:
            return icons.icon(icon.symbol);
        case MenuIcon::Kind::application:
            if (build.appIcon) return build.appIcon(icon.bundleID, icon.window);
            return appIcon(std::nullopt, icon.bundleID);
    }
    return {};
}

// "Arrange Windows\tCtrl+Alt+Super+A": QMenu shows the part after the tab
// in its shortcut column. The keys are tilvar's global shortcuts, so they
// are shown, not bound to the action.
QString itemText(const MenuEntry& entry, const ShownShortcut& shortcut) {
    QString text = QString::fromStdString(entry.title);
    // A single "&" would become a mnemonic underline (application names).
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    const std::string keys = shownText(shortcut);
    if (!keys.empty()) text += QLatin1Char('\t') + QString::fromStdString(keys);
    return text;
}

void addItem(QMenu& menu, const MenuEntry& entry, const MenuBuild& build) {
    const ShownShortcut shortcut = !entry.shortcutName.empty() && build.shortcut
                                       ? build.shortcut(entry.shortcutName)
                                       : ShownShortcut{};
    QAction* action = menu.addAction(iconOf(entry.icon, build), itemText(entry, shortcut));
    // The menu shows tooltips: a taken shortcut says why it does nothing.
    if (shortcut.held) action->setToolTip(QString::fromStdString(heldNote(shortcut)));
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.checkable);
    action->setChecked(entry.checked);
    action->setIconVisibleInMenu(true);
    if (entry.command) {
        QObject::connect(action, &QAction::triggered, &menu,
                         [perform = build.perform, command = *entry.command] {
                             if (perform) perform(command);
                         });
    }
}

}  // namespace

std::vector<QMenu*> buildMenu(QMenu& menu, const std::vector<MenuEntry>& entries,
                              const MenuBuild& build) {
    std::vector<QMenu*> created;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::card:
                if (build.card) menu.addAction(build.card);
                break;
            case MenuEntry::Kind::separator:
                menu.addSeparator();
                break;
            case MenuEntry::Kind::item:
                addItem(menu, entry, build);
                break;
            case MenuEntry::Kind::submenu: {
                auto* sub = new QMenu(QString::fromStdString(entry.title), &menu);
                sub->setToolTipsVisible(true);
                menu.addMenu(sub);
                sub->menuAction()->setEnabled(entry.enabled);
                sub->setEnabled(entry.enabled);
                // Deeper submenus are children of this one and go with it.
                buildMenu(*sub, entry.children, build);
                created.push_back(sub);
                break;
            }
        }
    }
    return created;
}

}  // namespace tilvar
