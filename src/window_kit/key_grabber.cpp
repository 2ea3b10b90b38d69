#include "window_kit/key_grabber.h"

#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdlib>

namespace tilvar {
namespace {

constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr std::uint16_t kLocks = XCB_MOD_MASK_LOCK | kNumLock;
constexpr std::array<std::uint16_t, 4> kLockVariants{0, XCB_MOD_MASK_LOCK, kNumLock, kLocks};
// The modifier bits of a key event's state; the rest are pointer buttons.
constexpr std::uint16_t kModifierBits = 0xff;
constexpr std::uint8_t kBadAccess = 10;

std::uint8_t eventTypeOf(const xcb_generic_event_t& event) {
    return event.response_type & 0x7f;
}

}  // namespace

KeyGrabber::KeyGrabber(xcb_connection_t* connection, xcb_window_t root, Callbacks callbacks)
    : connection_(connection),
      root_(root),
      callbacks_(std::move(callbacks)),
      keySymbols_(xcb_key_symbols_alloc(connection)) {}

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
    if (keySymbols_ != nullptr) xcb_key_symbols_free(keySymbols_);
    keySymbols_ = xcb_key_symbols_alloc(connection_);
    grabAll();
}

bool KeyGrabber::handle(const xcb_generic_event_t& event) {
    switch (eventTypeOf(event)) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
            if (key.event != root_) return false;
            auto name = nameFor(key.detail, key.state);
            if (!name) return false;
            // The handler may destroy this grabber: nothing follows the call.
            if (eventTypeOf(event) == XCB_KEY_PRESS && callbacks_.pressed)
                callbacks_.pressed(*name);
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
            xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
            if (error == nullptr) continue;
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
    auto modifiers = static_cast<std::uint16_t>(chord.modifiers & kModifierBits & ~kLocks);
    const xcb_setup_t* setup = xcb_get_setup(connection_);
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
    auto modifiers = static_cast<std::uint16_t>(state & kModifierBits & ~kLocks);
    auto found = held_.find(Grab{keycode, modifiers});
    if (found == held_.end()) return std::nullopt;
    return found->second;
}

void KeyGrabber::notifyStatesChanged() {
    if (callbacks_.statesChanged) callbacks_.statesChanged();
}

}  // namespace tilvar
