/*
 * Tests ShortcutsPaneModel, which applies the pane's choices to Settings and a ShortcutStore
 * sharing one settings file. Each test builds a PaneFixture: arrange defaults, the rectangle
 * preset, the user's fourth on Ctrl+Alt+Y, and undo moved to Super+Z. Replacing or clearing window
 * shortcuts goes through a Confirm callback that records each question and answers a fixed way.
 * The tests then check the preset setting, the count of window bindings, and that arrange bindings
 * survive. Reset and recording are checked in the store and in the file read back.
 */
#include "app/shortcuts_pane/shortcuts_pane_model.h"

#include <gtest/gtest.h>

#include "pane_fixture.h"

namespace tilvar {
namespace {

using testing::kCtrlAltLeft;
using testing::kCtrlAltSuperA;
using testing::kCtrlAltY;
using testing::kSuperZ;
using testing::PaneFixture;

// Choosing a preset asks first; only a confirmation changes anything, and
// the arrange shortcuts always stay.
TEST(ShortcutsPaneModel, PresetFlows) {
    struct Row {
        const char* name;
        ShortcutPreset chosen;
        bool answer;
        bool asked;
        ShortcutPreset preset;
        int windowBindings;
    };
    // rectangle's 21 plus the user's fourth
    const Row rows[] = {
        {"spectacle confirmed", ShortcutPreset::spectacle, true, true, ShortcutPreset::spectacle,
         16},
        {"spectacle cancelled", ShortcutPreset::spectacle, false, true, ShortcutPreset::rectangle,
         22},
        {"none confirmed", ShortcutPreset::none, true, true, ShortcutPreset::none, 0},
        {"none cancelled", ShortcutPreset::none, false, true, ShortcutPreset::rectangle, 22},
        {"the current one", ShortcutPreset::rectangle, true, false, ShortcutPreset::rectangle, 22},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh fixture per row keeps each row from seeing another's changes.
        PaneFixture pane;
        ShortcutsPaneModel model(pane.settings, pane.shortcuts);
        const bool changed = model.choosePreset(row.chosen, pane.answering(row.answer));
        // The model returns true only when it asked and got a yes; choosing the current preset
        // asks nothing and returns false.
        EXPECT_EQ(changed, row.asked && row.answer);
        if (row.asked) {
            ASSERT_EQ(pane.asked.size(), 1u);
            // The question asked must equal the one replaceConfirmation builds for the chosen
            // preset.
            EXPECT_EQ(pane.asked[0], replaceConfirmation(row.chosen));
        } else {
            EXPECT_TRUE(pane.asked.empty());
        }
        EXPECT_EQ(pane.settings.shortcutPreset(), row.preset);
        EXPECT_EQ(pane.windowBindings(), row.windowBindings);
        // The arrange default and the user's Super+Z undo survive every row, including a confirmed
        // switch to none.
        EXPECT_EQ(pane.shortcuts.shortcut(Command::arrange()), kCtrlAltSuperA);
        EXPECT_EQ(pane.shortcuts.shortcut(Command::undo()), kSuperZ);
    }
}

TEST(ShortcutsPaneModel, ClearFlows) {
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "confirmed" : "cancelled");
        PaneFixture pane;
        ShortcutsPaneModel model(pane.settings, pane.shortcuts);
        // Clearing always asks, unlike choosing the current preset; confirmed, it sets the preset
        // to none and unbinds all 22.
        EXPECT_EQ(model.clearWindowShortcuts(pane.answering(answer)), answer);
        ASSERT_EQ(pane.asked.size(), 1u);
        EXPECT_EQ(pane.asked[0], clearConfirmation());
        EXPECT_EQ(pane.settings.shortcutPreset(),
                  answer ? ShortcutPreset::none : ShortcutPreset::rectangle);
        EXPECT_EQ(pane.windowBindings(), answer ? 0 : 22);
        EXPECT_EQ(pane.shortcuts.shortcut(Command::undo()), kSuperZ);
    }
}

TEST(ShortcutsPaneModel, QuestionsName) {
    EXPECT_EQ(replaceConfirmation(ShortcutPreset::rectangle),
              (Confirmation{"Replace window shortcuts?",
                            "Your custom window shortcuts are replaced. Arrange shortcuts stay as "
                            "they are.",
                            "Use Ctrl+Alt + arrows", false}));
    // The confirm button is "Use " followed by the preset's title.
    EXPECT_EQ(replaceConfirmation(ShortcutPreset::none).confirmButton, "Use No window shortcuts");
    EXPECT_EQ(clearConfirmation(), (Confirmation{"Clear all window shortcuts?",
                                                 "Window actions stay available from the menu.",
                                                 "Clear Shortcuts", true}));
}

TEST(ShortcutsPaneModel, ResetPutsBackTheArrangeDefaultsOnly) {
    PaneFixture pane;
    ShortcutsPaneModel model(pane.settings, pane.shortcuts);
    // Reset restores undo to its default Ctrl+Alt+Super+Z and leaves the user's window binding and
    // all 22 window bindings as they were.
    model.resetArrangeShortcuts();
    EXPECT_EQ(pane.shortcuts.shortcut(Command::undo()),
              QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_Z));
    EXPECT_EQ(pane.shortcuts.shortcut(Command::window(WindowAction::firstFourth)), kCtrlAltY);
    EXPECT_EQ(pane.windowBindings(), 22);
}

// A refused recording leaves both shortcuts as they were; an accepted one
// is saved in the settings file.
TEST(ShortcutsPaneModel, RecordingRefusesACombinationInUse) {
    PaneFixture pane;
    ShortcutsPaneModel model(pane.settings, pane.shortcuts);
    const Command rightHalf = Command::window(WindowAction::rightHalf);
    const auto before = pane.shortcuts.shortcut(rightHalf);

    // Ctrl+Alt+Left is held by leftHalf, so recording it for rightHalf is refused and neither
    // binding moves.
    ShortcutAssignment refused = model.record(rightHalf.shortcutName(), kCtrlAltLeft);
    EXPECT_EQ(refused.outcome, ShortcutAssignment::Outcome::refused);
    EXPECT_EQ(refused.message, "Ctrl+Alt+Left is already the shortcut of Left.");
    EXPECT_EQ(pane.shortcuts.shortcut(rightHalf), before);
    EXPECT_EQ(pane.shortcuts.shortcut(Command::window(WindowAction::leftHalf)), kCtrlAltLeft);

    const QKeyCombination free(Qt::ControlModifier | Qt::AltModifier, Qt::Key_O);
    EXPECT_EQ(model.record(rightHalf.shortcutName(), free).outcome,
              ShortcutAssignment::Outcome::assign);
    // A second JsonStore over the same file shows the accepted recording was saved, not only held
    // in memory.
    JsonStore reread(pane.temp / "settings.json");
    EXPECT_EQ(ShortcutStore(reread).shortcut(rightHalf), free);

    // Recording nullopt removes the binding and counts as an assignment, since there was a binding
    // to remove.
    EXPECT_EQ(model.record(rightHalf.shortcutName(), std::nullopt).outcome,
              ShortcutAssignment::Outcome::assign);
    EXPECT_EQ(pane.shortcuts.shortcut(rightHalf), std::nullopt);
}

}  // namespace
}  // namespace tilvar
