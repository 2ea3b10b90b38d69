/*
 * Builds the texts the Shortcuts pane shows before replacing or clearing window shortcuts; the
 * replace button names the chosen preset's title.
 */
#include "app/shortcuts_pane/shortcut_questions.h"

namespace tilvar {

Confirmation replaceConfirmation(ShortcutPreset preset) {
    return {"Replace window shortcuts?",
            "Your custom window shortcuts are replaced. Arrange shortcuts stay as they are.",
            "Use " + std::string(title(preset)), false};
}

Confirmation clearConfirmation() {
    return {"Clear all window shortcuts?", "Window actions stay available from the menu.",
            "Clear Shortcuts", true};
}

}  // namespace tilvar
