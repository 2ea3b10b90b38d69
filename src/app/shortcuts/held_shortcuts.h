#pragma once

// What tilvar says when another program (the window manager, usually)
// already holds keys of its shortcuts: which ones, and what could replace
// the window shortcuts. The first start says it, and `tilvar status` says
// it for as long as it holds.

#include <optional>
#include <string>
#include <vector>

#include "app/commands/shortcut_preset.h"
#include "app/shortcuts/shown_shortcut.h"

namespace tilvar {

class ShortcutStore;

// One command's shortcut under its store name ("window-leftHalf").
struct ShortcutReading {
    std::string name;
    ShownShortcut shortcut;

    friend bool operator==(const ShortcutReading&, const ShortcutReading&) = default;
};

struct HeldShortcutsNotice {
    // The preset of the window shortcuts in use.
    ShortcutPreset preset = ShortcutPreset::none;
    // The held ones, in the order they were read.
    std::vector<ShortcutReading> held;
    // The presets that would replace the window shortcuts, "none" last;
    // empty when no window shortcut of a preset is held (a preset does not
    // change the arrange shortcuts, nor ones the user recorded).
    std::vector<ShortcutPreset> offers;

    friend bool operator==(const HeldShortcutsNotice&, const HeldShortcutsNotice&) = default;
};

// Every command's shortcut, in the order of allCommands; unbound ones too.
std::vector<ShortcutReading> shortcutReadings(const ShortcutStore& store);

// Absent when no shortcut of `readings` is held.
std::optional<HeldShortcutsNotice> heldShortcutsNotice(
    ShortcutPreset preset, const std::vector<ShortcutReading>& readings);

// "Another program holds 7 of tilvar's shortcuts, so they do nothing in
// tilvar: Ctrl+Alt+Left (Left Half), … Settings › Shortcuts can switch the
// window shortcuts to Alt+Super + arrows or turn them off."
std::string noticeMessage(const HeldShortcutsNotice& notice);
// The one line the overlay shows at the first start: "7 shortcuts are
// taken by another program, Ctrl+Alt+Left among them · Settings › Shortcuts
// offers Alt+Super + arrows or none".
std::string noticeSummary(const HeldShortcutsNotice& notice);

}  // namespace tilvar
