#pragma once

// The Shortcuts pane of the settings window: the preset picker, a warning
// while another window-snapping tool runs, one recorder per arrange command
// and per window action in their sections, and the buttons that clear the
// window shortcuts and reset the arrange ones. It follows the shortcut
// store and the settings, so a change made anywhere else (another tilvar,
// a command) shows at once, and shows beside each shortcut whether another
// program holds its keys.

#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "app/shortcuts_pane/shortcut_questions.h"
#include "app/shortcuts_pane/shortcuts_pane_model.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tilvar {

class ActionIcons;
class GlobalShortcuts;
class Settings;
class ShortcutRow;
class ShortcutStore;

class ShortcutsPane : public QWidget {
    Q_OBJECT

  public:
    // Everything must outlive the pane. `grabs` is null where tilvar holds
    // no keys (tests); otherwise its grabs are released while a recorder
    // records. `otherWindowManager`: the name of another running
    // window-snapping tool, if any.
    ShortcutsPane(ShortcutStore& shortcuts, Settings& settings, GlobalShortcuts* grabs,
                  ActionIcons& icons, std::optional<std::string> otherWindowManager = std::nullopt,
                  QWidget* parent = nullptr);
    ~ShortcutsPane() override;

    // How the pane asks before replacing shortcuts; a message box by default.
    void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }

    QComboBox* presetPicker() const { return picker_; }
    QLabel* windowManagerWarning() const { return warning_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* resetButton() const { return reset_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Null for a name without a row.
    ShortcutRow* row(const std::string& name) const;
    int rowCount() const { return static_cast<int>(rows_.size()); }

  private:
    QWidget* buildContent(ActionIcons& icons, const std::optional<std::string>& otherWindowManager);
    QWidget* buildPresetSection(const std::optional<std::string>& otherWindowManager);
    QWidget* buildButtons();
    void addRow(ShortcutRow* row);
    void presetChosen(int index);
    void showPreset();
    void showBinding(const QString& name);
    void showGrabNote(const std::string& name);
    void showGrabNotes();
    void recorded(ShortcutRow* row, std::optional<QKeyCombination> shortcut);
    void recordingChanged(bool recording);

    ShortcutStore& shortcuts_;
    Settings& settings_;
    GlobalShortcuts* grabs_;
    ShortcutsPaneModel model_;
    Confirm confirm_;
    QScrollArea* scroll_ = nullptr;
    QComboBox* picker_ = nullptr;
    QLabel* warning_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* reset_ = nullptr;
    std::map<std::string, ShortcutRow*> rows_;
    // This pane released the grabs and owes their return.
    bool suspendedGrabs_ = false;
};

}  // namespace tilvar
