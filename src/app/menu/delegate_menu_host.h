#pragma once

// The tray menu's host over the application delegate: previews and commands
// go to the delegate, the focused window and the displays come from the
// delegate's desktop, the shortcut keys from the shortcut store.

#include <functional>

#include "app/menu/menu_host.h"

namespace tilvar {

class AppDelegate;
class DelegateDesktop;
class ShortcutStore;

class DelegateMenuHost final : public MenuHost {
  public:
    using FrontmostLookup = std::function<std::optional<FrontmostApp>()>;

    // All must outlive the host.
    DelegateMenuHost(AppDelegate& delegate, DelegateDesktop& desktop,
                     const ShortcutStore& shortcuts, FrontmostLookup frontmost)
        : delegate_(delegate),
          desktop_(desktop),
          shortcuts_(shortcuts),
          frontmost_(std::move(frontmost)) {}

    bool hasWindowAccess() override;
    std::optional<WindowID> focusedWindowID() override;
    std::optional<DisplaySnapshot> arrangeDisplay() override;
    int displayCount() override;
    std::optional<FrontmostApp> frontmostApp() override;
    std::vector<std::string> ignoredApps() override;
    ShownShortcut shortcut(const std::string& name) override;
    QIcon applicationIcon(const std::string& appID, std::optional<WindowID> window) override;
    ArrangeCoordinator& coordinator() override;

    void run(Action action, std::optional<WindowID> focusedID, std::optional<WindowID> primaryID,
             std::optional<DisplaySnapshot> display) override;
    void undo() override;
    void performWindowAction(WindowAction action) override;
    void toggleIgnored(const std::string& bundleID) override;
    void showWindowAccessGuide() override;
    void showSettings() override;
    void showAbout() override;
    void quit() override;

    // What Settings… and About tilvar open; until set, they do nothing.
    void setWindowOpeners(std::function<void()> settings, std::function<void()> about) {
        openSettings_ = std::move(settings);
        openAbout_ = std::move(about);
    }

    using IconLookup = std::function<QIcon(const std::string& appID, std::optional<WindowID>)>;
    // Where application icons come from; until set, the icon theme alone.
    void setIconLookup(IconLookup lookup) { iconLookup_ = std::move(lookup); }

  private:
    AppDelegate& delegate_;
    DelegateDesktop& desktop_;
    const ShortcutStore& shortcuts_;
    FrontmostLookup frontmost_;
    std::function<void()> openSettings_;
    std::function<void()> openAbout_;
    IconLookup iconLookup_;
};

}  // namespace tilvar
