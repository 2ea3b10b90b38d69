#pragma once

// A question asked before something is replaced or removed, as a value, and
// the answer as a function, so the flows that ask it run without a dialog.

#include <functional>
#include <string>

namespace tilvar {

struct Confirmation {
    std::string title;
    std::string message;
    std::string confirmButton;
    // The confirming button destroys something (drawn as such).
    bool destructive = false;

    friend bool operator==(const Confirmation&, const Confirmation&) = default;
};

// True when the user confirmed; false for cancel, Escape or closing.
using Confirm = std::function<bool(const Confirmation&)>;

}  // namespace tilvar
