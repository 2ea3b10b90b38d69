/*
 * Converts single-chord shortcuts between QKeyCombination, Qt's portable text for storage, and a
 * display string. Parsing goes through QKeySequence and refuses anything but one chord with a
 * real, non-modifier key. The display text puts the four known modifiers in a fixed order and
 * leaves any others to Qt's native wording.
 */
#include "app/shortcuts/shortcut.h"

#include <QKeySequence>
#include <array>
#include <utility>

namespace tilvar {

bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_unknown:
            return true;
        default:
            return false;
    }
}

QString portableText(QKeyCombination shortcut) {
    return QKeySequence(shortcut).toString(QKeySequence::PortableText);
}

std::optional<QKeyCombination> shortcutFromPortableText(const QString& text) {
    QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Multi-chord text such as "Ctrl+A, B" gives a count of 2 and empty text gives 0; both are
    // refused, since a grab takes one chord.
    if (sequence.count() != 1) return std::nullopt;
    QKeyCombination chord = sequence[0];
    // Qt may still return a chord whose key is unknown, zero or a bare modifier; none of these is
    // a key a press could trigger.
    if (chord.key() == Qt::Key_unknown || chord.key() == 0 || isModifierKey(chord.key())) {
        return std::nullopt;
    }
    return chord;
}

QString shortcutText(QKeyCombination shortcut) {
    static constexpr std::array<std::pair<Qt::KeyboardModifier, const char*>, 4> named{{
        {Qt::ControlModifier, "Ctrl+"},
        {Qt::AltModifier, "Alt+"},
        {Qt::ShiftModifier, "Shift+"},
        {Qt::MetaModifier, "Super+"},
    }};
    // Known flags are appended in the table's order and then cleared, so only other flags reach
    // Qt's formatting; Meta+Ctrl+Left becomes "Ctrl+Super+Left".
    Qt::KeyboardModifiers modifiers = shortcut.keyboardModifiers();
    QString text;
    for (const auto& [modifier, name] : named) {
        if (modifiers.testFlag(modifier)) text += QLatin1String(name);
        modifiers.setFlag(modifier, false);
    }
    // Whatever Qt adds beyond the four (the keypad's "Num+") stays in its words.
    QKeyCombination rest(modifiers, shortcut.key());
    return text + QKeySequence(rest).toString(QKeySequence::NativeText);
}

}  // namespace tilvar
