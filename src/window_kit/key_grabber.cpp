/*
 * Keeps the server's passive grabs on the root window in step with a map of named key chords, and
 * turns matching key events into named presses. setBindings, suspend, resume and mapping changes
 * all funnel into grabAll(), which releases everything held, requests each binding's grabs in all
 * four lock variants, and reads the answers to classify each name. held_ keeps only fully granted
 * grabs, and handle() looks up presses there, using down_ and the last release to drop repeats.
 */
#include "window_kit/key_grabber.h"

#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "window_kit/reply.h"
#include "window_kit/xcb_xkb.h"

namespace tilvar {
namespace {

constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr std::uint16_t kLocks = XCB_MOD_MASK_LOCK | kNumLock;
// kLockVariants lists every combination of the two lock bits, so each grab and ungrab loop sends
// exactly four requests per Grab.
constexpr std::array<std::uint16_t, 4> kLockVariants{0, XCB_MOD_MASK_LOCK, kNumLock, kLocks};
// The modifier bits of a key event's state; the rest are pointer buttons.
constexpr std::uint16_t kModifierBits = 0xff;
constexpr std::uint8_t kBadAccess = 10;

std::uint8_t eventTypeOf(const xcb_generic_event_t& event) {
    // The top bit marks events sent with SendEvent; masking it off lets synthetic events match the
    // same type values.
    return event.response_type & 0x7f;
}

}  // namespace

KeyGrabber::KeyGrabber(xcb_connection_t* connection, xcb_window_t root, Callbacks callbacks)
    : connection_(connection),
      root_(root),
      callbacks_(std::move(callbacks)),
      keySymbols_(xcb_key_symbols_alloc(connection)) {
    enableXkb();
}

void KeyGrabber::enableXkb() {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_xkb_id);
    // Without the extension, xkbEvent_ stays empty, so handle() never treats an event as XKB's,
    // and isRepeat() falls back on release time stamps.
    if (extension == nullptr || extension->present == 0) return;
    auto use =
        waitReply(connection_, xcb_xkb_use_extension_reply,
                  xcb_xkb_use_extension(connection_, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION));
    if (!use || use->supported == 0) return;
    xkbEvent_ = extension->first_event;
    constexpr std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    auto flags = waitReply(connection_, xcb_xkb_per_client_flags_reply,
                           xcb_xkb_per_client_flags(connection_, XCB_XKB_ID_USE_CORE_KBD,
                                                    detectable, detectable, 0, 0, 0));
    // The reply's value says whether the server actually turned the flag on; a missing reply
    // leaves the time-stamp rule in isRepeat() in force.
    detectableAutoRepeat_ = flags && (flags->value & detectable) != 0;
    constexpr std::uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t parts =
        XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
    xcb_xkb_select_events(connection_, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, parts, parts,
                          nullptr);
    xcb_flush(connection_);
}

KeyGrabber::~KeyGrabber() {
    releaseAll();
    if (keySymbols_ != nullptr) xcb_key_symbols_free(keySymbols_);
}

void KeyGrabber::setBindings(std::map<std::string, KeyChord> bindings) {
    bindings_ = std::move(bindings);
    grabAll();
}

std::optional<GrabState> KeyGrabber::state(const std::string& name) const {
    auto found = states_.find(name);
    if (found == states_.end()) return std::nullopt;
    return found->second;
}

void KeyGrabber::suspend() {
    if (suspended_) return;
    suspended_ = true;
    grabAll();
}

void KeyGrabber::resume() {
    if (!suspended_) return;
    suspended_ = false;
    grabAll();
}

void KeyGrabber::refreshMapping() {
    // Grab keycodes come from this table, so every existing grab is redone after it is rebuilt.
    if (keySymbols_ != nullptr) xcb_key_symbols_free(keySymbols_);
    keySymbols_ = xcb_key_symbols_alloc(connection_);
    grabAll();
}

bool KeyGrabber::isRepeat(const xcb_key_press_event_t& key) const {
    // Under detectable auto-repeat no release comes between presses, so a press of a key still in
    // down_ is a repeat.
    if (std::find(down_.begin(), down_.end(), key.detail) != down_.end()) return true;
    // Plain auto-repeat sends a release and a press at the same time stamp.
    return !detectableAutoRepeat_ && key.detail == lastReleased_ && key.time == lastReleaseTime_;
}

bool KeyGrabber::handle(const xcb_generic_event_t& event) {
    const std::uint8_t type = eventTypeOf(event);
    if (xkbEvent_ && type == *xkbEvent_) {
        // The XKB event's own type is its second byte.
        const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(&event)[1];
        if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) {
            refreshMapping();
        }
        return false;
    }
    switch (type) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
            if (key.event != root_) return false;
            if (type == XCB_KEY_RELEASE) {
                // Whatever the modifiers are by now, the key is up.
                down_.erase(std::remove(down_.begin(), down_.end(), key.detail), down_.end());
                lastReleased_ = key.detail;
                lastReleaseTime_ = key.time;
            }
            // The lookup uses the event's current modifiers. A release that comes after a modifier
            // was let go finds no name, but its key has already left down_ above.
            auto name = nameFor(key.detail, key.state);
            if (!name) return false;
            // Returning true keeps releases and repeats of a grabbed combination from other
            // handlers without calling pressed.
            if (type == XCB_KEY_RELEASE || isRepeat(key)) return true;
            // Added before the callback, so the next press of this key counts as a repeat until
            // its release.
            down_.push_back(key.detail);
            // The handler may destroy this grabber: nothing follows the call.
            if (callbacks_.pressed) callbacks_.pressed(*name);
            return true;
        }
        case XCB_MAPPING_NOTIFY: {
            const auto& mapping = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
            if (mapping.request == XCB_MAPPING_KEYBOARD) refreshMapping();
            return false;
        }
        default:
            return false;
    }
}

void KeyGrabber::grabAll() {
    releaseAll();
    down_.clear();
    states_.clear();
    if (suspended_) {
        for (const auto& [name, chord] : bindings_)
            states_[name] = GrabState::suspended;
        notifyStatesChanged();
        return;
    }

    struct Pending {
        const std::string* name;
        std::vector<Grab> grabs;
        std::vector<xcb_void_cookie_t> cookies;
    };
    std::vector<Pending> pending;
    // claimed maps each keycode and modifier pair to the first name that asked for it. bindings_
    // iterates in name order, so the alphabetically earlier name wins a duplicate.
    std::map<Grab, const std::string*> claimed;
    // All requests first, then all answers: one round trip in total.
    for (const auto& [name, chord] : bindings_) {
        std::vector<Grab> grabs = grabsFor(chord);
        if (grabs.empty()) {
            states_[name] = GrabState::noKey;
            continue;
        }
        bool taken = false;
        for (const Grab& grab : grabs)
            taken = taken || claimed.count(grab) != 0;
        if (taken) {
            states_[name] = GrabState::duplicate;
            continue;
        }
        Pending request{&name, grabs, {}};
        for (const Grab& grab : grabs) {
            // The grab is claimed before any answer arrives, so a later binding counts as a
            // duplicate even if this one ends in conflict.
            claimed[grab] = &name;
            for (std::uint16_t locks : kLockVariants) {
                request.cookies.push_back(
                    xcb_grab_key_checked(connection_, 0, root_, grab.modifiers | locks,
                                         grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
        pending.push_back(std::move(request));
    }
    xcb_flush(connection_);

    for (const Pending& request : pending) {
        GrabState outcome = GrabState::grabbed;
        for (xcb_void_cookie_t cookie : request.cookies) {
            // Every checked cookie is answered after the single flush above. xcb_request_check
            // returns an error only on failure, and the error must be freed here.
            xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
            if (error == nullptr) continue;
            // BadAccess overrides an earlier failure, but a failure never overrides conflict, so
            // conflict wins when both occur.
            if (error->error_code == kBadAccess) {
                outcome = GrabState::conflict;
            } else if (outcome == GrabState::grabbed) {
                outcome = GrabState::failed;
            }
            std::free(error);
        }
        // A broken connection answers nothing, which looks like success.
        if (xcb_connection_has_error(connection_) != 0) outcome = GrabState::failed;
        states_[*request.name] = outcome;
        for (const Grab& grab : request.grabs) {
            if (outcome == GrabState::grabbed) {
                // Only fully granted grabs enter held_, so nameFor() and releaseAll() see nothing
                // of a binding that did not succeed.
                held_[grab] = *request.name;
            } else {
                // Half a shortcut (working only with NumLock on, say) would
                // hide the conflict: give back the variants we did get.
                for (std::uint16_t locks : kLockVariants) {
                    xcb_ungrab_key(connection_, grab.keycode, root_, grab.modifiers | locks);
                }
            }
        }
    }
    xcb_flush(connection_);
    notifyStatesChanged();
}

void KeyGrabber::releaseAll() {
    if (held_.empty()) return;
    for (const auto& [grab, name] : held_) {
        for (std::uint16_t locks : kLockVariants) {
            xcb_ungrab_key(connection_, grab.keycode, root_, grab.modifiers | locks);
        }
    }
    held_.clear();
    xcb_flush(connection_);
}

std::vector<KeyGrabber::Grab> KeyGrabber::grabsFor(const KeyChord& chord) const {
    std::vector<Grab> grabs;
    if (keySymbols_ == nullptr || chord.keysym == XCB_NO_SYMBOL) return grabs;
    // Lock and Mod2 are stripped so that the four variants added later are the only lock
    // combinations sent, and bits above 0xff never reach the server.
    auto modifiers = static_cast<std::uint16_t>(chord.modifiers & kModifierBits & ~kLocks);
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Every keycode in the server's range is tried, so a keysym on several keys gets one Grab per
    // key. Column 0 is the unshifted symbol and column 1 the shifted one.
    for (int code = setup->min_keycode; code <= setup->max_keycode; ++code) {
        auto keycode = static_cast<xcb_keycode_t>(code);
        if (xcb_key_symbols_get_keysym(keySymbols_, keycode, 0) == chord.keysym) {
            grabs.push_back({keycode, modifiers});
        } else if (xcb_key_symbols_get_keysym(keySymbols_, keycode, 1) == chord.keysym) {
            grabs.push_back({keycode, static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_SHIFT)});
        }
    }
    return grabs;
}

std::optional<std::string> KeyGrabber::nameFor(xcb_keycode_t keycode, std::uint16_t state) const {
    // This is masked the same way as in grabsFor(), so a press with CapsLock or NumLock on finds
    // the Grab stored without those bits.
    auto modifiers = static_cast<std::uint16_t>(state & kModifierBits & ~kLocks);
    auto found = held_.find(Grab{keycode, modifiers});
    if (found == held_.end()) return std::nullopt;
    return found->second;
}

void KeyGrabber::notifyStatesChanged() {
    if (callbacks_.statesChanged) callbacks_.statesChanged();
}

}  // namespace tilvar
