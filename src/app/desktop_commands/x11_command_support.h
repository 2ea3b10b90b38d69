#pragma once

// What the commands on the real display share: choosing a display and the
// JSON forms of displays.

#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli/command_result.h"
#include "app/cli/terminal_text.h"
#include "app/x11/open_display.h"
#include "window_kit/display_info.h"
#include "window_kit/window_discovery.h"

namespace tilvar {

class Connection;

// The display called `name` (see X11Backend::findDisplay), else the one
// under the pointer. Absent, after saying so on `err`, when there is none.
std::optional<DisplayInfo> chooseDisplay(Connection& connection,
                                         const std::optional<std::string>& name, std::ostream& err);

// {"id", "name", "visibleFrame", "frame", "uuid"}: what a display is called
// first, then its extent.
nlohmann::ordered_json toJson(const DisplayInfo& display);

// "800x600": the Rect description's rounding.
std::string sizeText(const Size& size);

}  // namespace tilvar
