#pragma once

// Settings and shortcuts over a settings file of the test's own, as after a
// first launch with the rectangle preset, plus a user's own recording.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/shortcuts/preset_bindings.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/shortcuts_pane/shortcut_questions.h"
#include "temp_folder.h"

namespace tilvar::testing {

inline const QKeyCombination kCtrlAltLeft(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Left);
inline const QKeyCombination kCtrlAltY(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Y);
inline const QKeyCombination kCtrlAltSuperA(Qt::ControlModifier | Qt::AltModifier |
                                                Qt::MetaModifier,
                                            Qt::Key_A);
inline const QKeyCombination kSuperZ(Qt::MetaModifier, Qt::Key_Z);

struct PaneFixture {
    PaneFixture() {
        EXPECT_TRUE(applyArrangeDefaults(shortcuts).ok());
        EXPECT_TRUE(apply(ShortcutPreset::rectangle, shortcuts).ok());
        // The user's own: a fourth on Ctrl+Alt+Y, undo moved to Super+Z.
        EXPECT_TRUE(
            shortcuts.setShortcut(Command::window(WindowAction::firstFourth), kCtrlAltY).ok());
        EXPECT_TRUE(shortcuts.setShortcut(Command::undo(), kSuperZ).ok());
    }

    int windowBindings() const {
        int count = 0;
        for (WindowAction action : allWindowActions)
            count += shortcuts.shortcut(Command::window(action)).has_value();
        return count;
    }

    // Answers every question with `answer` and keeps the questions.
    Confirm answering(bool answer) {
        return [this, answer](const Confirmation& question) {
            asked.push_back(question);
            return answer;
        };
    }

    TempFolder temp;
    JsonStore store{temp / "settings.json"};
    Settings settings{store};
    ShortcutStore shortcuts{store};
    std::vector<Confirmation> asked;
};

}  // namespace tilvar::testing
