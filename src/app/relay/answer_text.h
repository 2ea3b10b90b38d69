#pragma once

// A command's answer as people read it: the message, then one line per
// window that didn't land where it was planned, or, for a dry run, one line
// per window with its frame now and planned.
//   Arranged 5 windows · Grid · 1 didn't fit exactly
//     #4194316 XTerm "~/src" planned (8, 8, 952x532) got (8, 8, 952x540)
// A window the window manager kept maximized says so at the end of its line.

#include <iosfwd>
#include <nlohmann/json.hpp>

namespace tilvar {

// Fields missing or of the wrong kind are left out, never trusted.
void printAnswerText(const nlohmann::json& answer, std::ostream& out);

}  // namespace tilvar
