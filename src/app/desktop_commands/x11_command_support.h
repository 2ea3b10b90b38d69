#pragma once

// What the commands on the real display share: opening $DISPLAY, saying why
// tilvar cannot work there, and JSON forms of displays.

#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli/command_result.h"
#include "app/cli/terminal_text.h"
#include "window_kit/display_info.h"
#include "window_kit/window_discovery.h"

namespace tilvar {

class Connection;

// Opens $DISPLAY. Null, after writing the reason to `err`, when no X server
// answers there or, with `needWindowManager`, when no window manager that
// tilvar can work with runs on it.
std::unique_ptr<Connection> openDisplay(std::ostream& err, bool needWindowManager);

// The display called `name` (see X11Backend::findDisplay), else the one
// under the pointer. Absent, after saying so on `err`, when there is none.
std::optional<DisplayInfo> chooseDisplay(Connection& connection,
                                         const std::optional<std::string>& name, std::ostream& err);

// Application names from the desktop entries, read once per command.
WindowDiscovery::AppNameLookup desktopEntryNames();

// {"id", "name", "visibleFrame", "frame", "uuid"}: what a display is called
// first, then its extent.
nlohmann::ordered_json toJson(const DisplayInfo& display);

// "800x600": the Rect description's rounding.
std::string sizeText(const Size& size);

}  // namespace tilvar
