#pragma once

#include <string>

namespace tilvar {

// The outcome of writing a file the user relies on. A failure is reported to
// the user, never dropped.
struct [[nodiscard]] WriteResult {
    std::string error;  // empty after a successful write; otherwise a sentence for the user
    // Another program held the file for the moment: the same write may succeed shortly.
    bool busy = false;

    bool ok() const { return error.empty(); }
    static WriteResult success() { return {}; }
    static WriteResult failure(std::string message) { return {std::move(message)}; }
    static WriteResult locked(std::string message) { return {std::move(message), true}; }
};

}  // namespace tilvar
