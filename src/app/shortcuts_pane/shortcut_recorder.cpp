#include "app/shortcuts_pane/shortcut_recorder.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/shortcuts/shortcut.h"

namespace tilvar {
namespace {

bool removesShortcut(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete);
}

}  // namespace

ShortcutRecorder::ShortcutRecorder(QWidget* parent) : QKeySequenceEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ShortcutRecorder::showShortcut(std::optional<QKeyCombination> shortcut) {
    shown_ = shortcut;
    setKeySequence(shortcut ? QKeySequence(*shortcut) : QKeySequence());
    // Qt's own text says Meta and puts it first; tilvar writes Ctrl+Alt+Super+A
    // everywhere, as the user's keyboard names it.
    if (auto* line = findChild<QLineEdit*>()) {
        line->setText(shortcut ? shortcutText(*shortcut) : QString());
        line->setPlaceholderText(QStringLiteral("Click to record"));
    }
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event) {
    if (isModifierKey(event->key())) return;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        endRecording();
        return;
    }
    if (removesShortcut(*event)) {
        endRecording();
        emit recorded(std::nullopt);
        return;
    }
    QKeySequenceEdit::keyPressEvent(event);
    if (keySequence().isEmpty()) return;
    const QKeyCombination chord = keySequence()[0];
    endRecording();
    emit recorded(chord);
}

void ShortcutRecorder::focusInEvent(QFocusEvent* event) {
    QKeySequenceEdit::focusInEvent(event);
    if (auto* line = findChild<QLineEdit*>())
        line->setPlaceholderText(QStringLiteral("Press a shortcut"));
    setRecording(true);
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event) {
    QKeySequenceEdit::focusOutEvent(event);
    // Whatever was half typed is dropped: the stored binding shows again.
    showShortcut(shown_);
    setRecording(false);
}

void ShortcutRecorder::setRecording(bool recording) {
    if (recording == recording_) return;
    recording_ = recording;
    emit recordingChanged(recording);
}

void ShortcutRecorder::endRecording() {
    showShortcut(shown_);
    clearFocus();
    // Without a focus change (no window focus yet) the recording still ends.
    setRecording(false);
}

}  // namespace tilvar
