#pragma once

// A command carried out once, here, when no resident app runs on $DISPLAY:
// the same request, the same delegate and settings, the same answer, only
// without what outlives a command (undo history, cycling, repeat counting).

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>

namespace tilvar {

// The request's answer (see command_answer.h). Absent, after saying why on
// `err`, when $DISPLAY has no X server or no window manager tilvar can work
// with, or when the X server stops answering.
std::optional<nlohmann::json> runOnce(const nlohmann::json& request, std::ostream& err);

}  // namespace tilvar
