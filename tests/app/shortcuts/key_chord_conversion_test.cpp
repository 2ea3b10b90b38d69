/*
 * Tests conversion between Qt key combinations and X key chords, where a chord is a keysym plus an
 * XCB modifier mask. The first test parses stored text into a combination and converts it to a
 * chord. It checks the chord's keysym and mask, then converts back and expects the same
 * combination. The second test covers a conversion that works one way only, plus inputs that each
 * direction refuses.
 */
#include "app/shortcuts/key_chord_conversion.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>

#include "app/shortcuts/shortcut.h"

namespace tilvar {
namespace {

// Modifier bits as XCB reports them, with Alt on mod1 and Super on mod4. The rows below compare
// chord masks against these.
constexpr std::uint16_t kShift = XCB_MOD_MASK_SHIFT;
constexpr std::uint16_t kCtrl = XCB_MOD_MASK_CONTROL;
constexpr std::uint16_t kAlt = XCB_MOD_MASK_1;
constexpr std::uint16_t kSuper = XCB_MOD_MASK_4;

// On a parse failure this records a failure naming the text and returns an empty combination, so
// the caller's own checks still run.
QKeyCombination fromText(const char* text) {
    auto combination = shortcutFromPortableText(QString::fromUtf8(text));
    EXPECT_TRUE(combination) << text;
    return combination.value_or(QKeyCombination());
}

// Both ways: the stored text, the chord it grabs, and back to the same text.
TEST(KeyChordConversion, KeysOfThePresetsAndMore) {
    struct Row {
        const char* text;
        xcb_keysym_t keysym;
        std::uint16_t modifiers;
    };
    const Row rows[] = {
        {"Meta+Ctrl+Alt+A", XK_a, kCtrl | kAlt | kSuper},
        {"Ctrl+Alt+Z", XK_z, kCtrl | kAlt},
        {"Meta+Alt+Left", XK_Left, kAlt | kSuper},
        {"Ctrl+Alt+Right", XK_Right, kCtrl | kAlt},
        {"Ctrl+Alt+Up", XK_Up, kCtrl | kAlt},
        {"Ctrl+Alt+Down", XK_Down, kCtrl | kAlt},
        {"Ctrl+Alt+Return", XK_Return, kCtrl | kAlt},
        {"Ctrl+Alt+Backspace", XK_BackSpace, kCtrl | kAlt},
        {"Ctrl+Alt+Del", XK_Delete, kCtrl | kAlt},
        {"Ctrl+Alt+[", XK_bracketleft, kCtrl | kAlt},
        {"Ctrl+Alt+]", XK_bracketright, kCtrl | kAlt},
        {"Ctrl+Alt+=", XK_equal, kCtrl | kAlt},
        {"Ctrl+Alt+-", XK_minus, kCtrl | kAlt},
        {"Ctrl+Alt+7", XK_7, kCtrl | kAlt},
        {"Shift+Meta+F12", XK_F12, kShift | kSuper},
        {"Meta+F35", XK_F35, kSuper},
        {"Ctrl+Shift+PgDown", XK_Next, kCtrl | kShift},
        {"Ctrl+Space", XK_space, kCtrl},
        {"Alt+Esc", XK_Escape, kAlt},
        {"Ctrl+Shift+!", XK_exclam, kCtrl | kShift},
        {"Meta+\xc3\x84", XK_adiaeresis, kSuper},  // Ä: the key gives ä
        {"Meta+\xc3\x9f", XK_ssharp, kSuper},      // ß has no capital here
        {"Ctrl+Num+Enter", XK_KP_Enter, kCtrl},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        QKeyCombination combination = fromText(row.text);
        auto chord = keyChordFromCombination(combination);
        // An ASSERT inside the loop ends the whole test, not just this row, because the
        // dereference below needs a chord.
        ASSERT_TRUE(chord);
        EXPECT_EQ(chord->keysym, row.keysym);
        EXPECT_EQ(chord->modifiers, row.modifiers);
        // The round trip is compared with the parsed combination, not the text, so spellings like
        // "Del" or "PgDown" only need to parse to the same key.
        EXPECT_EQ(combinationFromKeyChord(*chord), std::optional(combination));
    }
}

TEST(KeyChordConversion, OneWayAndRefused) {
    // Backtab with Shift maps to the Tab keysym with Shift, and only this direction is checked.
    auto backtab = keyChordFromCombination(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
    ASSERT_TRUE(backtab);
    EXPECT_EQ(*backtab, (KeyChord{XK_Tab, kShift}));
    // The uppercase keysym, as X reports a shifted letter, still reads as the key.
    EXPECT_EQ(combinationFromKeyChord({XK_A, kCtrl}),
              std::optional(QKeyCombination(Qt::ControlModifier, Qt::Key_A)));

    struct Refused {
        const char* name;
        QKeyCombination combination;
    };
    // Each of these combinations must give no chord.
    const Refused refused[] = {
        {"keypad digit", QKeyCombination(Qt::KeypadModifier, Qt::Key_5)},
        {"media key", QKeyCombination(Qt::NoModifier, Qt::Key_VolumeUp)},
        {"group switch", QKeyCombination(Qt::GroupSwitchModifier, Qt::Key_A)},
    };
    for (const Refused& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(keyChordFromCombination(row.combination));
    }
    // Going back refuses a chord with mod2 or mod5 in its mask, a bare keypad keysym, and the
    // no-symbol value.
    EXPECT_FALSE(combinationFromKeyChord({XK_a, XCB_MOD_MASK_2}));
    EXPECT_FALSE(combinationFromKeyChord({XK_a, XCB_MOD_MASK_5}));
    EXPECT_FALSE(combinationFromKeyChord({XK_KP_5, 0}));
    EXPECT_FALSE(combinationFromKeyChord({XCB_NO_SYMBOL, kCtrl}));
}

}  // namespace
}  // namespace tilvar
