#pragma once

// What `tilvar status` tells: whether the resident app runs, on which
// display, whether tilvar may manage windows there, every command's shortcut
// with what happened to its key grab, and the settings file. The resident
// app answers it over the control socket; without one, the command line
// fills it in itself, with the grabs unknown.
//
//   {"ok": true, "running": true, "pid": 4242, "display": ":1",
//    "windowAccess": {"allowed": true, "windowManager": "Openbox", "problem": ""},
//    "settingsFile": "/home/me/.config/tilvar/settings.json",
//    "shortcuts": [{"name": "arrange", "title": "Arrange Windows",
//                   "shortcut": "Ctrl+Alt+Super+A", "grab": "grabbed", "held": false}, ...],
//    "heldShortcuts": {"preset": "rectangle", "held": ["window-leftHalf", ...],
//                      "offers": ["spectacle", "none"], "message": "Another program holds …"},
//    "tray": {"found": true, "iconShown": true}, "version": "0.1.0"}
//
// "shortcut" is null for a command without one; "grab" is one of "grabbed",
// "conflict" (another program holds the keys), "noKey", "duplicate",
// "suspended", "failed", or null when unknown or unbound; "held" is true
// exactly when another program holds the keys bound now. "heldShortcuts"
// says which are held and which presets could replace the window
// shortcuts (held_shortcuts.h); null when none is held or tilvar does not
// run. "tray" is null when tilvar does not run: only the running app can
// look for a tray.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/commands/shortcut_preset.h"

namespace tilvar {

class Connection;
class GlobalShortcuts;
class ShortcutStore;

struct TrayStatus {
    bool found = false;      // a system tray runs on the display
    bool iconShown = false;  // tilvar's icon is shown (showMenuBarIcon)
};

struct StatusInputs {
    bool running = false;
    std::optional<long> pid;
    Connection* connection = nullptr;  // null when no display could be opened
    const ShortcutStore* shortcuts = nullptr;
    const GlobalShortcuts* grabs = nullptr;  // null when nothing is grabbed here
    std::filesystem::path settingsFile;
    std::optional<TrayStatus> tray;  // known to the running app only
    // The preset of the window shortcuts, for what could replace held ones.
    ShortcutPreset preset = ShortcutPreset::none;
};

nlohmann::json statusJson(const StatusInputs& inputs);

}  // namespace tilvar
