/*
 * Drives the real tray menu end to end through the MenuDesktop fixture. Each test opens the
 * MenuController popup over the simulated window system, finds items by title, triggers them, and
 * checks item text, enabled state, card labels and the window frames that result. Commands run
 * after the menu hides, so tests pump the event loop with processUntil until the effect appears.
 * Hover previews are exercised by sending synthetic enter and leave events straight to layout
 * buttons. The ManualClock is advanced between openings to control whether a reopening counts as a
 * quick repeat.
 */
#include "app/menu/menu_controller.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QEnterEvent>
#include <QTest>

#include "menu_desktop.h"

namespace tilvar {
namespace {

using namespace std::chrono_literals;
using testing::displayInfo;
using testing::MenuDesktop;
using testing::processUntil;
using Action = ArrangeCoordinator::Action;

// Sends a QEnterEvent to the widget itself, so its enter handling runs without moving the real
// cursor. The local position is the centre and the global one comes from mapToGlobal; a 40×30
// button gets local (20, 15).
void hoverOver(QWidget* widget) {
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(centre, widget->mapToGlobal(centre), widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &enter);
}

// Sends the plain Leave event that ends the hover preview started by hoverOver.
void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Searches the card's current buttons in order. Returns null when the layout has no button, so
// callers that dereference the result rely on the layout being one of the candidates.
LayoutButtonWidget* buttonFor(MenuCard& card, LayoutID layout) {
    for (LayoutButtonWidget* button : card.buttons())
        if (button->layout() == layout) return button;
    return nullptr;
}

// Each test gets a fresh MenuDesktop, with its own delegate, simulated world, settings folder and
// controller.
class TrayMenu : public ::testing::Test, public MenuDesktop {};

TEST_F(TrayMenu, OpensWithTheCardAndEveryItem) {
    open();
    QMenu& menu = controller->menu();
    ASSERT_FALSE(menu.actions().isEmpty());
    // The card comes first, then the arrange items with their keys.
    auto* card = qobject_cast<QWidgetAction*>(menu.actions().front());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->defaultWidget(), &controller->card());
    EXPECT_TRUE(controller->card().isVisible());
    // The item text is the title, a tab, then the shortcut. item() compares only the part before
    // the tab.
    EXPECT_EQ(item("Arrange Windows")->text(), "Arrange Windows\tCtrl+Alt+Super+A");
    EXPECT_TRUE(item("Arrange Windows")->isEnabled());
    EXPECT_FALSE(item("Undo Arrange")->isEnabled());
    EXPECT_EQ(item("Left")->text(), "Left\tCtrl+Alt+Left");
    EXPECT_FALSE(item("Left")->icon().isNull());
    EXPECT_FALSE(item("Restore")->icon().isNull());
    EXPECT_TRUE(item("Sixths")->isEnabled());
    // One display.
    EXPECT_FALSE(item("Next Display")->isEnabled());
    EXPECT_TRUE(item("Quit tilvar"));
    EXPECT_EQ(controller->card().titleLabel()->text(), "Arrange Windows");
    // rfind(prefix, 0) returns 0 only when the subtitle starts with the prefix, so whatever
    // follows the last separator is left unchecked.
    EXPECT_EQ(controller->card().subtitleLabel()->text().toStdString().rfind(
                  "DP-1 \u00b7 3 windows \u00b7 ", 0),
              0u);

    // The layout submenu has the card's candidates with their pictograms.
    QMenu* layouts = item("Layout")->menu();
    ASSERT_NE(layouts, nullptr);
    const auto& preview = *controller->card().state().preview;
    // There is one submenu action per candidate layout, and only the one titled like the card's
    // layout is checked.
    ASSERT_EQ(layouts->actions().size(), static_cast<qsizetype>(preview.plan.candidates.size()));
    for (QAction* layout : layouts->actions()) {
        EXPECT_FALSE(layout->icon().isNull());
        EXPECT_EQ(layout->isChecked(), layout->text().toStdString() == title(preview.plan.layout));
    }
}

// Conflicts are set before open() because the menu reads them while it is built. The second half
// shows that a cleared conflict appears only after closing and reopening.
TEST_F(TrayMenu, ShortcutsAnotherProgramHoldsAreMarkedWhereverShown) {
    const QKeyCombination left(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Left);
    shortcuts.setConflict("window-leftHalf", left);
    // Marks the arrange shortcut as held using its own current combination, so the key text stays
    // the same and only gains the suffix.
    shortcuts.setConflict("arrange", shortcuts.shortcut(Command::arrange()));
    open();
    EXPECT_EQ(item("Left")->text(), "Left\tCtrl+Alt+Left (taken)");
    EXPECT_EQ(item("Left")->toolTip(),
              "Another program holds Ctrl+Alt+Left, so it does nothing in tilvar.");
    EXPECT_EQ(item("Arrange Windows")->text(), "Arrange Windows\tCtrl+Alt+Super+A (taken)");
    // Right has no conflict set, which shows that the marking applies per shortcut name.
    EXPECT_EQ(item("Right")->text(), "Right\tCtrl+Alt+Right");
    EXPECT_EQ(controller->card().shortcutLabel()->text(), "Ctrl+Alt+Super+A (taken)");
    EXPECT_FALSE(controller->card().shortcutLabel()->toolTip().isEmpty());

    // Once the keys are free again (the window manager let them go), the
    // next opening shows them plain.
    close();
    shortcuts.setConflict("window-leftHalf", std::nullopt);
    shortcuts.setConflict("arrange", std::nullopt);
    open();
    EXPECT_EQ(item("Left")->text(), "Left\tCtrl+Alt+Left");
    EXPECT_EQ(controller->card().shortcutLabel()->text(), "Ctrl+Alt+Super+A");
    EXPECT_TRUE(controller->card().shortcutLabel()->toolTip().isEmpty());
}

TEST_F(TrayMenu, ArrangeWindowsAppliesExactlyTheCardsLayout) {
    // Rounds 0 and 1 advance 500ms and round 2 advances 5s. Each round compares against the
    // preview captured before choosing, so the applied frames match what the card showed whether
    // or not the opening counted as a repeat.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A quick second opening shows the next layout, as a second press would.
        clock.advance(round == 2 ? 5s : 500ms);
        open();
        // Copied by value, because the card's state can change once the command runs.
        const ArrangeCoordinator::Preview shown = *controller->card().state().preview;
        choose("Arrange Windows");
        EXPECT_EQ(frames(), shown.plan.frames);
    }
    // After the arranges there is something to undo, which the next opening reflects.
    open();
    EXPECT_TRUE(item("Undo Arrange")->isEnabled());
}

TEST_F(TrayMenu, HoveringALayoutButtonPreviewsItAndLeavingRestores) {
    open();
    MenuCard& card = controller->card();
    const ArrangeCoordinator::Preview real = *card.state().preview;
    ASSERT_GE(real.plan.candidates.size(), 2u);
    // Picks a candidate other than the shown one: the last candidate, unless that is the shown
    // layout, in which case the first. With {columns, masterStack} shown as masterStack, other
    // becomes columns.
    const LayoutID other = real.plan.candidates.back() != real.plan.layout
                               ? real.plan.candidates.back()
                               : real.plan.candidates.front();
    const QString before = card.subtitleLabel()->text();
    const auto buttons = card.buttons();

    hoverOver(buttonFor(card, other));
    EXPECT_EQ(card.state().hoveredLayout, other);
    ASSERT_TRUE(card.state().hoverPreview.has_value());
    EXPECT_EQ(card.state().hoverPreview->plan.layout, other);
    // Master + stack is exempt from the suffix check, because its subtitle can end with the
    // primary window instead, as in the next test.
    EXPECT_TRUE(card.subtitleLabel()->text().endsWith(QString::fromUtf8(title(other).data())) ||
                other == LayoutID::masterStack);
    EXPECT_NE(card.subtitleLabel()->text(), before);
    // The same buttons, the highlight on the hovered one.
    EXPECT_EQ(card.buttons(), buttons);
    for (LayoutButtonWidget* button : card.buttons())
        EXPECT_EQ(button->isHighlighted(), button->layout() == other);

    leave(buttonFor(card, other));
    EXPECT_FALSE(card.state().hoverPreview.has_value());
    EXPECT_EQ(card.subtitleLabel()->text(), before);
    // After leaving, the highlight returns to the card's real layout.
    EXPECT_TRUE(buttonFor(card, real.plan.layout)->isHighlighted());

    // A click on a button arranges with it and closes the menu.
    QTest::mouseClick(buttonFor(card, other), Qt::LeftButton);
    // The click's command runs asynchronously, so the test waits until the world records an apply
    // request.
    processUntil([this] { return !world->applyRequests().empty(); });
    EXPECT_FALSE(controller->menu().isVisible());
    ASSERT_FALSE(world->applyRequests().empty());
    // The clicked layout becomes the remembered preference. begin() reads the single entry the
    // one-display world produces.
    EXPECT_EQ(delegate->coordinator().preferredLayouts().begin()->second, other);
}

TEST_F(TrayMenu, PickingAPrimarySlotRedrawsWithoutClosing) {
    // Remembered master + stack, so the card opens in it.
    delegate->run(Action::layout(LayoutID::masterStack), std::nullopt, std::nullopt,
                  delegate->arrangeDisplay());
    // Advancing 5s keeps the next opening from counting as a quick repeat, which would move on to
    // the next layout.
    clock.advance(5s);
    // The focused window 1 becomes the automatic primary.
    desktop.focused = 1;
    open();
    MenuCard& card = controller->card();
    ASSERT_EQ(card.state().preview->plan.layout, LayoutID::masterStack);
    EXPECT_EQ(card.state().preview->primaryID, WindowID{1});
    EXPECT_TRUE(card.thumbnail()->isPickable());

    const ThumbnailSlot* slot = nullptr;
    for (const ThumbnailSlot& candidate : card.thumbnail()->target().windows)
        if (candidate.id == 3) slot = &candidate;
    ASSERT_NE(slot, nullptr);
    // Clicks the centre of window 3's slot in the thumbnail's target coordinates, truncated to
    // whole pixels.
    const QPoint centre(static_cast<int>(slot->frame.midX()), static_cast<int>(slot->frame.midY()));
    QTest::mouseClick(card.thumbnail(), Qt::LeftButton, {}, centre);

    // Picking a slot redraws the card while the menu stays open.
    EXPECT_TRUE(controller->menu().isVisible());
    EXPECT_EQ(controller->primaryOverride(), WindowID{3});
    EXPECT_EQ(card.state().preview->primaryID, WindowID{3});
    EXPECT_TRUE(card.subtitleLabel()->text().endsWith("Files primary"));
    // The items below the card stay as built.
    EXPECT_TRUE(item("Automatic (Editor)")->isChecked());

    // Arranging now puts the picked window in the master slot.
    const auto expected = card.state().preview->plan.frames;
    choose("Arrange Windows");
    EXPECT_EQ(frames(), expected);

    // The next opening starts automatic again.
    open();
    // The override lasts only for one opening.
    EXPECT_EQ(controller->primaryOverride(), std::nullopt);
    EXPECT_TRUE(item("Automatic (Editor)")->isChecked());
    EXPECT_FALSE(item("XTerm")->isChecked());
}

TEST_F(TrayMenu, CommandsUseWhatWasCapturedWhenTheMenuOpened) {
    desktop.displayList.push_back(displayInfo(2, "DP-2", {1920, 0, 1280, 1024}));
    // Two displays: windows 1 and 2 on DP-1, window 4 on DP-2.
    world->setWorld({{"DP-1", "DP-1", {0, 0, 1920, 1080}}, {"DP-2", "DP-2", {1920, 0, 1280, 1024}}},
                    {testing::simulatedWindow(1, "DP-1", {100, 80, 700, 500}, "Editor"),
                     testing::simulatedWindow(2, "DP-1", {200, 160, 700, 500}, "XTerm"),
                     testing::simulatedWindow(4, "DP-2", {2000, 100, 700, 500}, "Mail")});
    desktop.focused = 2;
    // At the opening the pointer lies on DP-1, which becomes the captured display.
    desktop.pointerAt = Point{100, 100};
    open();
    EXPECT_TRUE(item("Next Display")->isEnabled());
    EXPECT_EQ(controller->display()->id, "DP-1");
    // tilvar's own window takes the focus, the pointer moves to the other display.
    desktop.focused.reset();
    desktop.pointerAt = Point{2500, 100};
    // The command uses the display and focus captured at the opening, not the pointer's current
    // position on DP-2.
    choose("Master + Stack");
    const Rect mail = frames().at(4);
    // Mail on DP-2 keeps its frame, because only DP-1 was arranged.
    EXPECT_EQ(mail, (Rect{2000, 100, 700, 500}));
    // Window 2, focused at the opening, has the master slot on the left.
    EXPECT_LT(frames().at(2).x, frames().at(1).x);
}

TEST_F(TrayMenu, WindowActionsAndTheIgnoreItem) {
    // A frontmost app makes the menu offer an Ignore item named after it.
    frontmost = FrontmostApp{"Editor", "Editor"};
    open();
    ASSERT_NE(item("Ignore Editor"), nullptr);
    EXPECT_FALSE(item("Ignore Editor")->isChecked());
    // The command runs after the menu hides; the test waits until the action system records a
    // move.
    item("Left")->trigger();
    controller->menu().hide();
    processUntil([this] { return actions.movedTo.has_value(); });
    ASSERT_TRUE(actions.movedTo.has_value());
    EXPECT_EQ(actions.movedTo->x, 8);  // the outer margin

    open();
    item("Ignore Editor")->trigger();
    // Toggling stores the app id in settings. The menu is rebuilt on each opening, so the next one
    // shows the item checked.
    EXPECT_EQ(settings.ignoredApps(), std::vector<std::string>{"Editor"});
    open();
    EXPECT_TRUE(item("Ignore Editor")->isChecked());

    // With no frontmost app, no Ignore item is built.
    frontmost.reset();
    open();
    EXPECT_EQ(item("Ignore Editor"), nullptr);
}

TEST_F(TrayMenu, SettingsAndAboutOpenTheSettingsWindowWithOrWithoutAccess) {
    std::vector<std::string> opened;
    // The openers record their calls so the order of opened windows can be checked.
    host->setWindowOpeners([&] { opened.push_back("settings"); },
                           [&] { opened.push_back("about"); });
    // Runs once with a window-access problem and once without; both items stay enabled and work in
    // either case.
    for (bool access : {true, false}) {
        SCOPED_TRACE(access);
        opened.clear();
        desktop.problem = access ? "" : "No EWMH window manager is running on :9.";
        open();
        ASSERT_NE(item("Settings\u2026"), nullptr);
        EXPECT_TRUE(item("Settings\u2026")->isEnabled());
        item("Settings\u2026")->trigger();
        // The opener runs asynchronously after the trigger, so the test waits for each call before
        // reopening.
        processUntil([&] { return opened.size() == 1; });
        open();
        item("About tilvar")->trigger();
        processUntil([&] { return opened.size() == 2; });
        EXPECT_EQ(opened, (std::vector<std::string>{"settings", "about"}));
        close();
    }
}

TEST_F(TrayMenu, WithoutWindowAccessOnlyTheWayToGetIt) {
    desktop.problem = "No EWMH window manager is running on :9.";
    open();
    QMenu& menu = controller->menu();
    // Without window access there is no card widget action at the front of the menu.
    EXPECT_EQ(qobject_cast<QWidgetAction*>(menu.actions().front()), nullptr);
    EXPECT_EQ(item("Arrange Windows"), nullptr);
    EXPECT_FALSE(item("tilvar needs an X11 window manager to move windows.")->isEnabled());
    EXPECT_FALSE(item("Left")->isEnabled());
    EXPECT_FALSE(item("Sixths")->isEnabled());
    item("Set Up Window Access\u2026")->trigger();
    // The set-up item shows the guide exactly once per trigger.
    processUntil([this] { return messages.guides > 0; });
    EXPECT_EQ(messages.guides, 1);
}

TEST_F(TrayMenu, NothingToArrangeShowsTheEmptyCard) {
    // A display with no windows yields no preview.
    world->setWorld({{"DP-1", "DP-1", {0, 0, 1920, 1080}}}, {});
    open();
    EXPECT_TRUE(controller->card().isEmptyState());
    EXPECT_TRUE(controller->card().buttons().empty());
    EXPECT_FALSE(item("Arrange Windows")->isEnabled());
    // The layout and primary submenus exist only when there is a preview.
    EXPECT_EQ(item("Layout"), nullptr);
    EXPECT_EQ(item("Primary Window"), nullptr);
}

TEST_F(TrayMenu, RebuildingManyTimesKeepsOneSetOfItems) {
    open();
    // Each opening rebuilds the menu. Equal counts of actions and QObject children after 20 rounds
    // show that earlier items and submenus are deleted, not accumulated.
    const auto count = controller->menu().actions().size();
    const auto children = controller->menu().children().size();
    for (int i = 0; i < 20; ++i) {
        close();
        open();
    }
    EXPECT_EQ(controller->menu().actions().size(), count);
    // Submenus of earlier openings are gone.
    EXPECT_EQ(controller->menu().children().size(), children);
}

}  // namespace
}  // namespace tilvar
