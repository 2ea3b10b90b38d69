#pragma once

#include <string>
#include <string_view>

namespace tilvar {

// Outside text (titles, application names) fit for a terminal: control
// characters, which could steer it, become "?".
std::string printable(std::string_view text);

}  // namespace tilvar
