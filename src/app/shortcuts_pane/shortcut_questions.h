#pragma once

// The questions the Shortcuts pane asks before it replaces shortcuts.

#include "app/commands/shortcut_preset.h"
#include "app/dialogs/confirmation.h"

namespace tilvar {

// Before switching to `preset`: "Replace window shortcuts?", "Use " + title.
Confirmation replaceConfirmation(ShortcutPreset preset);
// Before removing all window shortcuts.
Confirmation clearConfirmation();

}  // namespace tilvar
