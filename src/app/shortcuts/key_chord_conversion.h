#pragma once

// Qt's key combinations, as the shortcut store keeps them, in the X terms of
// the key grabs, and back. Ctrl, Alt, Shift and Meta become ControlMask,
// Mod1, ShiftMask and Mod4 (Super). Letters turn into the keysym the key
// produces without Shift (Qt's Key_A is XK_a).

#include <QKeyCombination>
#include <optional>

#include "window_kit/key_grabber.h"

namespace tilvar {

// Absent for keys the grabs cannot express: keypad keys other than Enter,
// keys without a keysym here, modifiers beyond the four.
std::optional<KeyChord> keyChordFromCombination(QKeyCombination combination);
// Absent for keysyms without a Qt key here and for modifier bits beyond the
// four (Mod2, Mod3, Mod5, Lock).
std::optional<QKeyCombination> combinationFromKeyChord(const KeyChord& chord);

}  // namespace tilvar
