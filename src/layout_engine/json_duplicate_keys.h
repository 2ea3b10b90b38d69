#pragma once

// JSON parsers disagree on an object that names a key twice: some keep the
// first value, some the last (ours does). A request read one way by the
// program that checked it and another way by the one that runs it is how a
// "status" turns into an "undo", so requests from outside refuse them.

#include <optional>
#include <string>
#include <string_view>

namespace tilvar {

// The first key that some object of `text` names twice, in reading order; absent when there
// is none. `text` should be valid JSON; what follows an error in it is not looked at.
std::optional<std::string> firstDuplicateKey(std::string_view text);

}  // namespace tilvar
