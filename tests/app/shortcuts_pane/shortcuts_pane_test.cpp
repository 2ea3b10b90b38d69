/*
 * Drives a shown ShortcutsPane built on a PaneFixture's shortcut store and settings through QTest
 * clicks and key presses, then checks what the store, the settings and the pane's widgets hold.
 * SetUp builds the pane and replaces its confirmation dialog with a lambda that appends each
 * question to asked and returns answer. A test therefore picks the user's reply by setting answer
 * before clicking. The helpers find a command's ShortcutRow by its shortcut name and read either
 * the shortcut the recorder holds or the text of its line edit. record() types into the recorder,
 * so it depends on the window being active, which SetUp waits for.
 */
#include "app/shortcuts_pane/shortcuts_pane.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/pictograms/action_icons.h"
#include "app/shortcuts_pane/shortcut_recorder.h"
#include "app/shortcuts_pane/shortcut_row.h"
#include "pane_fixture.h"

namespace tilvar {
namespace {

using testing::kCtrlAltLeft;
using testing::kCtrlAltSuperA;
using testing::kCtrlAltY;
using testing::PaneFixture;

// Modifier pair for the chords recorded below; with Qt::Key_O it forms the QKeyCombination the
// store is compared against.
const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

class ShortcutsPaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No window manager name is passed (std::nullopt), so the pane shows no warning. The third
        // argument, which the X11 test fills with its GlobalShortcuts, is null here.
        pane = std::make_unique<ShortcutsPane>(fixture.shortcuts, fixture.settings, nullptr, icons,
                                               std::nullopt);
        // The lambda reads answer each time it is called, so changing answer between clicks
        // changes the reply. Each question is kept in order for the assertions.
        pane->setConfirm([this](const Confirmation& question) {
            asked.push_back(question);
            return answer;
        });
        pane->resize(560, 700);
        pane->show();
        pane->activateWindow();
        // Key clicks reach only the active window, so SetUp stops here if activation never
        // happens.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    }

    ShortcutRow& row(const Command& command) {
        // Rows are looked up by the command's shortcut name; a failed lookup prints that name.
        ShortcutRow* found = pane->row(command.shortcutName());
        EXPECT_NE(found, nullptr) << command.shortcutName();
        return *found;
    }
    std::optional<QKeyCombination> shown(const Command& command) {
        // Holds an empty optional when the row has no binding, as centerHalf has none at the
        // start.
        return row(command).recorder()->shownShortcut();
    }
    // What the user reads in the recorder.
    QString text(const Command& command) {
        return row(command).recorder()->findChild<QLineEdit*>()->text();
    }
    // Clicks into the recorder and types one chord, as a user records.
    void record(const Command& command, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        ShortcutRecorder* recorder = row(command).recorder();
        // The click starts recording. The assertion stops the test before a key is typed into a
        // recorder that is not listening.
        QTest::mouseClick(recorder, Qt::LeftButton);
        ASSERT_TRUE(recorder->isRecording());
        QTest::keyClick(recorder, key, modifiers);
    }

    PaneFixture fixture;
    ActionIcons icons;
    std::unique_ptr<ShortcutsPane> pane;
    std::vector<Confirmation> asked;
    bool answer = false;
};

TEST_F(ShortcutsPaneTest, SectionsRowsAndWhatTheyShow) {
    EXPECT_EQ(pane->rowCount(), 45);
    QStringList titles;
    // Untitled group boxes are skipped, so the joined string checks both the section names and the
    // order findChildren yields them in.
    for (QGroupBox* box : pane->findChildren<QGroupBox*>())
        if (!box->title().isEmpty()) titles << box->title();
    EXPECT_EQ(titles.join(","),
              "Arrange,Halves,Corners,Thirds,Fourths,Sixths,Size,Position,Displays");
    EXPECT_EQ(shown(Command::arrange()), kCtrlAltSuperA);
    EXPECT_EQ(shown(Command::window(WindowAction::leftHalf)), kCtrlAltLeft);
    EXPECT_EQ(shown(Command::window(WindowAction::centerHalf)), std::nullopt);
    // Super, not Qt's Meta, in tilvar's modifier order.
    EXPECT_EQ(text(Command::arrange()), "Ctrl+Alt+Super+A");
    EXPECT_EQ(text(Command::window(WindowAction::centerHalf)), "");
    EXPECT_EQ(row(Command::window(WindowAction::leftHalf)).recorder()->accessibleName(),
              "Left shortcut");
    // The fixture starts on the preset that the preset test calls rectangle.
    EXPECT_EQ(pane->presetPicker()->currentText(), "Ctrl+Alt + arrows");
    EXPECT_EQ(pane->presetPicker()->accessibleName(), "Window shortcuts");
    // No other window-snapping tool was found.
    EXPECT_EQ(pane->windowManagerWarning(), nullptr);
}

TEST_F(ShortcutsPaneTest, AnotherWindowManagerIsNamed) {
    // Built on the stack with a window manager name, which appears at the start of the warning
    // text.
    ShortcutsPane warned(fixture.shortcuts, fixture.settings, nullptr, icons, "QuickTile");
    ASSERT_NE(warned.windowManagerWarning(), nullptr);
    EXPECT_EQ(warned.windowManagerWarning()->text(),
              "QuickTile is running. Shortcuts that both apps use only work in one of them.");
}

TEST_F(ShortcutsPaneTest, RecordingKeepsTheFirstChordAndSavesIt) {
    const Command rightHalf = Command::window(WindowAction::rightHalf);
    record(rightHalf, Qt::Key_O, kCtrlAlt);
    const QKeyCombination ctrlAltO(kCtrlAlt, Qt::Key_O);
    EXPECT_EQ(fixture.shortcuts.shortcut(rightHalf), ctrlAltO);
    EXPECT_EQ(shown(rightHalf), ctrlAltO);
    // One chord ends the recording: the next key is not a second chord.
    EXPECT_FALSE(row(rightHalf).recorder()->isRecording());
    // count() is the number of chords in the QKeySequence, so 1 shows recording stopped after
    // Ctrl+Alt+O.
    EXPECT_EQ(row(rightHalf).recorder()->keySequence().count(), 1);
}

TEST_F(ShortcutsPaneTest, ModifiersAloneWaitForTheKey) {
    const Command rotate = Command::rotate();
    ShortcutRecorder* recorder = row(rotate).recorder();
    QTest::mouseClick(recorder, Qt::LeftButton);
    // X11 reports Super as a key of its own before the chord's key.
    QTest::keyPress(recorder, Qt::Key_Super_L, Qt::MetaModifier);
    // Presses that carry only modifiers leave the recorder recording. Only the T press completes
    // the chord, with Meta and Control.
    QTest::keyPress(recorder, Qt::Key_Control, Qt::MetaModifier | Qt::ControlModifier);
    EXPECT_TRUE(recorder->isRecording());
    QTest::keyClick(recorder, Qt::Key_T, Qt::MetaModifier | Qt::ControlModifier);
    EXPECT_EQ(fixture.shortcuts.shortcut(rotate),
              QKeyCombination(Qt::MetaModifier | Qt::ControlModifier, Qt::Key_T));
    // Meta is displayed as Super, and Ctrl comes before it.
    EXPECT_EQ(text(rotate), "Ctrl+Super+T");
}

TEST_F(ShortcutsPaneTest, BackspaceOrDeleteRemovesEscapeKeeps) {
    struct Row {
        const char* name;
        Qt::Key key;
        bool removed;
    };
    // Each case starts with Ctrl+Alt+Left bound, so a removal is visible. Backspace and Delete
    // clear the binding, while Escape ends recording and keeps it.
    const Row rows[] = {{"Backspace", Qt::Key_Backspace, true},
                        {"Delete", Qt::Key_Delete, true},
                        {"Escape", Qt::Key_Escape, false}};
    for (const Row& entry : rows) {
        SCOPED_TRACE(entry.name);
        const Command leftHalf = Command::window(WindowAction::leftHalf);
        // The binding is restored on every pass because the previous pass may have removed it.
        ASSERT_TRUE(fixture.shortcuts.setShortcut(leftHalf, kCtrlAltLeft).ok());
        record(leftHalf, entry.key, Qt::NoModifier);
        const auto expected = entry.removed ? std::nullopt : std::optional(kCtrlAltLeft);
        EXPECT_EQ(fixture.shortcuts.shortcut(leftHalf), expected);
        EXPECT_EQ(shown(leftHalf), expected);
        EXPECT_FALSE(row(leftHalf).recorder()->isRecording());
    }
}

TEST_F(ShortcutsPaneTest, ACombinationInUseIsRefusedNamingItsShortcut) {
    const Command rightHalf = Command::window(WindowAction::rightHalf);
    const auto before = fixture.shortcuts.shortcut(rightHalf);
    // Ctrl+Alt+Left already belongs to leftHalf, so rightHalf keeps its old value and the note
    // names the holder by its display name, Left.
    record(rightHalf, Qt::Key_Left, kCtrlAlt);
    EXPECT_EQ(fixture.shortcuts.shortcut(rightHalf), before);
    EXPECT_EQ(shown(rightHalf), before);
    QLabel* note = row(rightHalf).note();
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "Ctrl+Alt+Left is already the shortcut of Left.");
    // The next recording that is taken drops the refusal.
    record(rightHalf, Qt::Key_O, kCtrlAlt);
    EXPECT_TRUE(note->isHidden());
}

TEST_F(ShortcutsPaneTest, AConflictShowsBesideItsRowUntilItIsGone) {
    const Command leftHalf = Command::window(WindowAction::leftHalf);
    QLabel* note = row(leftHalf).note();
    EXPECT_TRUE(note->isHidden());
    // The conflict is set on the store directly, with no interaction with the pane; the note
    // follows it both ways.
    fixture.shortcuts.setConflict(leftHalf.shortcutName(), kCtrlAltLeft);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "Another program holds Ctrl+Alt+Left, so it does nothing here.");
    fixture.shortcuts.setConflict(leftHalf.shortcutName(), std::nullopt);
    EXPECT_TRUE(note->isHidden());
}

// A command, the menu or another part of tilvar changing a binding or the
// preset shows in the pane at once.
TEST_F(ShortcutsPaneTest, ChangesMadeElsewhereShowAtOnce) {
    const Command maximize = Command::window(WindowAction::maximize);
    // The binding is changed on the store, not through the pane; the recorder must follow it.
    ASSERT_TRUE(fixture.shortcuts.setShortcut(maximize, kCtrlAltY).ok());
    EXPECT_EQ(shown(maximize), kCtrlAltY);
    fixture.settings.setShortcutPreset(ShortcutPreset::spectacle);
    EXPECT_EQ(pane->presetPicker()->currentText(), "Alt+Super + arrows");
}

TEST_F(ShortcutsPaneTest, PickingAPresetAsksAndCancelLeavesEverything) {
    QComboBox* picker = pane->presetPicker();
    const Command topLeft = Command::window(WindowAction::topLeft);
    const auto before = shown(topLeft);
    // The cancelled pass runs first and must leave the preset and bindings untouched; the
    // confirmed pass then changes them.
    for (bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        answer = confirmed;
        asked.clear();
        const int spectacle = picker->findData(static_cast<int>(ShortcutPreset::spectacle));
        // Emitting activated imitates a user's choice. A programmatic setCurrentIndex would not
        // emit activated.
        emit picker->activated(spectacle);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].confirmButton, "Use Alt+Super + arrows");
        const ShortcutPreset expected =
            confirmed ? ShortcutPreset::spectacle : ShortcutPreset::rectangle;
        EXPECT_EQ(fixture.settings.shortcutPreset(), expected);
        // After a cancel the picker goes back to rectangle's entry instead of staying on
        // spectacle.
        EXPECT_EQ(picker->currentIndex(), picker->findData(static_cast<int>(expected)));
        // Super+Ctrl+Left in spectacle.
        EXPECT_EQ(
            shown(topLeft),
            confirmed ? windowShortcut(ShortcutPreset::spectacle, WindowAction::topLeft) : before);
    }
}

TEST_F(ShortcutsPaneTest, ClearAndResetButtons) {
    answer = false;
    // answer is false, so the question is asked once and the 22 window bindings stay.
    QTest::mouseClick(pane->clearButton(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Clear all window shortcuts?");
    EXPECT_EQ(fixture.windowBindings(), 22);

    answer = true;
    QTest::mouseClick(pane->clearButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.windowBindings(), 0);
    EXPECT_EQ(shown(Command::window(WindowAction::leftHalf)), std::nullopt);
    // With every window binding cleared, the picker shows its "No window shortcuts" entry.
    EXPECT_EQ(pane->presetPicker()->currentText(), "No window shortcuts");

    // Reset asks nothing; every arrange row shows its default at once.
    asked.clear();
    // Only the arrange rows are checked afterwards, each against its entry in arrangeDefaults().
    QTest::mouseClick(pane->resetButton(), Qt::LeftButton);
    EXPECT_TRUE(asked.empty());
    for (const CommandShortcut& entry : arrangeDefaults()) {
        SCOPED_TRACE(entry.command.shortcutName());
        EXPECT_EQ(shown(entry.command), entry.shortcut);
    }
}

}  // namespace
}  // namespace tilvar
