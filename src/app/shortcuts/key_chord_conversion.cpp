/*
 * Converts between Qt key combinations and X key chords (a keysym plus an X modifier mask) in both
 * directions, using range arithmetic and small tables. keyChordFromCombination first rewrites Qt's
 * own forms (Backtab, keypad Enter), then maps the four modifiers bit by bit and refuses any flag
 * left over. combinationFromKeyChord does the reverse and refuses leftover X bits. keysymForKey
 * and keyForKeysym mirror each other range by range, so Qt's Key_A becomes XK_a and comes back as
 * Key_A.
 */
#include "app/shortcuts/key_chord_conversion.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace tilvar {
namespace {

struct NamedKey {
    Qt::Key key;
    xcb_keysym_t keysym;
};

// Keys whose Qt code and keysym differ; Latin-1 keys share their codes.
constexpr std::array<NamedKey, 21> kNamedKeys{{
    {Qt::Key_Escape, XK_Escape},  {Qt::Key_Tab, XK_Tab},        {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},  {Qt::Key_Enter, XK_KP_Enter}, {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},  {Qt::Key_Pause, XK_Pause},    {Qt::Key_Print, XK_Print},
    {Qt::Key_SysReq, XK_Sys_Req}, {Qt::Key_Clear, XK_Clear},    {Qt::Key_Home, XK_Home},
    {Qt::Key_End, XK_End},        {Qt::Key_Left, XK_Left},      {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},    {Qt::Key_Down, XK_Down},      {Qt::Key_PageUp, XK_Prior},
    {Qt::Key_PageDown, XK_Next},  {Qt::Key_Menu, XK_Menu},      {Qt::Key_Help, XK_Help},
}};

// Qt's F-key codes and X's F keysyms are each contiguous, so Qt key F1+n maps to keysym XK_F1+n
// for n below 35; Qt::Key_F5 is F1+4 and gives XK_F1+4.
constexpr int kFunctionKeys = 35;  // F1 to F35 on both sides

// Each pair is both tested and cleared in the conversions, so whatever remains after the loop is a
// flag the other side cannot express.
constexpr std::array<std::pair<Qt::KeyboardModifier, std::uint16_t>, 4> kModifiers{{
    {Qt::ShiftModifier, XCB_MOD_MASK_SHIFT},
    {Qt::ControlModifier, XCB_MOD_MASK_CONTROL},
    {Qt::AltModifier, XCB_MOD_MASK_1},
    {Qt::MetaModifier, XCB_MOD_MASK_4},
}};

// Upper-case Latin-1 letters (À to Þ, without ×) have a lower-case keysym
// 0x20 above them.
bool isUpperLatin1Letter(int code) {
    return code >= 0xc0 && code <= 0xde && code != 0xd7;
}

// The order of checks matters: ASCII capitals are lowered ('A' 0x41 becomes XK_a 0x61) before the
// printable range would pass them through unchanged, and Latin-1 capitals are lowered before the
// 0xa0–0xff pass-through; F keys and the named table come last.
std::optional<xcb_keysym_t> keysymForKey(int key) {
    if (key >= 'A' && key <= 'Z') return xcb_keysym_t(key - 'A' + XK_a);
    if (key >= 0x20 && key <= 0x7e) return xcb_keysym_t(key);
    if (isUpperLatin1Letter(key)) return xcb_keysym_t(key + 0x20);
    if (key >= 0xa0 && key <= 0xff) return xcb_keysym_t(key);
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) {
        return xcb_keysym_t(XK_F1 + (key - Qt::Key_F1));
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) return named.keysym;
    }
    return std::nullopt;
}

// Inverse of keysymForKey with the same ordering reason: lower-case keysyms go back to Qt's
// capital codes first, e.g. 0xe0 gives 0xc0. Only keysyms whose capital is a letter shift down, so
// 0xf7 (its 0xd7 fails the check) passes through unchanged.
std::optional<int> keyForKeysym(xcb_keysym_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return int(keysym - XK_a + 'A');
    if (keysym >= 0x20 && keysym <= 0x7e) return int(keysym);
    if (keysym >= 0xe0 && keysym <= 0xfe && isUpperLatin1Letter(int(keysym) - 0x20)) {
        return int(keysym) - 0x20;
    }
    if (keysym >= 0xa0 && keysym <= 0xff) return int(keysym);
    if (keysym >= XK_F1 && keysym < XK_F1 + kFunctionKeys) {
        return int(Qt::Key_F1 + (keysym - XK_F1));
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.keysym == keysym) return int(named.key);
    }
    return std::nullopt;
}

}  // namespace

// Returns nullopt when a Qt modifier other than Shift, Ctrl, Alt and Meta remains, such as
// KeypadModifier on a keypad digit, or when the key has no keysym here.
std::optional<KeyChord> keyChordFromCombination(QKeyCombination combination) {
    Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    int key = combination.key();
    // Qt names Shift+Tab by a key of its own.
    if (key == Qt::Key_Backtab) {
        // Rewritten as Tab plus Shift, so the chord is XK_Tab under the Shift mask and converts
        // back as Shift+Tab rather than Backtab.
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    // The keypad's Enter is the one keypad key whose keysym does not depend
    // on NumLock.
    if (key == Qt::Key_Enter) modifiers.setFlag(Qt::KeypadModifier, false);

    KeyChord chord;
    for (const auto& [qtModifier, xModifier] : kModifiers) {
        if (modifiers.testFlag(qtModifier)) chord.modifiers |= xModifier;
        modifiers.setFlag(qtModifier, false);
    }
    // A flag still set here was not cleared by the loop, so it lies outside the four; the
    // combination is refused instead of being grabbed with a modifier silently dropped.
    if (modifiers != Qt::NoModifier) return std::nullopt;
    auto keysym = keysymForKey(key);
    if (!keysym) return std::nullopt;
    chord.keysym = *keysym;
    return chord;
}

// Each matched bit is cleared as it goes, so `bits` is zero at the check only when the mask holds
// nothing but the four modifiers.
std::optional<QKeyCombination> combinationFromKeyChord(const KeyChord& chord) {
    Qt::KeyboardModifiers modifiers;
    std::uint16_t bits = chord.modifiers;
    for (const auto& [qtModifier, xModifier] : kModifiers) {
        if ((bits & xModifier) != 0) modifiers |= qtModifier;
        bits &= ~xModifier;
    }
    if (bits != 0) return std::nullopt;
    auto key = keyForKeysym(chord.keysym);
    if (!key) return std::nullopt;
    // Puts back the KeypadModifier that keyChordFromCombination removed from Enter, so XK_KP_Enter
    // returns as the same keypad Enter combination Qt produced.
    if (*key == Qt::Key_Enter) modifiers |= Qt::KeypadModifier;
    return QKeyCombination(modifiers, Qt::Key(*key));
}

}  // namespace tilvar
