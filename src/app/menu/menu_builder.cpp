#include "app/menu/menu_builder.h"

#include "app/pictograms/action_icons.h"

namespace tilvar {
namespace {

QIcon iconOf(const MenuIcon& icon, ActionIcons& icons) {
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
            return applicationIcon(icon.bundleID);
    }
    return {};
}

// "Arrange Windows\tCtrl+Alt+Super+A": QMenu shows the part after the tab
// in its shortcut column. The keys are tilvar's global shortcuts, so they
// are shown, not bound to the action.
QString itemText(const MenuEntry& entry, const MenuBuild& build) {
    QString text = QString::fromStdString(entry.title);
    // A single "&" would become a mnemonic underline (application names).
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (!entry.shortcutName.empty() && build.shortcutText) {
        const std::string keys = build.shortcutText(entry.shortcutName);
        if (!keys.empty()) text += QLatin1Char('\t') + QString::fromStdString(keys);
    }
    return text;
}

void addItem(QMenu& menu, const MenuEntry& entry, const MenuBuild& build) {
    QAction* action = menu.addAction(iconOf(entry.icon, build.icons), itemText(entry, build));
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

QIcon applicationIcon(const std::string& bundleID) {
    if (bundleID.empty()) return {};
    for (const QString& name :
         {QString::fromStdString(bundleID), QString::fromStdString(bundleID).toLower()}) {
        if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    }
    return {};
}

}  // namespace tilvar
