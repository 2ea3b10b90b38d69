#pragma once

// The tray icon and its menu. The one menu is rebuilt every time it opens:
// first the focused window and the target display are captured, so that
// every preview and every command while it is open refers to them (and not
// to tilvar), then the card's preview is computed and the items are made.
// The same menu opens at the pointer on request (`tilvar menu`), for
// desktops without a tray.

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QWidgetAction>
#include <memory>
#include <optional>
#include <vector>

#include "app/menu/card_state.h"
#include "app/menu/menu_card.h"
#include "app/menu/menu_host.h"
#include "app/menu/menu_model.h"

namespace tilvar {

class ActionIcons;

class MenuController : public QObject {
    Q_OBJECT

  public:
    // Both must outlive the controller.
    MenuController(MenuHost& host, ActionIcons& icons, QObject* parent = nullptr);
    ~MenuController() override;

    // Shows or removes the tray icon.
    void setVisible(bool visible);
    bool isIconShown() const { return tray_ != nullptr; }
    // Whether a tray to show the icon in was found on this desktop.
    static bool isTrayAvailable();

    // Opens the menu with its top left at `position` (kept on screen).
    void popup(QPoint position);
    // Opens it at the pointer once no modifier key is held: a window
    // manager's key binding that asked for it holds the keyboard until the
    // keys are released, and a menu that cannot grab the keyboard would
    // neither take keys nor close on a click elsewhere.
    void popupAtPointer();

    QMenu& menu() { return *menu_; }
    MenuCard& card() { return *card_; }
    QSystemTrayIcon* trayIcon() { return tray_.get(); }

    // What the menu captured when it last opened.
    std::optional<WindowID> focusedID() const { return focusedID_; }
    const std::optional<DisplaySnapshot>& display() const { return display_; }
    std::optional<WindowID> primaryOverride() const { return primaryOverride_; }

  signals:
    // After every rebuild, the menu is about to show.
    void rebuilt();

  private:
    void aboutToShow();
    void aboutToHide();
    void rebuild();
    void hover(std::optional<LayoutID> layout);
    void pickPrimary(WindowID window);
    void perform(const MenuCommand& command);
    void run(ArrangeCoordinator::Action action);
    // Runs `work` once the menu has closed and the event loop is back.
    void later(std::function<void()> work);
    void popupAfterKeys(int triesLeft);

    MenuHost& host_;
    ActionIcons& icons_;
    std::unique_ptr<QMenu> menu_;
    MenuCard* card_ = nullptr;             // owned by cardAction_
    QWidgetAction* cardAction_ = nullptr;  // owned by this
    std::vector<QMenu*> submenus_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    CardState state_;
    std::optional<WindowID> focusedID_;
    std::optional<DisplaySnapshot> display_;
    std::optional<WindowID> primaryOverride_;
};

}  // namespace tilvar
