#pragma once

// Everything that carries commands out on one X display, built the same way
// for the resident app and for a command run once from the command line:
// the settings file, the shortcut store, the X11 adapters and the delegate
// that picks the display, applies every setting and words the outcome. The
// two differ only in what lives longer than one command (undo history,
// cycling, repeat counting, key grabs).

#include <memory>
#include <optional>
#include <string>

#include "app/delegate/app_delegate.h"
#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/shortcuts/global_shortcuts.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/x11/x11_backend.h"
#include "app/x11/x11_delegate_desktop.h"
#include "app/x11/x11_window_action_system.h"
#include "window_kit/desktop_state.h"

namespace tilvar {

class Connection;
class FrontmostAppTracker;
class MessagePresenter;
class Scheduler;

class DesktopSession {
  public:
    struct Options {
        // Both must outlive the session.
        Scheduler& scheduler;
        MessagePresenter& presenter;
        // The resident app's tracker of the active window; null runs once.
        const FrontmostAppTracker* tracker = nullptr;
        // The resident app grabs the shortcuts' keys and keeps undo history;
        // a command run once does neither.
        bool resident = false;
    };

    // `connection` must outlive the session. Reads the settings file and
    // reports a problem with it through the presenter.
    DesktopSession(Connection& connection, Options options);
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    AppDelegate& delegate() { return delegate_; }
    Settings& settings() { return settings_; }
    ShortcutStore& shortcuts() { return shortcuts_; }
    JsonStore& store() { return store_; }
    DelegateDesktop& desktop() { return desktop_; }
    Connection& connection() { return connection_; }
    // Display names of application ids, from the desktop entries.
    const WindowDiscovery::AppNameLookup& appNames() const { return appNames_; }
    // Null unless the session grabs keys.
    GlobalShortcuts* grabs() { return grabs_.get(); }
    // A connected display by name, uuid or number.
    std::optional<DisplaySnapshot> findDisplay(const std::string& name);

  private:
    Connection& connection_;
    // The displays from memory for everything below.
    DesktopState displays_;
    WindowDiscovery::AppNameLookup appNames_;
    JsonStore store_;
    Settings settings_;
    ShortcutStore shortcuts_;
    std::unique_ptr<GlobalShortcuts> grabs_;
    std::shared_ptr<X11Backend> backend_;
    X11WindowActionSystem windowActions_;
    X11DelegateDesktop desktop_;
    AppDelegate delegate_;
};

}  // namespace tilvar
