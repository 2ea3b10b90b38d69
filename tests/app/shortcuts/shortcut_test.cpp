/*
 * Tests the two text forms of a shortcut. shortcutText gives display text, naming modifiers as
 * Ctrl, Alt, Shift, Super in that order whatever order they were combined in. portableText gives
 * the form kept in the settings file. Every default from the arrange defaults, legacy layout
 * cycling and each preset must parse back from its portable text unchanged. Text that is not
 * exactly one real chord reads as none.
 */
#include "app/shortcuts/shortcut.h"

#include <gtest/gtest.h>

#include "app/commands/shortcut_preset.h"

namespace tilvar {
namespace {

QKeyCombination chord(Qt::KeyboardModifiers modifiers, Qt::Key key) {
    return QKeyCombination(modifiers, key);
}

TEST(Shortcut, TextFormNamesModifiersInAFixedOrderWithSuper) {
    const auto ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier,
               super = Qt::MetaModifier;
    struct Case {
        QKeyCombination shortcut;
        const char* text;
    } cases[] = {
        {chord(super | alt | ctrl, Qt::Key_A), "Ctrl+Alt+Super+A"},
        {chord(ctrl | alt, Qt::Key_Left), "Ctrl+Alt+Left"},
        {chord(ctrl | alt | shift, Qt::Key_Up), "Ctrl+Alt+Shift+Up"},
        {chord(ctrl | shift | super, Qt::Key_Right), "Ctrl+Shift+Super+Right"},
        {chord(ctrl | alt, Qt::Key_Backspace), "Ctrl+Alt+Backspace"},
        {chord(ctrl | alt | super, Qt::Key_BracketRight), "Ctrl+Alt+Super+]"},
        {chord(ctrl | alt, Qt::Key_Minus), "Ctrl+Alt+-"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(shortcutText(row.shortcut), row.text);
    }
}

// Every default must survive the trip through the file unchanged.
TEST(Shortcut, EveryDefaultRoundTripsThroughItsStoredText) {
    // Gathers every combination that any default table can bind.
    std::vector<QKeyCombination> all;
    for (const auto& entry : arrangeDefaults())
        all.push_back(entry.shortcut);
    for (const auto& entry : legacyLayoutCycling())
        all.push_back(entry.shortcut);
    for (ShortcutPreset preset : allShortcutPresets) {
        for (const auto& entry : windowShortcuts(preset))
            all.push_back(entry.shortcut);
    }
    for (QKeyCombination shortcut : all) {
        SCOPED_TRACE(portableText(shortcut).toStdString());
        EXPECT_EQ(shortcutFromPortableText(portableText(shortcut)), shortcut);
    }
    // Portable text puts Meta first, unlike the display order.
    EXPECT_EQ(
        portableText(chord(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_A)),
        "Meta+Ctrl+Alt+A");
}

TEST(Shortcut, StoredTextThatIsNotOneRealChordReadsAsNone) {
    // Rejected: empty text, a two-chord sequence, a modifier alone, an unknown key name, a
    // trailing plus, the name Super, and modifiers with no key.
    for (const char* text :
         {"", "Ctrl+A, Ctrl+B", "Ctrl", "Ctrl+Alt+Foo", "Super+A", "Ctrl+", "Meta+Shift"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(shortcutFromPortableText(text), std::nullopt);
    }
    // Lowercase names still parse.
    EXPECT_EQ(shortcutFromPortableText("ctrl+alt+a"),
              chord(Qt::ControlModifier | Qt::AltModifier, Qt::Key_A));
}

}  // namespace
}  // namespace tilvar
