#pragma once

// The questions the Shortcuts pane asks before it replaces shortcuts, as
// values, and the answer as a function, so the flows run without a dialog.

#include <functional>
#include <string>

#include "app/commands/shortcut_preset.h"

namespace tilvar {

struct Confirmation {
    std::string title;
    std::string message;
    std::string confirmButton;
    // The confirming button destroys something (drawn as such).
    bool destructive = false;

    friend bool operator==(const Confirmation&, const Confirmation&) = default;
};

// True when the user confirmed; false for cancel, Escape or closing.
using Confirm = std::function<bool(const Confirmation&)>;

// Before switching to `preset`: "Replace window shortcuts?", "Use " + title.
Confirmation replaceConfirmation(ShortcutPreset preset);
// Before removing all window shortcuts.
Confirmation clearConfirmation();

}  // namespace tilvar
