#pragma once

// One shortcut in the pane: its pictogram and title, the recorder, and a
// note below the recorder when the combination does not work (another
// program holds it) or a recording was refused.

#include <QIcon>
#include <QKeyCombination>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>

class QLabel;

namespace tilvar {

class ShortcutRecorder;

class ShortcutRow : public QObject {
    Q_OBJECT

  public:
    // The two widgets go into the pane's form as label and field.
    ShortcutRow(std::string name, const QString& title, const QIcon& icon, QWidget* parent);

    const std::string& name() const { return name_; }
    QWidget* label() const { return label_; }
    QWidget* field() const { return field_; }
    ShortcutRecorder* recorder() const { return recorder_; }
    QLabel* note() const { return note_; }

    void showShortcut(std::optional<QKeyCombination> shortcut);
    // Why the combination does nothing (see grab_note.h); empty when it works.
    void showGrabNote(const QString& note);
    // Why the last recording was not taken; empty to drop it.
    void showRefusal(const QString& message);

  private:
    void updateNote();

    std::string name_;
    QWidget* label_;
    QWidget* field_;
    ShortcutRecorder* recorder_;
    QLabel* note_;
    QString grabNote_;
    QString refusal_;
};

}  // namespace tilvar
