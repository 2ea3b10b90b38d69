/*
 * Binds the arrange defaults, then either the legacy layout-cycling keys with preset none, or just
 * preset none when another window manager runs, then applies the stored preset. Every save is
 * attempted; only the first failure is kept.
 */
#include "app/shortcuts/first_launch.h"

#include <vector>

#include "app/settings/settings.h"
#include "app/shortcuts/preset_bindings.h"
#include "app/shortcuts/shortcut_store.h"

namespace tilvar {

WriteResult installShortcutsOnFirstLaunch(ShortcutStore& shortcuts, Settings& settings,
                                          const std::optional<std::string>& otherWindowManager) {
    if (shortcuts.isInitialized()) return WriteResult::success();

    WriteResult firstFailure = WriteResult::success();
    auto note = [&](WriteResult result) {
        if (firstFailure.ok()) firstFailure = std::move(result);
    };

    note(applyArrangeDefaults(shortcuts));
    if (settings.isUpgradeFromEarlierVersion()) {
        std::vector<ShortcutStore::Binding> legacy;
        for (const CommandShortcut& entry : legacyLayoutCycling()) {
            legacy.emplace_back(entry.command.shortcutName(), entry.shortcut);
        }
        note(shortcuts.setShortcuts(legacy));
        settings.setShortcutPreset(ShortcutPreset::none);
        note(WriteResult{settings.writeError()});
    } else if (otherWindowManager) {
        settings.setShortcutPreset(ShortcutPreset::none);
        note(WriteResult{settings.writeError()});
    }
    note(apply(settings.shortcutPreset(), shortcuts));

    // The initialized mark is written only when every earlier save succeeded, so a failed launch
    // repeats the whole set-up; the mark's own save result is returned.
    if (firstFailure.ok()) return shortcuts.setInitialized(true);
    return firstFailure;
}

}  // namespace tilvar
