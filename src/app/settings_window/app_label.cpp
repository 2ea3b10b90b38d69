/*
 * Resolves how an application id is labelled: the desktop entry's name when it has a non-empty
 * one, else the id itself; and an icon from the entry and id, else one built from
 * services.windowIcon.
 */
#include "app/settings_window/app_label.h"

#include "app/app_icons/app_icon.h"
#include "app/settings_window/settings_window_services.h"

namespace tilvar {

QString appDisplayName(const std::string& id, const std::optional<AppNames::App>& app) {
    if (app && !app->name.empty()) return QString::fromStdString(app->name);
    return QString::fromStdString(id);
}

QIcon appIcon(const SettingsWindowServices& services, const std::string& id,
              const std::optional<AppNames::App>& app) {
    QIcon icon = tilvar::appIcon(app, id);
    // An unset windowIcon callback leaves the null icon as the result.
    if (!icon.isNull() || !services.windowIcon) return icon;
    return tilvar::appIcon(std::nullopt, {}, services.windowIcon(id));
}

}  // namespace tilvar
