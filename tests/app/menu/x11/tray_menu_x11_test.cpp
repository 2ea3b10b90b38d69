// The tray menu on a real X server with a real window manager and tray: the
// icon embeds and opens the menu, hovering a layout button changes the
// card, and Arrange Windows arranges exactly what the card shows.

#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <memory>

#include "app/delegate/app_delegate.h"
#include "app/menu/delegate_menu_host.h"
#include "app/menu/menu_controller.h"
#include "app/pictograms/action_icons.h"
#include "app/resident/qt_scheduler.h"
#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/x11/x11_backend.h"
#include "app/x11/x11_delegate_desktop.h"
#include "app/x11/x11_window_action_system.h"
#include "app/x11/xcb_event_pump.h"
#include "process_until.h"
#include "test_windows.h"
#include "tray_menu_x11_test.h"
#include "window_kit/client_messages.h"
#include "window_kit/frontmost_app_tracker.h"

namespace tilvar::testing {
namespace {

// Records each message text instead of showing it, so the arrange test can read the last one; the
// access guide is ignored.
struct Silent final : MessagePresenter {
    std::vector<std::string> shown;
    void showMessage(const std::string& text, std::chrono::milliseconds) override {
        shown.push_back(text);
    }
    void showWindowAccessGuide(const std::string&) override {}
};

// Builds the whole app on the shared virtual desktop: three real client windows on one connection,
// and tilvar's backend, actions, desktop, delegate, menu host and controller on a second one, with
// a settings file per test.
class RealTrayMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(menuDesktop, nullptr);
        // The test's windows live on clients, while every tilvar object below is built on kit.
        clients = Connection::open(menuDesktop->display().c_str());
        kit = Connection::open(menuDesktop->display().c_str());
        ASSERT_TRUE(clients && kit);
        for (int i = 0; i < 3; ++i) {
            WindowRecipe recipe;
            recipe.title = "window " + std::to_string(i);
            recipe.appID = i == 0 ? "Editor" : "Viewer";
            // Frames step 150 px right and 100 px down: window 0 at (100,100), 1 at (250,200), 2
            // at (400,300), each 400x300; only window 0 is "Editor".
            recipe.client = {100.0 + 150 * i, 100.0 + 100 * i, 400, 300};
            windows.push_back(createWindow(*clients, recipe));
        }
        // Active, though under the panel in the stacking order.
        auto rootSelection = clients->selectInput(clients->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        // Root property changes are selected while rootSelection lives, before activation is
        // requested and waited for.
        requestActivation(*clients, windows.back());
        clients->flush();
        ASSERT_TRUE(waitUntil(*clients, [&] { return activeWindow(*clients) == windows.back(); }));

        pump = std::make_unique<XcbEventPump>(*kit);
        // The tracker is started before the action system and desktop that take a pointer to it
        // are built.
        tracker = std::make_unique<FrontmostAppTracker>(*kit);
        tracker->start();
        backend = std::make_shared<X11Backend>(*kit, scheduler);
        actions = std::make_unique<X11WindowActionSystem>(*kit, scheduler, tracker.get());
        desktop = std::make_unique<X11DelegateDesktop>(*kit, tracker.get());
        // Named after the running test, so no test reads settings another one saved in the shared
        // desktop's folder.
        settingsFile = menuDesktop->directory() + "/menu-settings-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        store = std::make_unique<JsonStore>(settingsFile);
        settings = std::make_unique<Settings>(*store);
        shortcuts = std::make_unique<ShortcutStore>(*store);
        delegate = std::make_unique<AppDelegate>(AppDelegate::Services{
            *settings, *shortcuts, backend, {}, *actions, *desktop, presenter, nullptr});
        // The delegate is launched before the menu host and controller are built on it.
        delegate->launch(std::nullopt);
        host = std::make_unique<DelegateMenuHost>(*delegate, *desktop, *shortcuts,
                                                  [] { return std::nullopt; });
        controller = std::make_unique<MenuController>(*host, icons);
    }

    // Hides the menu before the controller goes, destroys the windows, then runs events for 50 ms
    // so the destructions are handled before the next test.
    void TearDown() override {
        if (controller) controller->menu().hide();
        controller.reset();
        for (xcb_window_t window : windows)
            destroyWindow(*clients, window);
        // With a predicate that is never true, processUntil just runs the event loop for the whole
        // 50 ms.
        processUntil([] { return false; }, 50);
    }

    // Real pointer input, as a user's mouse makes it.
    void movePointer(QPoint to) {
        // XTest motion to absolute root coordinates; the protocol takes them as 16-bit values,
        // hence the narrowing.
        xcb_test_fake_input(clients->xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, clients->root(),
                            static_cast<std::int16_t>(to.x()), static_cast<std::int16_t>(to.y()),
                            0);
        xcb_flush(clients->xcb());
    }
    void click(QPoint at) {
        movePointer(at);
        // Press then release of button 1 wherever the pointer now is; the window and coordinates
        // are unused for button events.
        for (std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE})
            xcb_test_fake_input(clients->xcb(), type, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                                0);
        xcb_flush(clients->xcb());
    }
    QPoint centreOf(QWidget* widget) {
        // mapToGlobal turns the widget's local centre into root coordinates, as the fake pointer
        // needs.
        return widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
    }
    void openMenu() {
        // The menu opens at a fixed point, (900,150), rather than through the tray icon.
        controller->popup(QPoint(900, 150));
        ASSERT_TRUE(processUntil([this] { return controller->menu().isVisible(); }));
        // Mapped and drawn, so the pointer reaches it.
        processUntil([] { return false; }, 200);
    }

    // Members are destroyed in reverse order, so the controller goes first and the two connections
    // last, after everything built on kit.
    std::unique_ptr<Connection> clients;
    std::unique_ptr<Connection> kit;
    std::vector<xcb_window_t> windows;
    QtScheduler scheduler;
    std::unique_ptr<XcbEventPump> pump;
    std::unique_ptr<FrontmostAppTracker> tracker;
    std::shared_ptr<X11Backend> backend;
    std::unique_ptr<X11WindowActionSystem> actions;
    std::unique_ptr<X11DelegateDesktop> desktop;
    std::filesystem::path settingsFile;
    std::unique_ptr<JsonStore> store;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<ShortcutStore> shortcuts;
    // Declared before delegate, which holds a reference to it.
    Silent presenter;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<DelegateMenuHost> host;
    ActionIcons icons;
    std::unique_ptr<MenuController> controller;
};

TEST_F(RealTrayMenu, TheIconEmbedsInTheTrayAndOpensTheMenu) {
    ASSERT_TRUE(MenuController::isTrayAvailable());
    controller->setVisible(true);
    QSystemTrayIcon* icon = controller->trayIcon();
    ASSERT_NE(icon, nullptr);
    // Embedded: the tray gives the icon a place in tint2's panel along the
    // bottom of the screen.
    const QRect panel(0, 1080 - 30, 1920, 30);
    // The failure message prints the icon's geometry as x,y wxh.
    ASSERT_TRUE(processUntil([&] { return panel.contains(icon->geometry()); }))
        << icon->geometry().x() << "," << icon->geometry().y() << " " << icon->geometry().width()
        << "x" << icon->geometry().height();
    const QRect place = icon->geometry();
    EXPECT_GE(place.width(), 16);

    // Clicking the embedded icon, not popup(), opens the menu here.
    click(place.center());
    ASSERT_TRUE(processUntil([this] { return controller->menu().isVisible(); }));
    EXPECT_FALSE(controller->card().isEmptyState());
    // The focused window was captured, not tilvar's own menu.
    EXPECT_EQ(controller->focusedID(), windows.back());

    controller->setVisible(false);
    // Hiding drops the tray icon altogether.
    EXPECT_EQ(controller->trayIcon(), nullptr);
}

TEST_F(RealTrayMenu, HoveringALayoutButtonChangesTheCard) {
    ASSERT_NO_FATAL_FAILURE(openMenu());
    MenuCard& card = controller->card();
    const ArrangeCoordinator::Preview real = *card.state().preview;
    LayoutButtonWidget* other = nullptr;
    // Takes the last button whose layout differs from the one the real preview uses.
    for (LayoutButtonWidget* button : card.buttons())
        if (button->layout() != real.plan.layout) other = button;
    ASSERT_NE(other, nullptr);
    // Kept to compare the subtitle during and after the hover.
    const QString subtitle = card.subtitleLabel()->text();

    movePointer(centreOf(other));
    // The motion reaches Qt through the X server, so the hover state is waited for rather than
    // checked at once.
    ASSERT_TRUE(processUntil([&] { return card.state().hoveredLayout == other->layout(); }));
    EXPECT_NE(card.subtitleLabel()->text(), subtitle);
    EXPECT_TRUE(other->isHighlighted());
    // shown() gives the hovered layout's preview rather than the real one.
    EXPECT_EQ(card.state().shown()->plan.layout, other->layout());

    // Away from the buttons, the card shows what arranging now does again.
    movePointer(centreOf(card.titleLabel()));
    ASSERT_TRUE(processUntil([&] { return !card.state().hoveredLayout.has_value(); }));
    EXPECT_EQ(card.subtitleLabel()->text(), subtitle);
}

TEST_F(RealTrayMenu, ArrangeWindowsArrangesExactlyTheCardsLayout) {
    ASSERT_NO_FATAL_FAILURE(openMenu());
    // Copied before the click, since the card may change once the arrangement runs; three frames,
    // one per window.
    const ArrangeCoordinator::Preview shown = *controller->card().state().preview;
    ASSERT_EQ(shown.plan.frames.size(), 3u);
    QAction* arrange = nullptr;
    for (QAction* action : controller->menu().actions())
        if (action->text().startsWith("Arrange Windows")) arrange = action;
    ASSERT_NE(arrange, nullptr);
    const QRect item = controller->menu().actionGeometry(arrange);
    // actionGeometry is in menu coordinates, so it is mapped to global for the fake click.
    click(controller->menu().mapToGlobal(item.center()));

    // Every planned frame must match its window's outer frame within 1 px; a window with no frame
    // counts as not landed.
    auto landed = [&] {
        for (const auto& [id, frame] : shown.plan.frames) {
            auto now = outerFrameOf(*clients, id);
            if (!now || !now->isApproximately(frame, 1)) return false;
        }
        return true;
    };
    EXPECT_TRUE(processUntil(landed));
    EXPECT_FALSE(controller->menu().isVisible());
    // The arrangement's own message names the same layout.
    ASSERT_TRUE(processUntil([this] { return !presenter.shown.empty(); }));
    // The last message must contain the title of the layout the card showed.
    EXPECT_NE(presenter.shown.back().find(std::string(title(shown.plan.layout))), std::string::npos)
        << presenter.shown.back();
}

}  // namespace
}  // namespace tilvar::testing
