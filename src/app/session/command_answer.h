#pragma once

// The one JSON answer of every command that runs something, whether the
// resident app carried it out or the command line ran it once:
//   {"ok": true, "outcome": "arranged", "message": "Arranged 3 windows · Grid",
//    "shown": true, "running": true, ...}
// "shown" tells whether the overlay showed the message; "running" (added by
// the command line) whether the resident app carried the command out. An
// arrangement adds "displayName", "report", "targets" {"<id>": Rect},
// "frames" {"<id>": Rect read back, or null} and "windows" {"<id>": {"appName",
// "title"}}; a dry run ("outcome": "preview") adds "displayName", "display",
// "plan", "windowIDs", "primaryID", "before" {"<id>": Rect} and "windows";
// nothing to arrange adds "displayName".

#include <nlohmann/json.hpp>

#include "app/delegate/command_report.h"

namespace tilvar {

nlohmann::json commandAnswer(const CommandReport& report);

}  // namespace tilvar
