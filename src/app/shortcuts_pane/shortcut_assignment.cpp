/*
 * Decides whether a combination may go to a name by comparing it, through the caller's lookup,
 * with the current bindings of the other names.
 */
#include "app/shortcuts_pane/shortcut_assignment.h"

#include "app/shortcuts/shortcut.h"
#include "app/shortcuts_pane/shortcut_sections.h"

namespace tilvar {

ShortcutAssignment checkAssignment(const std::string& name,
                                   std::optional<QKeyCombination> combination,
                                   const std::vector<std::string>& bound,
                                   const BindingLookup& lookup) {
    using Outcome = ShortcutAssignment::Outcome;
    // Checked first, so recording the current binding again, or clearing a name with no binding,
    // is unchanged; clearing is never refused.
    if (lookup(name) == combination) return {Outcome::unchanged, {}, {}};
    if (!combination) return {Outcome::assign, {}, {}};
    for (const std::string& other : bound) {
        // The name itself is skipped, so `bound` may include it. The first other name in `bound`'s
        // order with an equal binding is reported.
        if (other == name || lookup(other) != combination) continue;
        return {Outcome::refused, other, refusalMessage(*combination, other)};
    }
    return {Outcome::assign, {}, {}};
}

std::string refusalMessage(QKeyCombination combination, const std::string& holderName) {
    return shortcutText(combination).toStdString() + " is already the shortcut of " +
           shortcutTitle(holderName) + ".";
}

}  // namespace tilvar
