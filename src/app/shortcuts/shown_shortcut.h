#pragma once

// A shortcut as every place that shows one shows it (the tray menu, the
// card, the overlay's undo hint, `tilvar status`): its keys, marked when
// another program holds them, since pressing them then does nothing in
// tilvar.

#include <string>

namespace tilvar {

class ShortcutStore;

struct ShownShortcut {
    std::string keys;  // "Ctrl+Alt+Left"; empty when the command has none
    bool held = false;

    friend bool operator==(const ShownShortcut&, const ShownShortcut&) = default;
};

// "Ctrl+Alt+Left", "Ctrl+Alt+Left (taken)", or empty.
std::string shownText(const ShownShortcut& shortcut);
// Why a held shortcut does nothing, for a tooltip; empty unless held.
std::string heldNote(const ShownShortcut& shortcut);

// The binding of `name` and whether the grab of exactly that binding was
// refused.
ShownShortcut shownShortcut(const ShortcutStore& store, const std::string& name);

}  // namespace tilvar
