#pragma once

// The note beside a shortcut whose keys do nothing: another program holds
// them, no key of this keyboard types them, or another tilvar shortcut
// (from a hand-edited settings file) has the same combination and gets it.

#include <QKeyCombination>
#include <optional>
#include <string>

#include "window_kit/key_grabber.h"

namespace tilvar {

struct GrabReading {
    std::optional<QKeyCombination> shortcut;
    // The combination a grab was refused with (the shortcut store's record).
    std::optional<QKeyCombination> conflict;
    // Absent where tilvar grabs no keys.
    std::optional<GrabState> state;
    // With `duplicate`: the shortcut name that got the combination.
    std::string sharedWith;
};

// Empty when the shortcut works or nothing is known against it.
std::string grabNote(const GrabReading& reading);

}  // namespace tilvar
