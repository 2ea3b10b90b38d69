#pragma once

// The control that shows one shortcut and records a new one: a
// QKeySequenceEdit that keeps only the first chord. It records while it has
// the keyboard focus (the owner releases tilvar's global key grabs for that
// time, or the keys would never reach it). A chord ends the recording;
// Backspace or Delete alone removes the shortcut; Escape gives up and shows
// the shortcut as it was. Modifier keys alone (Super included, which Qt
// reports as a key of its own on X11) wait for the rest of the chord.

#include <QKeyCombination>
#include <QKeySequenceEdit>
#include <optional>

namespace tilvar {

class ShortcutRecorder : public QKeySequenceEdit {
    Q_OBJECT

  public:
    explicit ShortcutRecorder(QWidget* parent = nullptr);

    // Shows a binding without recording anything.
    void showShortcut(std::optional<QKeyCombination> shortcut);
    std::optional<QKeyCombination> shownShortcut() const { return shown_; }
    bool isRecording() const { return recording_; }

  signals:
    void recordingChanged(bool recording);
    // A chord was recorded, or removed (absent) with Backspace or Delete.
    // The shown shortcut stays as it was until the owner shows the result.
    void recorded(std::optional<QKeyCombination> shortcut);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void setRecording(bool recording);
    // Back to showing the stored binding and out of the focus, which ends
    // the recording.
    void endRecording();

    std::optional<QKeyCombination> shown_;
    bool recording_ = false;
};

}  // namespace tilvar
