#pragma once

// A global shortcut is one chord: a key plus modifiers, where Qt's Meta is
// the Super key. It is stored as Qt's portable key-sequence text and shown
// in a fixed modifier order.

#include <QKeyCombination>
#include <QString>
#include <optional>

namespace tilvar {

// The stored form, e.g. "Meta+Ctrl+Alt+A".
QString portableText(QKeyCombination shortcut);
// Absent unless the text is exactly one chord whose key Qt knows and which is
// not a modifier key on its own.
std::optional<QKeyCombination> shortcutFromPortableText(const QString& text);
// A modifier or lock key, or a key Qt does not know: never a shortcut's key
// on its own.
bool isModifierKey(int key);
// The form shown to the user: Ctrl, Alt, Shift and Super in this order, then
// the key as Qt names it, e.g. "Ctrl+Alt+Super+A", "Ctrl+Alt+Left".
QString shortcutText(QKeyCombination shortcut);

}  // namespace tilvar
