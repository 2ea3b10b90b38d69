#pragma once

// Owns the settings window, made on its first showing and kept afterwards
// (closing hides it), so that tilvar costs nothing for a window never
// opened.

#include <QObject>
#include <functional>
#include <memory>

#include "app/settings_window/settings_window.h"
#include "app/settings_window/window_geometry_file.h"

namespace tilvar {

class SettingsWindowController : public QObject {
    Q_OBJECT

  public:
    // Makes the Shortcuts pane when the window is made; null keeps the
    // empty page.
    using PaneFactory = std::function<QWidget*()>;

    // `services` must outlive the controller.
    explicit SettingsWindowController(SettingsWindowServices services,
                                      std::filesystem::path stateFile = settingsWindowStateFile(),
                                      QObject* parent = nullptr);
    ~SettingsWindowController() override;

    void show(SettingsPane pane);
    void setShortcutsPaneFactory(PaneFactory factory) { shortcutsPane_ = std::move(factory); }

    // Null until first shown.
    SettingsWindow* window() const { return window_.get(); }
    bool isOpen() const;
    SettingsWindowServices& services() { return services_; }

  signals:
    // The window was made (once).
    void windowCreated(tilvar::SettingsWindow* window);

  private:
    SettingsWindowServices services_;
    std::filesystem::path stateFile_;
    PaneFactory shortcutsPane_;
    std::unique_ptr<SettingsWindow> window_;
};

}  // namespace tilvar
