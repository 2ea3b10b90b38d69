#pragma once

// Global keyboard shortcuts as passive key grabs on the root window. Each
// named binding is grabbed on every key that produces its keysym, four times:
// as given, and with CapsLock (Lock), NumLock (Mod2) or both added, so that
// the locks never stop a shortcut. A press then matches with those two bits
// masked off.
//
// The owner feeds every event of the connection to handle(). Grabbing waits
// for one round trip, because only the server's answer tells whether another
// client holds a combination already.
//
// A held shortcut acts once. The grabber turns on XKB's detectable
// auto-repeat for its connection, so a held key sends presses without the
// releases between them, and a press of a key already down is a repeat.
// Without XKB, a release and a press with the same time stamp are one.

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _XCBKeySymbols xcb_key_symbols_t;

namespace tilvar {

// A key and the modifiers held with it. `keysym` is what the key produces
// without Shift (XK_a for the A key); a keysym that only a shifted key
// produces (XK_plus on a US keyboard) is grabbed with Shift added.
// `modifiers` uses X's bits: XCB_MOD_MASK_SHIFT, _CONTROL, _1 (Alt) and
// _4 (Super). Lock and Mod2 are ignored.
struct KeyChord {
    xcb_keysym_t keysym = 0;
    std::uint16_t modifiers = 0;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

enum class GrabState {
    grabbed,
    // Another client holds the combination (the server answered BadAccess).
    conflict,
    // No key of the current keyboard mapping produces the keysym.
    noKey,
    // A binding earlier in name order has the same combination and got it.
    duplicate,
    // Grabs are suspended (while a new shortcut is recorded).
    suspended,
    // Any other failure, e.g. the connection is gone.
    failed,
};

class KeyGrabber {
  public:
    struct Callbacks {
        // A grabbed combination was pressed.
        std::function<void(const std::string& name)> pressed;
        // After every grab pass: new bindings, suspend, resume, and a
        // keyboard mapping change, which can turn any state into another.
        std::function<void()> statesChanged;
    };

    KeyGrabber(xcb_connection_t* connection, xcb_window_t root, Callbacks callbacks);
    KeyGrabber(const KeyGrabber&) = delete;
    KeyGrabber& operator=(const KeyGrabber&) = delete;
    // Releases every grab.
    ~KeyGrabber();

    // Replaces every binding and grabs them, unless suspended.
    void setBindings(std::map<std::string, KeyChord> bindings);
    const std::map<std::string, KeyChord>& bindings() const { return bindings_; }
    // One entry per binding.
    const std::map<std::string, GrabState>& states() const { return states_; }
    std::optional<GrabState> state(const std::string& name) const;

    // Releases every grab, so that the keys reach the focused window, until
    // resume(). Bindings set meanwhile are grabbed on resume().
    void suspend();
    void resume();
    bool isSuspended() const { return suspended_; }

    // Reads the keyboard mapping anew and grabs again. handle() does this on
    // a core MappingNotify and on XKB's map and new-keyboard notifications
    // (the server may send only the latter to a client that uses XKB).
    void refreshMapping();
    // Whether the server gave this connection detectable auto-repeat.
    bool hasDetectableAutoRepeat() const { return detectableAutoRepeat_; }

    // Returns true when the event was a press or release of a grabbed
    // combination, which nothing else should see.
    bool handle(const xcb_generic_event_t& event);

  private:
    struct Grab {
        xcb_keycode_t keycode;
        std::uint16_t modifiers;  // without Lock and Mod2
        friend auto operator<=>(const Grab&, const Grab&) = default;
    };

    void enableXkb();
    bool isRepeat(const xcb_key_press_event_t& key) const;
    void grabAll();
    void releaseAll();
    std::vector<Grab> grabsFor(const KeyChord& chord) const;
    std::optional<std::string> nameFor(xcb_keycode_t keycode, std::uint16_t state) const;
    void notifyStatesChanged();

    xcb_connection_t* connection_;
    xcb_window_t root_;
    Callbacks callbacks_;
    xcb_key_symbols_t* keySymbols_;
    bool suspended_ = false;
    std::map<std::string, KeyChord> bindings_;
    std::map<std::string, GrabState> states_;
    // What the server holds for us, and for which name.
    std::map<Grab, std::string> held_;
    // XKB's first event code, when the extension answered.
    std::optional<std::uint8_t> xkbEvent_;
    bool detectableAutoRepeat_ = false;
    // Keys of grabbed combinations that are down now, and the latest
    // release (keycode and time), which tell repeats from new presses.
    std::vector<xcb_keycode_t> down_;
    xcb_keycode_t lastReleased_ = 0;
    xcb_timestamp_t lastReleaseTime_ = 0;
};

}  // namespace tilvar
