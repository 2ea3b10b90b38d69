#pragma once

// The icon of an application as every list of applications shows it: the
// icon its desktop entry names (a theme name or a file, SVG included), else
// a theme icon named after the application id, else the icon one of its
// windows carries (_NET_WM_ICON). Null when none of them exists, so that a
// row without an icon is laid out without one.

#include <QIcon>
#include <QImage>
#include <optional>
#include <string>

#include "app/app_names/app_names.h"

namespace tilvar {

// `windowIcon` may be null (no window runs, or it carries no icon).
QIcon appIcon(const std::optional<AppNames::App>& entry, const std::string& appID,
              const QImage& windowIcon = {});

}  // namespace tilvar
