#pragma once

// The sidebar's icon tiles: the pane's glyph in white on a rounded square
// of the pane's colour, lighter at the top.

#include <QIcon>
#include <QPalette>

#include "app/settings_window/settings_pane.h"

namespace tilvar {

inline constexpr int kPaneTileSize = 22;

QIcon paneTileIcon(SettingsPane pane, const QPalette& palette);

}  // namespace tilvar
