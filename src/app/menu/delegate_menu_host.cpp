/*
 * Implements the menu host by forwarding. Queries go to the desktop, the delegate, the shortcut
 * store or optional callbacks, and commands go to the delegate, either as a Command or as a direct
 * call. When an optional callback was never set, its query returns nothing and its opener does
 * nothing. The exception is the icon lookup, which falls back to the base host's icon.
 */
#include "app/menu/delegate_menu_host.h"

#include <QCoreApplication>

#include "app/delegate/app_delegate.h"
#include "app/delegate/delegate_desktop.h"
#include "app/settings/settings.h"
#include "app/shortcuts/shortcut_store.h"

namespace tilvar {

// Access counts as granted exactly when the desktop reports no problem text.
bool DelegateMenuHost::hasWindowAccess() {
    return desktop_.windowAccessProblem().empty();
}

std::optional<WindowID> DelegateMenuHost::focusedWindowID() {
    return desktop_.focusedWindowID();
}

std::optional<DisplaySnapshot> DelegateMenuHost::arrangeDisplay() {
    return delegate_.arrangeDisplay();
}

int DelegateMenuHost::displayCount() {
    return static_cast<int>(desktop_.displays().size());
}

std::optional<FrontmostApp> DelegateMenuHost::frontmostApp() {
    // Without a lookup, the menu simply has no frontmost application.
    return frontmost_ ? frontmost_() : std::nullopt;
}

std::vector<std::string> DelegateMenuHost::ignoredApps() {
    return delegate_.settings().ignoredApps();
}

ShownShortcut DelegateMenuHost::shortcut(const std::string& name) {
    return shownShortcut(shortcuts_, name);
}

QIcon DelegateMenuHost::applicationIcon(const std::string& appID, std::optional<WindowID> window) {
    if (iconLookup_) return iconLookup_(appID, window);
    // Falls back to the base MenuHost behaviour when no lookup was installed.
    return MenuHost::applicationIcon(appID, window);
}

ArrangeCoordinator& DelegateMenuHost::coordinator() {
    return delegate_.coordinator();
}

void DelegateMenuHost::run(Action action, std::optional<WindowID> focusedID,
                           std::optional<WindowID> primaryID,
                           std::optional<DisplaySnapshot> display) {
    delegate_.run(action, focusedID, primaryID, std::move(display));
}

void DelegateMenuHost::undo() {
    // Undo goes through the same Command path as window actions.
    delegate_.perform(Command::undo());
}

void DelegateMenuHost::performWindowAction(WindowAction action) {
    // The delegate shows the window-access guide when it may not act.
    delegate_.perform(Command::window(action));
}

void DelegateMenuHost::toggleIgnored(const std::string& bundleID) {
    delegate_.toggleIgnored(bundleID);
}

void DelegateMenuHost::showWindowAccessGuide() {
    delegate_.showOnboarding();
}

void DelegateMenuHost::showSettings() {
    if (openSettings_) openSettings_();
}

void DelegateMenuHost::showAbout() {
    if (openAbout_) openAbout_();
}

void DelegateMenuHost::quit() {
    QCoreApplication::quit();
}

}  // namespace tilvar
