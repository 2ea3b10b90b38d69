// Recording a shortcut in the pane while tilvar holds its keys on a real X
// server: the grabs are released while the recorder has the focus (another
// client can take the keys then), the keys a user presses reach the
// recorder, and afterwards the new shortcut is grabbed and works.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <memory>

#include "app/pictograms/action_icons.h"
#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/shortcuts/global_shortcuts.h"
#include "app/shortcuts/preset_bindings.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/shortcuts_pane/shortcut_recorder.h"
#include "app/shortcuts_pane/shortcut_row.h"
#include "app/shortcuts_pane/shortcuts_pane.h"
#include "app/x11/xcb_event_pump.h"
#include "process_until.h"
#include "x11_fixture.h"

namespace tilvar::testing {

extern VirtualDesktop* paneDesktop;

namespace {

// Whether another client could grab the key of `keysym` with `modifiers`
// now; it lets go again at once.
bool anotherClientCanGrab(Connection& other, xcb_keycode_t keycode, std::uint16_t modifiers) {
    xcb_void_cookie_t cookie = xcb_grab_key_checked(
        other.xcb(), 1, other.root(), modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(other.xcb(), cookie);
    const bool granted = error == nullptr;
    std::free(error);
    if (granted) xcb_ungrab_key(other.xcb(), keycode, other.root(), modifiers);
    xcb_flush(other.xcb());
    return granted;
}

// The keycode of a keysym in the server's current mapping.
xcb_keycode_t keycodeOf(Connection& connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection.xcb());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        connection.xcb(), xcb_get_keyboard_mapping(connection.xcb(), setup->min_keycode, count),
        nullptr);
    if (reply == nullptr) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    xcb_keycode_t found = 0;
    for (int i = 0; i < count && found == 0; ++i) {
        for (int j = 0; j < reply->keysyms_per_keycode; ++j)
            if (syms[i * reply->keysyms_per_keycode + j] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    }
    std::free(reply);
    return found;
}

// A round trip, so the server has handled every request sent before.
void roundTrip(Connection& connection) {
    std::free(xcb_get_input_focus_reply(connection.xcb(), xcb_get_input_focus(connection.xcb()),
                                        nullptr));
}

constexpr std::uint16_t kCtrlAltSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

class RecordingOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(paneDesktop, nullptr);
        kit = Connection::open(paneDesktop->display().c_str());
        other = Connection::open(paneDesktop->display().c_str());
        ASSERT_TRUE(kit && other);
        pump = std::make_unique<XcbEventPump>(*kit);
        store = std::make_unique<JsonStore>(
            paneDesktop->directory() + "/pane-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        settings = std::make_unique<Settings>(*store);
        shortcuts = std::make_unique<ShortcutStore>(*store);
        ASSERT_TRUE(applyArrangeDefaults(*shortcuts).ok());
        grabs = std::make_unique<GlobalShortcuts>(kit->xcb(), kit->root(), *shortcuts);
        feed = feedEvents(*kit, *grabs);
        pane = std::make_unique<ShortcutsPane>(*shortcuts, *settings, grabs.get(), icons);
        pane->resize(560, 600);
        pane->show();
        pane->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        ASSERT_EQ(grabs->grabState("arrange"), GrabState::grabbed);
        arrangeKey = keycodeOf(*other, 'a');
        ASSERT_NE(arrangeKey, 0);
    }

    void TearDown() override {
        pane.reset();
        processUntil([] { return false; }, 50);
    }

    ShortcutRecorder* recorder(const Command& command) {
        return pane->row(command.shortcutName())->recorder();
    }
    // Keys as a user presses them: XTest through the server, to the focus.
    void press(const std::string& keys) {
        ChildProcess* xdotool = paneDesktop->spawn({"xdotool", "key", keys}, "xdotool");
        ASSERT_NE(xdotool, nullptr);
        // The loop keeps running meanwhile, so the events arrive.
        ASSERT_TRUE(
            processUntil([&] { return xdotool->waitForExit(std::chrono::milliseconds(0)); }));
    }

    std::unique_ptr<Connection> kit;
    std::unique_ptr<Connection> other;
    std::unique_ptr<XcbEventPump> pump;
    std::unique_ptr<JsonStore> store;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<ShortcutStore> shortcuts;
    std::unique_ptr<GlobalShortcuts> grabs;
    Subscription feed;
    ActionIcons icons;
    std::unique_ptr<ShortcutsPane> pane;
    xcb_keycode_t arrangeKey = 0;
};

TEST_F(RecordingOnX11, RecordingReleasesTheKeysAndGrabsTheNewShortcut) {
    // tilvar holds Ctrl+Alt+Super+A: nobody else can take it.
    EXPECT_FALSE(anotherClientCanGrab(*other, arrangeKey, kCtrlAltSuper));

    ShortcutRecorder* rotate = recorder(Command::rotate());
    rotate->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(processUntil([&] { return grabs->isSuspended(); }));
    EXPECT_TRUE(rotate->isRecording());
    EXPECT_EQ(grabs->grabState("arrange"), GrabState::suspended);
    EXPECT_TRUE(anotherClientCanGrab(*other, arrangeKey, kCtrlAltSuper));

    // Even tilvar's own arrange keys reach the recorder now, and are refused there.
    ASSERT_NO_FATAL_FAILURE(press("ctrl+alt+super+a"));
    ASSERT_TRUE(processUntil([&] { return !rotate->isRecording(); }));
    EXPECT_EQ(pane->row("rotate")->note()->text(),
              "Ctrl+Alt+Super+A is already the shortcut of Arrange Windows.");

    rotate->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(processUntil([&] { return grabs->isSuspended(); }));
    ASSERT_NO_FATAL_FAILURE(press("ctrl+super+y"));
    const QKeyCombination ctrlSuperY(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_Y);
    ASSERT_TRUE(processUntil([&] { return shortcuts->shortcut(Command::rotate()) == ctrlSuperY; }))
        << shortcuts->shortcut(Command::rotate()).value_or(QKeyCombination()).toCombined();
    ASSERT_TRUE(processUntil([&] { return !grabs->isSuspended(); }));
    EXPECT_EQ(grabs->grabState("rotate"), GrabState::grabbed);
    EXPECT_EQ(grabs->grabState("arrange"), GrabState::grabbed);
    EXPECT_FALSE(anotherClientCanGrab(*other, arrangeKey, kCtrlAltSuper));

    // The new shortcut works.
    QStringList activated;
    QObject::connect(grabs.get(), &GlobalShortcuts::activated,
                     [&](const QString& name) { activated << name; });
    ASSERT_NO_FATAL_FAILURE(press("ctrl+super+y"));
    ASSERT_TRUE(processUntil([&] { return !activated.isEmpty(); }));
    EXPECT_EQ(activated, QStringList{"rotate"});
}

TEST_F(RecordingOnX11, LeavingTheRecorderGivesTheKeysBack) {
    ShortcutRecorder* undo = recorder(Command::undo());
    undo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(processUntil([&] { return grabs->isSuspended(); }));
    pane->presetPicker()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(processUntil([&] { return !grabs->isSuspended(); }));
    EXPECT_EQ(grabs->grabState("undoArrange"), GrabState::grabbed);
    EXPECT_EQ(shortcuts->shortcut(Command::undo()),
              QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_Z));
    // A pane closed while recording gives them back too.
    undo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(processUntil([&] { return grabs->isSuspended(); }));
    pane.reset();
    EXPECT_FALSE(grabs->isSuspended());
}

// A binding whose keys another program holds does nothing; its row says so
// once tilvar's grab has been refused. (The other program's grab would
// take the keys from the recorder too, so the binding comes from elsewhere,
// as a preset's would.)
TEST_F(RecordingOnX11, AKeyAnotherProgramHoldsIsMarkedBesideItsRow) {
    const xcb_keycode_t o = keycodeOf(*other, 'o');
    ASSERT_NE(o, 0);
    const std::uint16_t ctrlSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4;
    xcb_grab_key(other->xcb(), 1, other->root(), ctrlSuper, o, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    roundTrip(*other);

    const Command center = Command::window(WindowAction::center);
    ASSERT_TRUE(shortcuts
                    ->setShortcut(
                        center, QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_O))
                    .ok());
    QLabel* note = pane->row(center.shortcutName())->note();
    ASSERT_TRUE(processUntil([&] { return !note->isHidden(); }));
    EXPECT_EQ(note->text(), "Another program holds Ctrl+Super+O, so it does nothing here.");
    EXPECT_EQ(grabs->grabState(center.shortcutName()), GrabState::conflict);

    // Another combination for it works again, and the note goes.
    ASSERT_TRUE(
        shortcuts->setShortcut(center, QKeyCombination(Qt::ControlModifier, Qt::Key_F9)).ok());
    EXPECT_TRUE(processUntil([&] { return note->isHidden(); }));
    xcb_ungrab_key(other->xcb(), o, other->root(), ctrlSuper);
    xcb_flush(other->xcb());
}

}  // namespace
}  // namespace tilvar::testing
