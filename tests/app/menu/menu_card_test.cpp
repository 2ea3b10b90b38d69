/*
 * Drives a live MenuCard widget through Qt Test. The fixture builds the card with animations off
 * and shows it; each test then sets a CardState and checks buttons, accessibility, clicks and slot
 * motion. A click or an accessible press either asks to arrange the current layout or, in Master +
 * Stack, picks a primary window. The card reports each through its arrangeRequested and
 * primaryPicked signals, which QSignalSpy records. Layout changes move the thumbnail's slots
 * instantly or, with animation on, over time toward the new target geometry.
 */
#include "app/menu/menu_card.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

#include "app/pictograms/action_icons.h"
#include "menu_desktop.h"
#include "preview_fixture.h"

namespace tilvar {
namespace {

using testing::makePreview;
using testing::processUntil;

const Rect kScreen{0, 0, 1920, 1080};
const std::vector<LayoutID> kCandidates{LayoutID::columns, LayoutID::masterStack, LayoutID::grid};

// Frames differ between Master + Stack and the other layouts, so switching between them moves
// every slot. Window 3 has no name and shows as "Window".
ArrangeCoordinator::Preview preview(LayoutID layout, std::optional<WindowID> primary = {}) {
    const bool master = layout == LayoutID::masterStack;
    return makePreview(
        "DP-1", kScreen, layout,
        {{1, master ? Rect{0, 0, 1000, 1080} : Rect{0, 0, 640, 1080}, "Editor"},
         {2, master ? Rect{1000, 0, 920, 540} : Rect{640, 0, 640, 1080}, "XTerm"},
         {3, master ? Rect{1000, 540, 920, 540} : Rect{1280, 0, 640, 1080}, std::nullopt}},
        primary, kCandidates);
}

// Aims at a slot's centre in the thumbnail's target geometry. A missing id records a failure and
// returns the default point, so the test goes on instead of crashing.
QPoint centreOf(const LayoutThumbnail& thumbnail, WindowID id) {
    for (const ThumbnailSlot& slot : thumbnail.target().windows)
        if (slot.id == id)
            return {static_cast<int>(slot.frame.midX()), static_cast<int>(slot.frame.midY())};
    ADD_FAILURE() << "no slot " << id;
    return {};
}

class Card : public ::testing::Test {
  protected:
    // Animation is off before the first state is set, so layout changes land on their targets at
    // once unless a test turns it back on.
    Card() {
        card.setAnimated(false);
        card.show();
    }
    void show(CardState state) { card.setState(state); }

    ActionIcons icons;
    // icons is declared before card, so it is constructed before card receives it and destroyed
    // after card.
    MenuCard card{icons};
};

TEST_F(Card, EmptyStateExplainsItself) {
    show(CardState{});
    EXPECT_TRUE(card.isEmptyState());
    EXPECT_TRUE(card.buttons().empty());
    EXPECT_FALSE(card.thumbnail()->isVisible());
    // The empty state keeps a fixed width of 300.
    EXPECT_EQ(card.width(), 300);
}

TEST_F(Card, EveryElementHasAnAccessibleNameAndDescription) {
    CardState state;
    state.preview = preview(LayoutID::columns);
    show(state);
    card.setArrangeShortcut({"Ctrl+Alt+Super+A", false});
    ASSERT_EQ(card.buttons().size(), 3u);
    EXPECT_EQ(card.buttons()[1]->accessibleName(), "Arrange as Master + Stack");
    EXPECT_EQ(card.buttons()[1]->toolTip(), "Master + Stack");
    EXPECT_EQ(card.buttons()[1]->accessibleDescription(), "Master + Stack");
    EXPECT_TRUE(card.buttons()[0]->isChecked());  // highlighted
    EXPECT_EQ(card.thumbnail()->accessibleName(), "Columns layout preview. Editor, XTerm, Window");
    EXPECT_FALSE(card.thumbnail()->accessibleDescription().isEmpty());

    // One element: a button that arranges, its children hidden.
    QAccessibleInterface* thumbnail = QAccessible::queryAccessibleInterface(card.thumbnail());
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->role(), QAccessible::Button);
    EXPECT_EQ(thumbnail->childCount(), 0);
    EXPECT_EQ(thumbnail->text(QAccessible::Name), card.thumbnail()->accessibleName());
    QSignalSpy arranged(&card, &MenuCard::arrangeRequested);
    // Pressing the thumbnail in a non-master layout arranges the layout it previews, here Columns.
    thumbnail->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(arranged.count(), 1);
    EXPECT_EQ(arranged.front().front().value<LayoutID>(), LayoutID::columns);

    // In master + stack it offers one "Make … primary" action per window.
    state.preview = preview(LayoutID::masterStack, 1);
    show(state);
    EXPECT_NE(thumbnail->role(), QAccessible::Button);
    EXPECT_EQ(thumbnail->actionInterface()->actionNames(),
              (QStringList{"Make Editor primary", "Make XTerm primary", "Make window primary"}));
    QSignalSpy picked(&card, &MenuCard::primaryPicked);
    thumbnail->actionInterface()->doAction("Make XTerm primary");
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.front().front().value<WindowID>(), WindowID{2});
}

TEST_F(Card, ClicksArrangeOrPickThePrimaryWindow) {
    CardState state;
    state.preview = preview(LayoutID::grid);
    show(state);
    QSignalSpy arranged(&card, &MenuCard::arrangeRequested);
    QSignalSpy picked(&card, &MenuCard::primaryPicked);
    // Outside Master + Stack, a click on any slot arranges the shown layout and never picks a
    // primary.
    QTest::mouseClick(card.thumbnail(), Qt::LeftButton, {}, centreOf(*card.thumbnail(), 2));
    ASSERT_EQ(arranged.count(), 1);
    EXPECT_EQ(arranged.front().front().value<LayoutID>(), LayoutID::grid);
    EXPECT_EQ(picked.count(), 0);

    state.preview = preview(LayoutID::masterStack, 1);
    show(state);
    // In Master + Stack, a click on a slot picks that slot's window as primary instead of
    // arranging.
    QTest::mouseClick(card.thumbnail(), Qt::LeftButton, {}, centreOf(*card.thumbnail(), 3));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.front().front().value<WindowID>(), WindowID{3});
    // Outside every slot nothing happens in master + stack.
    QTest::mouseClick(card.thumbnail(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(arranged.count(), 1);

    // buttons[2] is Grid in candidate order, and clicking it arranges Grid.
    QTest::mouseClick(card.buttons()[2], Qt::LeftButton);
    ASSERT_EQ(arranged.count(), 2);
    EXPECT_EQ(arranged.back().front().value<LayoutID>(), LayoutID::grid);
}

TEST_F(Card, SlotsGlideUnlessAnimationsAreOff) {
    CardState state;
    state.preview = preview(LayoutID::columns);
    show(state);
    // Snapshot of the settled Columns frames, used as the end point when animating back.
    const auto columns = card.thumbnail()->drawnFrames();

    state.preview = preview(LayoutID::masterStack);
    show(state);
    EXPECT_FALSE(card.thumbnail()->isMoving());
    EXPECT_EQ(card.thumbnail()->drawnFrames().at(1), card.thumbnail()->target().windows[0].frame);

    card.setAnimated(true);
    state.preview = preview(LayoutID::columns);
    show(state);
    ASSERT_TRUE(card.thumbnail()->isMoving());
    // Mid-way the slots are neither here nor there.
    processUntil([&] { return card.thumbnail()->drawnFrames().at(1) != columns.at(1); }, 500);
    if (card.thumbnail()->isMoving()) {
        EXPECT_NE(card.thumbnail()->drawnFrames().at(1), columns.at(1));
    }
    // Once the animation ends, the drawn frames must match the settled Columns snapshot exactly.
    EXPECT_TRUE(processUntil([&] { return !card.thumbnail()->isMoving(); }, 1000));
    EXPECT_EQ(card.thumbnail()->drawnFrames(), columns);
}

}  // namespace
}  // namespace tilvar
