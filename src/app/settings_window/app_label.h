#pragma once

// How an application id shows in the Apps pane: the name and icon of its
// desktop entry, else the id itself and the icon of the theme or of one of
// its windows; no icon at all when none of these has one.

#include <QIcon>
#include <QString>
#include <optional>
#include <string>

#include "app/app_names/app_names.h"

namespace tilvar {

struct SettingsWindowServices;

QString appDisplayName(const std::string& id, const std::optional<AppNames::App>& app);
// Null when the application has no icon anywhere.
QIcon appIcon(const SettingsWindowServices& services, const std::string& id,
              const std::optional<AppNames::App>& app);

}  // namespace tilvar
