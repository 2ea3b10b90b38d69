/*
 * Turns the pane's user actions into changes to the settings and the shortcut store. Recording
 * runs checkAssignment against every bound name and writes only on an assign outcome. Choosing a
 * preset and clearing both go through usePreset, which stores the preset before applying its
 * bindings.
 */
#include "app/shortcuts_pane/shortcuts_pane_model.h"

#include "app/settings/settings.h"
#include "app/shortcuts/preset_bindings.h"
#include "app/shortcuts/shortcut_store.h"

namespace tilvar {

// A save that fails is reported by the store's writeFailed signal, which the
// delegate shows; the binding holds in memory meanwhile.

ShortcutAssignment ShortcutsPaneModel::record(const std::string& name,
                                              std::optional<QKeyCombination> combination) {
    ShortcutAssignment assignment =
        checkAssignment(name, combination, shortcuts_.boundNames(),
                        [this](const std::string& other) { return shortcuts_.shortcut(other); });
    if (assignment.outcome == ShortcutAssignment::Outcome::assign) {
        // The store's result is dropped; the returned assignment still tells the caller what was
        // decided.
        static_cast<void>(shortcuts_.setShortcut(name, combination));
    }
    return assignment;
}

bool ShortcutsPaneModel::choosePreset(ShortcutPreset preset, const Confirm& confirm) {
    if (preset == settings_.shortcutPreset()) return false;
    if (!confirm(replaceConfirmation(preset))) return false;
    usePreset(preset);
    return true;
}

bool ShortcutsPaneModel::clearWindowShortcuts(const Confirm& confirm) {
    if (!confirm(clearConfirmation())) return false;
    // Clearing skips choosePreset's same-preset check, so it asks and reapplies even when none is
    // already the stored preset.
    usePreset(ShortcutPreset::none);
    return true;
}

void ShortcutsPaneModel::resetArrangeShortcuts() {
    static_cast<void>(applyArrangeDefaults(shortcuts_));
}

void ShortcutsPaneModel::usePreset(ShortcutPreset preset) {
    settings_.setShortcutPreset(preset);
    // The preset is stored first, so a view following the settings changes before the bindings are
    // rewritten.
    static_cast<void>(apply(preset, shortcuts_));
}

}  // namespace tilvar
