/*
 * Drives the KeyGrabber on a running test desktop by faking real key presses through XTEST and
 * watching which binding names it reports. The Keyboard helper turns keysyms into keycodes with
 * the client connection's key symbols, sends press and release events, and ends each burst with a
 * round trip so the server has handled them. The fixture builds a grabber on the kit's connection,
 * feeds it every kit event through a subscription, and records the names it reports and the
 * callbacks it makes. A second client competes for the same grabs to show what the grabber holds,
 * gives back or leaves in conflict.
 */
#include "window_kit/key_grabber.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop_test.h"
#include "window_kit/reply.h"

namespace tilvar::testing {
namespace {

// Control, Mod1 and Mod4 together; the tests press them with the three keys listed below, in the
// same order.
constexpr std::uint16_t kCtrlAltSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
const std::vector<xcb_keysym_t> kCtrlAltSuperKeys{XK_Control_L, XK_Alt_L, XK_Super_L};

// Presses keys as a user would, through the XTEST extension of the test
// client's connection.
class Keyboard {
  public:
    explicit Keyboard(Connection& connection)
        : connection_(connection), symbols_(xcb_key_symbols_alloc(connection.xcb())) {}
    ~Keyboard() { xcb_key_symbols_free(symbols_); }

    // Takes the first keycode the symbol table gives for the keysym, or 0 when there is none; the
    // returned array is malloc'd, hence the FreeDeleter.
    xcb_keycode_t keycode(xcb_keysym_t keysym) {
        std::unique_ptr<xcb_keycode_t, FreeDeleter> codes(
            xcb_key_symbols_get_keycode(symbols_, keysym));
        return codes && *codes != XCB_NO_SYMBOL ? *codes : 0;
    }

    // Presses the keys in order and releases them in reverse.
    void chord(const std::vector<xcb_keysym_t>& held, xcb_keycode_t key) {
        std::vector<xcb_keycode_t> codes;
        for (xcb_keysym_t keysym : held)
            codes.push_back(keycode(keysym));
        codes.push_back(key);
        for (xcb_keycode_t code : codes)
            fake(XCB_KEY_PRESS, code);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            fake(XCB_KEY_RELEASE, *it);
        // After this round trip the server has processed the fake events, but the resulting key
        // events may still be on their way to the kit, which is why the tests wait with runUntil.
        sync();
    }
    // Keysym overload; the keycode overload lets a test press a keycode it mapped itself.
    void chord(const std::vector<xcb_keysym_t>& held, xcb_keysym_t key) {
        chord(held, keycode(key));
    }

    // Presses the keys in order and keeps them down, as a user holding a
    // shortcut does; let go() releases them in reverse.
    void hold(const std::vector<xcb_keysym_t>& keys) {
        for (xcb_keysym_t keysym : keys)
            fake(XCB_KEY_PRESS, keycode(keysym));
        sync();
    }
    void letGo(const std::vector<xcb_keysym_t>& keys) {
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            fake(XCB_KEY_RELEASE, keycode(*it));
        sync();
    }

    // Taps a lock key, which toggles its lock.
    void tap(xcb_keysym_t keysym) { chord({}, keysym); }

    // The modifier and lock bits in effect now.
    std::uint16_t state() {
        auto pointer = waitReply(connection_.xcb(), xcb_query_pointer_reply,
                                 xcb_query_pointer(connection_.xcb(), connection_.root()));
        // The pointer query's mask carries modifier and button state; the low 8 bits are the
        // modifier bits, so buttons drop out. A failed query reads as no modifiers.
        return pointer ? pointer->mask & 0xff : 0;
    }

  private:
    void fake(std::uint8_t type, xcb_keycode_t code) {
        // Key events need no window or coordinates, so those are left empty and the time is
        // CurrentTime.
        xcb_test_fake_input(connection_.xcb(), type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                            0);
    }
    void sync() {
        // GetInputFocus serves only as a round trip: its reply comes after every earlier request
        // on this connection has been processed.
        std::free(xcb_get_input_focus_reply(connection_.xcb(),
                                            xcb_get_input_focus(connection_.xcb()), nullptr));
    }

    Connection& connection_;
    xcb_key_symbols_t* symbols_;
};

class KeyGrabs : public DesktopTest {
  protected:
    static void SetUpTestSuite() { startDesktop({}); }

    void SetUp() override {
        DesktopTest::SetUp();
        // A fatal failure in the base setup leaves the connections unusable, so nothing is built
        // on them.
        if (HasFatalFailure()) return;
        keyboard_ = std::make_unique<Keyboard>(*clients_);
        // The first callback appends each pressed binding's name to pressed_; the second counts
        // calls in passes_, which the mapping-change test expects to grow.
        grabber_ = std::make_unique<KeyGrabber>(
            kit_->xcb(), kit_->root(),
            KeyGrabber::Callbacks{[this](const std::string& name) { pressed_.push_back(name); },
                                  [this] { ++passes_; }});
        // Every event the kit reads goes to the grabber; without this no press would reach
        // pressed_.
        subscription_ =
            kit_->subscribe([this](const xcb_generic_event_t& e) { grabber_->handle(e); });
    }

    void TearDown() override {
        // The subscription goes first so no event reaches a grabber being destroyed, and the
        // grabber goes before the base teardown runs.
        subscription_ = Subscription();
        grabber_.reset();
        keyboard_.reset();
        DesktopTest::TearDown();
    }

    // Another client's checked grab on the root, once the server has read
    // everything the grabber sent; the X error code, 0 for success.
    std::uint8_t grabKeycodeByOtherClient(xcb_keycode_t code, std::uint16_t modifiers) {
        // A round trip on the kit's connection first, so the grabber's grabs are in place before
        // the other client tries.
        std::free(
            xcb_get_input_focus_reply(kit_->xcb(), xcb_get_input_focus(kit_->xcb()), nullptr));
        xcb_void_cookie_t cookie =
            xcb_grab_key_checked(clients_->xcb(), 0, clients_->root(), modifiers, code,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The checked request's error, if any, comes back from xcb_request_check and is owned by
        // the caller.
        std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(
            xcb_request_check(clients_->xcb(), cookie));
        return error ? error->error_code : 0;
    }
    std::uint8_t grabByOtherClient(xcb_keysym_t keysym, std::uint16_t modifiers) {
        return grabKeycodeByOtherClient(keyboard_->keycode(keysym), modifiers);
    }

    void ungrabByOtherClient() {
        // Drops every grab this client holds on the root, any key with any modifiers, then waits
        // for the server so later grabs see the keys free.
        xcb_ungrab_key(clients_->xcb(), XCB_GRAB_ANY, clients_->root(), XCB_MOD_MASK_ANY);
        std::free(xcb_get_input_focus_reply(clients_->xcb(), xcb_get_input_focus(clients_->xcb()),
                                            nullptr));
    }

    bool waitForPress(const std::string& name) {
        // Only the newest name counts, so tests clear pressed_ first or expect the names in order;
        // gives up after two seconds.
        return runUntil([&] { return !pressed_.empty() && pressed_.back() == name; }, 2000ms);
    }

    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<KeyGrabber> grabber_;
    Subscription subscription_;
    std::vector<std::string> pressed_;
    int passes_ = 0;
};

TEST_F(KeyGrabs, PressReachesItsNameWhateverTheLocks) {
    // Both bindings carry no lock bits; the rows below press them with NumLock and CapsLock on.
    grabber_->setBindings({{"arrange", {XK_a, kCtrlAltSuper}}, {"undo", {XK_z, kCtrlAltSuper}}});
    ASSERT_EQ(grabber_->state("arrange"), GrabState::grabbed);
    ASSERT_EQ(grabber_->state("undo"), GrabState::grabbed);

    struct Row {
        const char* name;
        std::vector<xcb_keysym_t> locks;
        std::uint16_t lockBits;
    };
    // Lock keys toggle on each tap, so a row taps them once to turn them on and again at its end
    // to turn them off, and the next row starts with no lock. The "both" row, for example, expects
    // Mod2 and Lock set before its chords.
    const Row rows[] = {
        {"no lock", {}, 0},
        {"NumLock", {XK_Num_Lock}, XCB_MOD_MASK_2},
        {"CapsLock", {XK_Caps_Lock}, XCB_MOD_MASK_LOCK},
        {"both", {XK_Num_Lock, XK_Caps_Lock}, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (xcb_keysym_t lock : row.locks)
            keyboard_->tap(lock);
        // Confirms the toggles took effect; otherwise a row would not test the lock it names.
        ASSERT_EQ(keyboard_->state() & (XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK), row.lockBits);

        pressed_.clear();
        keyboard_->chord(kCtrlAltSuperKeys, xcb_keysym_t(XK_z));
        EXPECT_TRUE(waitForPress("undo"));
        keyboard_->chord(kCtrlAltSuperKeys, xcb_keysym_t(XK_a));
        EXPECT_TRUE(waitForPress("arrange"));
        // Each press arrived once, in the order pressed.
        EXPECT_EQ(pressed_, (std::vector<std::string>{"undo", "arrange"}));

        for (xcb_keysym_t lock : row.locks)
            keyboard_->tap(lock);
    }
    EXPECT_EQ(keyboard_->state() & (XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK), 0);
}

TEST_F(KeyGrabs, OtherModifiersDoNotMatch) {
    grabber_->setBindings({{"arrange", {XK_a, kCtrlAltSuper}}, {"plain", {XK_b, 0}}});
    ASSERT_EQ(grabber_->state("arrange"), GrabState::grabbed);
    // Ctrl+Alt+A lacks Super; then an ungrabbed key pressed with the same
    // modifiers as "plain" plus Shift. Neither reaches the grabber; the last
    // press, which matches, shows the earlier ones were processed.
    keyboard_->chord({XK_Control_L, XK_Alt_L}, xcb_keysym_t(XK_a));
    keyboard_->chord({XK_Shift_L}, xcb_keysym_t(XK_b));
    keyboard_->chord({}, xcb_keysym_t(XK_b));
    EXPECT_TRUE(waitForPress("plain"));
    // Only the last press was reported, so neither earlier chord matched a binding.
    EXPECT_EQ(pressed_, std::vector<std::string>{"plain"});
}

TEST_F(KeyGrabs, CombinationHeldElsewhereIsAConflict) {
    // The other client takes this combination, without lock bits, before the grabber tries.
    ASSERT_EQ(grabByOtherClient(XK_b, kCtrlAltSuper), 0);

    grabber_->setBindings({{"held", {XK_b, kCtrlAltSuper}}, {"free", {XK_c, kCtrlAltSuper}}});
    // One binding in conflict does not keep the others from being grabbed.
    EXPECT_EQ(grabber_->state("held"), GrabState::conflict);
    EXPECT_EQ(grabber_->state("free"), GrabState::grabbed);
    // The lock variants the grabber did get were given back.
    EXPECT_EQ(grabByOtherClient(XK_b, kCtrlAltSuper | XCB_MOD_MASK_2), 0);
    keyboard_->chord(kCtrlAltSuperKeys, xcb_keysym_t(XK_c));
    EXPECT_TRUE(waitForPress("free"));

    ungrabByOtherClient();
    // Setting the same bindings again retries every grab; with the other client's grab gone, the
    // held one succeeds.
    grabber_->setBindings(grabber_->bindings());
    EXPECT_EQ(grabber_->state("held"), GrabState::grabbed);
    keyboard_->chord(kCtrlAltSuperKeys, xcb_keysym_t(XK_b));
    EXPECT_TRUE(waitForPress("held"));
}

TEST_F(KeyGrabs, StatesOfBindingsThatCannotBeGrabbed) {
    // Two names share one key and modifiers, one keysym has no keycode in the keyboard mapping,
    // and one is no symbol at all.
    grabber_->setBindings({{"a", {XK_a, kCtrlAltSuper}},
                           {"b-same-as-a", {XK_a, kCtrlAltSuper}},
                           {"no-such-key", {XK_Greek_alpha, kCtrlAltSuper}},
                           {"nothing", {XCB_NO_SYMBOL, kCtrlAltSuper}}});
    // Only the first of two equal combinations is grabbed; the other is reported as a duplicate.
    EXPECT_EQ(grabber_->states(), (std::map<std::string, GrabState>{
                                      {"a", GrabState::grabbed},
                                      {"b-same-as-a", GrabState::duplicate},
                                      {"no-such-key", GrabState::noKey},
                                      {"nothing", GrabState::noKey},
                                  }));
}

TEST_F(KeyGrabs, SuspendGivesTheKeysBack) {
    grabber_->setBindings({{"arrange", {XK_a, kCtrlAltSuper}}});
    grabber_->suspend();
    EXPECT_EQ(grabber_->state("arrange"), GrabState::suspended);
    // While suspended, the combination is free for another client to grab.
    EXPECT_EQ(grabByOtherClient(XK_a, kCtrlAltSuper), 0);
    ungrabByOtherClient();

    // Bindings changed while suspended wait for resume().
    grabber_->setBindings({{"arrange", {XK_a, kCtrlAltSuper}}, {"undo", {XK_z, kCtrlAltSuper}}});
    EXPECT_EQ(grabber_->state("undo"), GrabState::suspended);
    grabber_->resume();
    EXPECT_EQ(grabber_->state("arrange"), GrabState::grabbed);
    EXPECT_EQ(grabber_->state("undo"), GrabState::grabbed);
    keyboard_->chord(kCtrlAltSuperKeys, xcb_keysym_t(XK_z));
    EXPECT_TRUE(waitForPress("undo"));
}

TEST_F(KeyGrabs, HeldShortcutActsOnce) {
    // The check below depends on detectable auto-repeat, so a server without it fails here first.
    EXPECT_TRUE(grabber_->hasDetectableAutoRepeat());
    // Repeats after 100 ms, 50 a second: a held key repeats soon.
    ChildProcess* xset = desktop_->spawn({"xset", "r", "on", "r", "rate", "100", "50"}, "xset");
    ASSERT_TRUE(xset != nullptr && xset->waitForExit(5000ms));
    // Ctrl+Alt+Super: window managers keep Ctrl+Alt+arrows for themselves.
    grabber_->setBindings({{"leftHalf", {XK_Left, kCtrlAltSuper}}});
    ASSERT_EQ(grabber_->state("leftHalf"), GrabState::grabbed);
    const xcb_keycode_t left = keyboard_->keycode(XK_Left);
    int serverPresses = 0;
    // Counts each press of the Left keycode the kit's connection receives, repeats included; the
    // event is read as a key press only once its type says so.
    Subscription counter = kit_->subscribe([&](const xcb_generic_event_t& event) {
        const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
        if (eventType(event) == XCB_KEY_PRESS && key.detail == left) ++serverPresses;
    });

    std::vector<xcb_keysym_t> chord = kCtrlAltSuperKeys;
    chord.push_back(XK_Left);
    keyboard_->hold(chord);
    // The server repeats the held key several times before it is let go.
    EXPECT_TRUE(runUntil([&] { return serverPresses >= 4; }, 3000ms)) << serverPresses;
    keyboard_->letGo(chord);
    // Every repeat is processed before pressed_ is read, and it must still hold just one name.
    syncKit();
    EXPECT_EQ(pressed_, std::vector<std::string>{"leftHalf"});

    // Let go, the next press acts again.
    keyboard_->chord(kCtrlAltSuperKeys, xcb_keysym_t(XK_Left));
    // Waiting stops at two names; the comparison then shows there is no third.
    EXPECT_TRUE(runUntil([&] { return pressed_.size() == 2; }, 2000ms));
    EXPECT_EQ(pressed_, (std::vector<std::string>{"leftHalf", "leftHalf"}));
}

// A keycode the keyboard mapping leaves empty.
std::optional<xcb_keycode_t> unusedKeycode(Connection& connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection.xcb());
    // Keycodes from min to max inclusive; for example min 8 and max 255 give 248, which fits the
    // byte the request takes.
    auto count = std::uint8_t(setup->max_keycode - setup->min_keycode + 1);
    auto mapping = waitReply(connection.xcb(), xcb_get_keyboard_mapping_reply,
                             xcb_get_keyboard_mapping(connection.xcb(), setup->min_keycode, count));
    if (!mapping) return std::nullopt;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    int perKeycode = mapping->keysyms_per_keycode;
    // Scans from the highest keycode down; a keycode's row starts at (code - min) * perKeycode, so
    // with 7 keysyms per keycode, keycode min+2 starts at entry 14.
    for (int code = setup->max_keycode; code > setup->min_keycode; --code) {
        const xcb_keysym_t* row = keysyms + (code - setup->min_keycode) * perKeycode;
        bool empty = true;
        for (int column = 0; column < perKeycode; ++column)
            empty = empty && row[column] == 0;
        if (empty) return xcb_keycode_t(code);
    }
    return std::nullopt;
}

void mapKeycode(Connection& connection, xcb_keycode_t code, xcb_keysym_t keysym) {
    // One keycode with two keysyms, the given one and no symbol; passing XCB_NO_SYMBOL empties the
    // keycode again.
    xcb_keysym_t row[2] = {keysym, XCB_NO_SYMBOL};
    xcb_change_keyboard_mapping(connection.xcb(), 1, code, 2, row);
    // The round trip returns once the server has applied the change, which the server announces to
    // every client.
    std::free(xcb_get_input_focus_reply(connection.xcb(), xcb_get_input_focus(connection.xcb()),
                                        nullptr));
}

TEST_F(KeyGrabs, KeyboardMappingChangeGrabsAgain) {
    grabber_->setBindings({{"alpha", {XK_Greek_alpha, kCtrlAltSuper}}});
    // Greek alpha has no keycode yet, so nothing can be grabbed for it.
    ASSERT_EQ(grabber_->state("alpha"), GrabState::noKey);
    auto code = unusedKeycode(*clients_);
    ASSERT_TRUE(code);

    int before = passes_;
    mapKeycode(*clients_, *code, XK_Greek_alpha);
    // The grabber follows the mapping change by itself: the state turns grabbed without another
    // setBindings call.
    EXPECT_TRUE(runUntil([&] { return grabber_->state("alpha") == GrabState::grabbed; }));
    // The change led to at least one more call of the second callback.
    EXPECT_GT(passes_, before);
    keyboard_->chord(kCtrlAltSuperKeys, *code);
    EXPECT_TRUE(waitForPress("alpha"));

    mapKeycode(*clients_, *code, XCB_NO_SYMBOL);
    // Once the keysym is unmapped, the binding is back to noKey.
    EXPECT_TRUE(runUntil([&] { return grabber_->state("alpha") == GrabState::noKey; }));
    // The old keycode is no longer held.
    EXPECT_EQ(grabKeycodeByOtherClient(*code, kCtrlAltSuper), 0);
}

}  // namespace
}  // namespace tilvar::testing
