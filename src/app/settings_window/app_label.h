#pragma once

// How an application id shows in the Apps pane: the name and icon of its
// desktop entry, else the id itself and a generic application icon.

#include <QIcon>
#include <QString>
#include <optional>
#include <string>

#include "app/app_names/app_names.h"

namespace tilvar {

QString appDisplayName(const std::string& id, const std::optional<AppNames::App>& app);
// The entry's icon (a theme name or a file), else the theme's generic
// application icon, else a drawn dashed square.
QIcon appIcon(const std::optional<AppNames::App>& app);

}  // namespace tilvar
