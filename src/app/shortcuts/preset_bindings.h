#pragma once

// Puts a preset's bindings into the shortcut store.

#include "app/commands/shortcut_preset.h"
#include "app/settings/write_result.h"

namespace tilvar {

class ShortcutStore;

// Binds the five arrange commands to their defaults, replacing the user's own.
WriteResult applyArrangeDefaults(ShortcutStore& shortcuts);
// Binds all 40 window actions to the preset's table, removing every binding
// the table lacks (including ones the user recorded). Arrange commands stay.
WriteResult apply(ShortcutPreset preset, ShortcutStore& shortcuts);

}  // namespace tilvar
