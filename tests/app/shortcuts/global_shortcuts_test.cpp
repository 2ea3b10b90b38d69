/*
 * Runs GlobalShortcuts on a test X desktop, with a ShortcutStore over a JSON file in a temp
 * folder. Keys are pressed by spawning xdotool, and activations are collected from the activated
 * signal. A second X connection, clients_, tries to grab combinations to learn which ones
 * GlobalShortcuts still holds. start must run after the store holds its first binding and before
 * any press. TearDown ends the event feed, then the shortcuts, then the desktop.
 */
#include "app/shortcuts/global_shortcuts.h"

#include <xcb/xcb_keysyms.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/json_store.h"
#include "app/shortcuts/shortcut.h"
#include "app/shortcuts/shortcut_store.h"
#include "desktop_test.h"
#include "temp_folder.h"
#include "window_kit/reply.h"

namespace tilvar::testing {
namespace {

QKeyCombination combination(const char* text) {
    // Portable text names Super as Meta, which is why bindings read "Meta+Ctrl+Alt+A" while
    // xdotool presses "ctrl+alt+super+a".
    return shortcutFromPortableText(QString::fromLatin1(text)).value();
}

class GlobalShortcutsTest : public DesktopTest {
  protected:
    // One desktop serves every test of the suite.
    static void SetUpTestSuite() { startDesktop({}); }

    void SetUp() override {
        DesktopTest::SetUp();
        // Nothing more is built if the desktop set-up already failed.
        if (HasFatalFailure()) return;
        json_ = std::make_unique<JsonStore>(temp_ / "settings.json");
        store_ = std::make_unique<ShortcutStore>(*json_);
        // Arrange is bound before start so that GlobalShortcuts finds a binding to grab when it is
        // created.
        ASSERT_TRUE(store_->setShortcut("arrange", combination("Meta+Ctrl+Alt+A")).ok());
    }

    void TearDown() override {
        // The event feed is dropped before the GlobalShortcuts it feeds is destroyed.
        feed_ = Subscription();
        shortcuts_.reset();
        DesktopTest::TearDown();
    }

    void start() {
        shortcuts_ = std::make_unique<GlobalShortcuts>(kit_->xcb(), kit_->root(), *store_);
        QObject::connect(shortcuts_.get(), &GlobalShortcuts::activated,
                         [this](const QString& name) { activated_.push_back(name.toStdString()); });
        // Events from the desktop reach GlobalShortcuts only while feed_ is held.
        feed_ = feedEvents(*kit_, *shortcuts_);
    }

    // Presses keys the way the README tells users to test a shortcut.
    bool press(const std::string& keys, const std::string& expected) {
        // False if xdotool cannot start or takes more than 5 seconds; otherwise the event loop
        // runs for up to 2 seconds until something fires, and the result is true only if exactly
        // the expected name fired.
        activated_.clear();
        ChildProcess* xdotool = desktop_->spawn({"xdotool", "key", keys}, "xdotool");
        if (xdotool == nullptr || !xdotool->waitForExit(5000ms)) return false;
        return runUntil([&] { return !activated_.empty(); }, 2000ms) &&
               activated_ == std::vector<std::string>{expected};
    }

    // Another client's checked grab, once the server has read all that
    // the code under test sent; true when it got the combination.
    bool otherClientGrabs(xcb_keysym_t keysym, std::uint16_t modifiers) {
        // A round trip on the connection under test: X answers GetInputFocus only after handling
        // every earlier request on that connection, so its grabs and ungrabs are done before the
        // other client tries.
        std::free(
            xcb_get_input_focus_reply(kit_->xcb(), xcb_get_input_focus(kit_->xcb()), nullptr));
        // The keysym is turned into keycodes on the other client's connection; with no keycode the
        // grab cannot be tried, and only the first code is used.
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(clients_->xcb());
        std::unique_ptr<xcb_keycode_t, FreeDeleter> codes(
            xcb_key_symbols_get_keycode(symbols, keysym));
        xcb_key_symbols_free(symbols);
        if (!codes) return false;
        // A checked grab reports an error if another client already holds the combination, so no
        // error means it was free.
        std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(
            clients_->xcb(),
            xcb_grab_key_checked(clients_->xcb(), 0, clients_->root(), modifiers, *codes,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        return !error;
    }

    void otherClientLetsGo() {
        // Releases every key grab of the other client on the root, then waits on a round trip so
        // that the release is done before the test goes on.
        xcb_ungrab_key(clients_->xcb(), XCB_GRAB_ANY, clients_->root(), XCB_MOD_MASK_ANY);
        std::free(xcb_get_input_focus_reply(clients_->xcb(), xcb_get_input_focus(clients_->xcb()),
                                            nullptr));
    }

    // The X modifier mask that these checks treat as the ctrl+alt+super that xdotool presses.
    static constexpr std::uint16_t kCtrlAltSuper =
        XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

    TempFolder temp_;
    std::unique_ptr<JsonStore> json_;
    std::unique_ptr<ShortcutStore> store_;
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    Subscription feed_;
    std::vector<std::string> activated_;
};

TEST_F(GlobalShortcutsTest, PressActivatesTheBoundNameAndFollowsRebinding) {
    start();
    EXPECT_EQ(shortcuts_->grabState("arrange"), GrabState::grabbed);
    EXPECT_TRUE(press("ctrl+alt+super+a", "arrange"));

    ASSERT_TRUE(store_->setShortcut("arrange", combination("Meta+Ctrl+Alt+Q")).ok());
    EXPECT_TRUE(press("ctrl+alt+super+q", "arrange"));
    // The other client can take A only once GlobalShortcuts has let go of the old binding.
    EXPECT_TRUE(otherClientGrabs('a', kCtrlAltSuper)) << "the old combination is still held";
    otherClientLetsGo();

    ASSERT_TRUE(store_->setShortcut("arrange", std::nullopt).ok());
    EXPECT_FALSE(shortcuts_->grabState("arrange"));
    // Unbinding must release Q as well.
    EXPECT_TRUE(otherClientGrabs('q', kCtrlAltSuper));
}

TEST_F(GlobalShortcutsTest, CombinationHeldElsewhereIsRecordedUntilItIsFree) {
    // The other client takes B first, so GlobalShortcuts' grab of it must fail.
    ASSERT_TRUE(otherClientGrabs('b', kCtrlAltSuper));
    start();
    std::vector<std::string> changes;
    QObject::connect(store_.get(), &ShortcutStore::conflictChanged,
                     [&](const QString& name) { changes.push_back(name.toStdString()); });

    ASSERT_TRUE(store_->setShortcut("undoArrange", combination("Meta+Ctrl+Alt+B")).ok());
    EXPECT_EQ(shortcuts_->grabState("undoArrange"), GrabState::conflict);
    EXPECT_EQ(store_->conflict("undoArrange"), combination("Meta+Ctrl+Alt+B"));
    EXPECT_FALSE(store_->conflict("arrange"));
    // Only the conflicting name is signalled, and only once.
    EXPECT_EQ(changes, std::vector<std::string>{"undoArrange"});

    // The other program lets go; the next grab (here after recording) finds it free.
    otherClientLetsGo();
    // Suspending keeps the recorded conflict; only the fresh grabs made on resume find B free and
    // clear it.
    shortcuts_->suspend();
    EXPECT_TRUE(store_->conflict("undoArrange")) << "nothing is known while suspended";
    shortcuts_->resume();
    EXPECT_FALSE(store_->conflict("undoArrange"));
    EXPECT_TRUE(press("ctrl+alt+super+b", "undoArrange"));
}

TEST_F(GlobalShortcutsTest, SuspendedWhileRecording) {
    start();
    shortcuts_->suspend();
    EXPECT_TRUE(shortcuts_->isSuspended());
    // While suspended, A is free for another client, so pressed keys reach the recorder instead of
    // being taken by the grab.
    EXPECT_TRUE(otherClientGrabs('a', kCtrlAltSuper)) << "the recorder would not see the keys";
    otherClientLetsGo();

    // The recorder stores a new binding before it ends.
    ASSERT_TRUE(store_->setShortcut("rotate", combination("Meta+Ctrl+Alt+R")).ok());
    // A binding stored during the suspension is grabbed on resume along with the older ones.
    shortcuts_->resume();
    EXPECT_TRUE(press("ctrl+alt+super+r", "rotate"));
    EXPECT_TRUE(press("ctrl+alt+super+a", "arrange"));
}

}  // namespace
}  // namespace tilvar::testing
