/*
 * Owns the single QMenu, which is rebuilt from host data on every aboutToShow, with the card
 * placed in it through a QWidgetAction. On opening it captures the focused window and the display,
 * and resets the primary override and the hover. Hovering a layout and picking a primary run new
 * previews through the coordinator and redraw only the card. Item and card commands go through
 * perform and run; work that acts on the host is queued with later, so it runs after the menu has
 * closed. The tray icon is created on demand and opens the same menu.
 */
#include "app/menu/menu_controller.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include "app/menu/menu_builder.h"
#include "app/pictograms/action_icons.h"

namespace tilvar {
namespace {

using Action = ArrangeCoordinator::Action;

// Merges several lambdas into one visitor for the std::visit in perform; the deduction guide below
// lets `Overloaded{...}` infer the lambda types.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

// The card has no parent widget; setDefaultWidget hands it to cardAction_. Animation follows the
// desktop's general UI-effects setting.
MenuController::MenuController(MenuHost& host, ActionIcons& icons, QObject* parent)
    : QObject(parent), host_(host), icons_(icons), menu_(std::make_unique<QMenu>()) {
    menu_->setAccessibleName(QStringLiteral("tilvar"));
    menu_->setToolTipsVisible(true);
    card_ = new MenuCard(icons_);
    card_->setAnimated(QApplication::isEffectEnabled(Qt::UI_General));
    cardAction_ = new QWidgetAction(this);
    cardAction_->setDefaultWidget(card_);
    connect(menu_.get(), &QMenu::aboutToShow, this, &MenuController::aboutToShow);
    connect(menu_.get(), &QMenu::aboutToHide, this, &MenuController::aboutToHide);
    connect(card_, &MenuCard::arrangeRequested, this, [this](LayoutID layout) {
        // A click inside a widget item does not close the menu by itself.
        menu_->close();
        // run queues the actual work, so it happens after the close above has taken effect.
        run(Action::layout(layout));
    });
    connect(card_, &MenuCard::hoverChanged, this, &MenuController::hover);
    connect(card_, &MenuCard::primaryPicked, this, &MenuController::pickPrimary);
}

MenuController::~MenuController() {
    // Takes the card out of the menu first: the menu would delete it as its
    // child, and the card's action owns it.
    menu_->clear();
    menu_.reset();
}

bool MenuController::isTrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void MenuController::setVisible(bool visible) {
    if (visible && !tray_) {
        // Created only once; later calls while the icon is shown do nothing.
        tray_ = std::make_unique<QSystemTrayIcon>(icons_.trayIcon());
        tray_->setToolTip(QStringLiteral("tilvar"));
        // Our own menu, not the tray's context menu: a tray that exports
        // menus over D-Bus could not show the card.
        connect(tray_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // Both a primary click and a context request open the menu at the pointer;
                    // other activation reasons are ignored.
                    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                        popup(QCursor::pos());
                });
        tray_->show();
    } else if (!visible && tray_) {
        // Destroying the icon removes it from the tray.
        tray_.reset();
    }
}

void MenuController::popup(QPoint position) {
    menu_->popup(position);
}

void MenuController::popupAtPointer() {
    // At most 75 retries 20 ms apart, so about 1.5 s of waiting before it opens anyway.
    popupAfterKeys(75);  // 75 x 20 ms
}

void MenuController::popupAfterKeys(int triesLeft) {
    // Queries the keyboard's actual state. Once triesLeft reaches 0 it opens even if a modifier is
    // still held.
    if (triesLeft > 0 && QGuiApplication::queryKeyboardModifiers() != Qt::NoModifier) {
        QTimer::singleShot(20, this, [this, triesLeft] { popupAfterKeys(triesLeft - 1); });
        return;
    }
    popup(QCursor::pos());
}

void MenuController::aboutToShow() {
    // Captured once per opening. The override is reset, so each opening starts with the automatic
    // primary.
    focusedID_ = host_.focusedWindowID();
    display_ = host_.arrangeDisplay();
    primaryOverride_.reset();
    state_.clearHover();
    rebuild();
}

void MenuController::aboutToHide() {
    // Clears the hover, so the card does not keep showing a hovered layout's preview after the
    // menu closes.
    state_.clearHover();
    card_->setState(state_);
}

void MenuController::rebuild() {
    menu_->clear();
    // clear() leaves the submenus, which are children of the menu, in place, so the ones from the
    // last build are deleted here.
    for (QMenu* submenu : submenus_)
        delete submenu;
    submenus_.clear();

    MenuInputs inputs;
    inputs.windowAccess = host_.hasWindowAccess();
    inputs.displayCount = host_.displayCount();
    inputs.frontmost = host_.frontmostApp();
    inputs.ignoredApps = host_.ignoredApps();
    // Without window access no preview is computed and the card is left untouched; menuEntries
    // adds no card entry in that case.
    if (inputs.windowAccess) {
        inputs.preview =
            host_.coordinator().preview(focusedID_, std::nullopt, display_, Action::arrange());
        inputs.canUndo = host_.coordinator().canUndo();
        // The card and the "Arrange Windows" item get the same preview, so they name the same
        // layout.
        state_.preview = inputs.preview;
        card_->setArrangeShortcut(host_.shortcut("arrange"));
        card_->setState(state_);
    }
    inputs.primaryOverride = primaryOverride_;

    MenuBuild build{icons_, cardAction_,
                    [this](const std::string& name) { return host_.shortcut(name); },
                    [this](const std::string& appID, std::optional<WindowID> window) {
                        return host_.applicationIcon(appID, window);
                    },
                    [this](const MenuCommand& command) { perform(command); }};
    // Kept so the next rebuild can delete them.
    submenus_ = buildMenu(*menu_, menuEntries(inputs), build);
    emit rebuilt();
}

void MenuController::hover(std::optional<LayoutID> layout) {
    state_.hoveredLayout = layout;
    // The old hover preview is dropped first, so a layout of nullopt (pointer left) leaves none.
    state_.hoverPreview.reset();
    if (layout) {
        // Passes primaryOverride_, so a primary picked on the thumbnail also applies to the
        // hovered layout's preview.
        state_.hoverPreview = host_.coordinator().preview(focusedID_, primaryOverride_, display_,
                                                          Action::layout(*layout));
    }
    card_->setState(state_);
}

void MenuController::pickPrimary(WindowID window) {
    primaryOverride_ = window;
    state_.preview = host_.coordinator().preview(focusedID_, window, display_,
                                                 Action::layout(LayoutID::masterStack));
    state_.clearHover();
    // The card redraws; the menu stays open and its items as they are.
    card_->setState(state_);
}

// Arrange and ChoosePrimary go through run, which queues the work itself. ToggleIgnored happens at
// once; every other command is queued with later.
void MenuController::perform(const MenuCommand& command) {
    std::visit(
        Overloaded{
            [this](const menu_command::Arrange& arrange) { run(arrange.action); },
            [this](const menu_command::ChoosePrimary& choice) {
                // A nullopt window here is the "Automatic" choice, which clears any earlier pick
                // before arranging.
                primaryOverride_ = choice.window;
                run(Action::layout(LayoutID::masterStack));
            },
            [this](const menu_command::Undo&) { later([this] { host_.undo(); }); },
            [this](const menu_command::MoveWindow& move) {
                later([this, action = move.action] { host_.performWindowAction(action); });
            },
            [this](const menu_command::ToggleIgnored& toggle) {
                host_.toggleIgnored(toggle.bundleID);
            },
            [this](const menu_command::SetUpWindowAccess&) {
                later([this] { host_.showWindowAccessGuide(); });
            },
            [this](const menu_command::OpenSettings&) { later([this] { host_.showSettings(); }); },
            [this](const menu_command::ShowAbout&) { later([this] { host_.showAbout(); }); },
            [this](const menu_command::Quit&) { later([this] { host_.quit(); }); },
        },
        command);
}

void MenuController::run(Action action) {
    // Without window access an arrange command opens the window-access guide instead.
    if (!host_.hasWindowAccess()) {
        later([this] { host_.showWindowAccessGuide(); });
        return;
    }
    // What the menu captured, as it is now.
    later([this, action, focused = focusedID_, primary = primaryOverride_,
           display = display_ ? display_ : host_.arrangeDisplay()] {
        host_.run(action, focused, primary, display);
    });
}

void MenuController::later(std::function<void()> work) {
    // A zero timeout queues the work behind pending events; with `this` as context it is dropped
    // if the controller is destroyed first.
    QTimer::singleShot(0, this, std::move(work));
}

}  // namespace tilvar
