/*
 * Makes the settings window on the first show() and reuses it afterwards; isOpen() is false before
 * then and while the window is hidden.
 */
#include "app/settings_window/settings_window_controller.h"

namespace tilvar {

SettingsWindowController::SettingsWindowController(SettingsWindowServices services,
                                                   std::filesystem::path stateFile, QObject* parent)
    : QObject(parent), services_(std::move(services)), stateFile_(std::move(stateFile)) {}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show(SettingsPane pane) {
    if (!window_) {
        // The window holds a reference to services_; window_ is declared after it, so the window
        // is destroyed first.
        window_ = std::make_unique<SettingsWindow>(services_, stateFile_);
        if (shortcutsPane_) {
            if (QWidget* shortcuts = shortcutsPane_()) window_->setShortcutsPane(shortcuts);
        }
        emit windowCreated(window_.get());
    }
    window_->show(pane);
}

bool SettingsWindowController::isOpen() const {
    return window_ && window_->isVisible();
}

}  // namespace tilvar
