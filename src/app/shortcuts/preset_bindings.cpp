/*
 * Builds name-to-binding pairs from the preset tables and hands them to
 * ShortcutStore::setShortcuts, so each apply makes one save and signals only for names whose
 * binding differs.
 */
#include "app/shortcuts/preset_bindings.h"

#include <vector>

#include "app/shortcuts/shortcut_store.h"

namespace tilvar {

WriteResult applyArrangeDefaults(ShortcutStore& shortcuts) {
    std::vector<ShortcutStore::Binding> bindings;
    for (const CommandShortcut& entry : arrangeDefaults()) {
        bindings.emplace_back(entry.command.shortcutName(), entry.shortcut);
    }
    return shortcuts.setShortcuts(bindings);
}

WriteResult apply(ShortcutPreset preset, ShortcutStore& shortcuts) {
    std::vector<ShortcutStore::Binding> bindings;
    for (WindowAction action : allWindowActions) {
        bindings.emplace_back(Command::window(action).shortcutName(),
                              windowShortcut(preset, action));
    }
    return shortcuts.setShortcuts(bindings);
}

}  // namespace tilvar
