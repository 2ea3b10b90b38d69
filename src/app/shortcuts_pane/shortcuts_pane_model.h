#pragma once

// What the Shortcuts pane does, apart from drawing it: record a binding
// (refusing one another shortcut holds), switch presets and clear the
// window shortcuts after asking, and reset the arrange shortcuts. Every
// change goes straight into the settings and the shortcut store, which tell
// their views themselves.

#include <QKeyCombination>
#include <optional>
#include <string>

#include "app/commands/shortcut_preset.h"
#include "app/shortcuts_pane/shortcut_assignment.h"
#include "app/shortcuts_pane/shortcut_questions.h"

namespace tilvar {

class Settings;
class ShortcutStore;

class ShortcutsPaneModel {
  public:
    // Both must outlive the model.
    ShortcutsPaneModel(Settings& settings, ShortcutStore& shortcuts)
        : settings_(settings), shortcuts_(shortcuts) {}

    // Binds `name` to `combination`, or removes its binding when absent,
    // unless another shortcut holds the combination.
    ShortcutAssignment record(const std::string& name, std::optional<QKeyCombination> combination);
    // Asks, then stores the preset and applies its window shortcuts; true
    // when it did. Choosing the current preset asks nothing and changes nothing.
    bool choosePreset(ShortcutPreset preset, const Confirm& confirm);
    // Asks, then removes all 40 window shortcuts (the preset becomes none).
    bool clearWindowShortcuts(const Confirm& confirm);
    // The five arrange defaults, without asking.
    void resetArrangeShortcuts();

  private:
    void usePreset(ShortcutPreset preset);

    Settings& settings_;
    ShortcutStore& shortcuts_;
};

}  // namespace tilvar
