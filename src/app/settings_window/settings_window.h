#pragma once

// The settings window: a sidebar of the six panes and the chosen pane
// beside it. One window, reused; closing only hides it. Its size and
// position are kept across runs. Ctrl+, shows General, Ctrl+W closes,
// Ctrl+M minimizes, Ctrl+Q quits tilvar.

#include <QListWidget>
#include <QStackedWidget>
#include <QWidget>
#include <filesystem>

#include "app/settings_window/settings_pane.h"
#include "app/settings_window/settings_window_services.h"

namespace tilvar {

class SettingsWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kSize{760, 560};
    static constexpr QSize kMinimumSize{680, 460};

    // `services` must outlive the window. `stateFile` keeps its geometry.
    SettingsWindow(const SettingsWindowServices& services, std::filesystem::path stateFile,
                   QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Brings the window up on `pane`: an open window switches pane and stays
    // where it is; a closed one opens where it was last.
    void show(SettingsPane pane);
    using QWidget::show;
    SettingsPane pane() const;
    // Switches pane without showing the window.
    void setPane(SettingsPane pane);

    // The Shortcuts pane, made elsewhere; the window takes it over and
    // replaces the empty page it shows until then.
    void setShortcutsPane(QWidget* pane);

    QWidget* page(SettingsPane pane) const;
    QListWidget* sidebar() const { return sidebar_; }

  signals:
    void paneChanged(tilvar::SettingsPane pane);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void addShortcut(const QKeySequence& keys, std::function<void()> action);
    void saveGeometryToFile();

    const SettingsWindowServices& services_;
    std::filesystem::path stateFile_;
    QListWidget* sidebar_;
    QStackedWidget* pages_;
    bool placed_ = false;
};

}  // namespace tilvar
