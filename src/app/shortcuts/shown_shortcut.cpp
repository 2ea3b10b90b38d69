/*
 * Builds the displayed form of one binding from the store, and renders it as keys, keys marked
 * taken, or a tooltip sentence; each is empty when there is no binding.
 */
#include "app/shortcuts/shown_shortcut.h"

#include "app/shortcuts/shortcut.h"
#include "app/shortcuts/shortcut_store.h"

namespace tilvar {

std::string shownText(const ShownShortcut& shortcut) {
    if (shortcut.keys.empty() || !shortcut.held) return shortcut.keys;
    return shortcut.keys + " (taken)";
}

std::string heldNote(const ShownShortcut& shortcut) {
    if (shortcut.keys.empty() || !shortcut.held) return {};
    return "Another program holds " + shortcut.keys + ", so it does nothing in tilvar.";
}

ShownShortcut shownShortcut(const ShortcutStore& store, const std::string& name) {
    auto binding = store.shortcut(name);
    if (!binding) return {};
    // A conflict recorded for an earlier binding says nothing about this one.
    return {shortcutText(*binding).toStdString(), store.conflict(name) == binding};
}

}  // namespace tilvar
