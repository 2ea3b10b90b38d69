#pragma once

// What the tray menu asks of the rest of tilvar: the state it shows when it
// opens, and the operations its items start. The application delegate
// answers it (DelegateMenuHost); every operation returns at once.

#include <optional>
#include <string>
#include <vector>

#include <QIcon>

#include "app/app_icons/app_icon.h"
#include "app/menu/menu_model.h"
#include "app/shortcuts/shown_shortcut.h"
#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

class MenuHost {
  public:
    using Action = ArrangeCoordinator::Action;

    virtual ~MenuHost() = default;

    // Whether tilvar may manage windows here.
    virtual bool hasWindowAccess() = 0;
    virtual std::optional<WindowID> focusedWindowID() = 0;
    // The display the arrange commands act on.
    virtual std::optional<DisplaySnapshot> arrangeDisplay() = 0;
    virtual int displayCount() = 0;
    virtual std::optional<FrontmostApp> frontmostApp() = 0;
    virtual std::vector<std::string> ignoredApps() = 0;
    // The keys of a named global shortcut as the user reads them
    // ("Ctrl+Alt+Super+A"; no keys when it has none) and whether another
    // program holds them.
    virtual ShownShortcut shortcut(const std::string& name) = 0;
    // The icon of an application, or of its window when given; null for none.
    virtual QIcon applicationIcon(const std::string& appID, std::optional<WindowID> window) {
        (void)window;
        return appIcon(std::nullopt, appID);
    }
    // Previews and whether an arrangement can be undone.
    virtual ArrangeCoordinator& coordinator() = 0;

    virtual void run(Action action, std::optional<WindowID> focusedID,
                     std::optional<WindowID> primaryID, std::optional<DisplaySnapshot> display) = 0;
    virtual void undo() = 0;
    // Shows the window-access guide instead when tilvar may not manage windows.
    virtual void performWindowAction(WindowAction action) = 0;
    virtual void toggleIgnored(const std::string& bundleID) = 0;
    virtual void showWindowAccessGuide() = 0;
    // The settings window on General, or on About.
    virtual void showSettings() = 0;
    virtual void showAbout() = 0;
    virtual void quit() = 0;
};

}  // namespace tilvar
