#pragma once

// What the commands on the real display share: opening $DISPLAY, saying why
// tilvar cannot work there, the exit statuses, and JSON forms of displays.

#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "window_kit/display_info.h"
#include "window_kit/window_discovery.h"

namespace tilvar {

class Connection;

namespace exit_status {
inline constexpr int done = 0;
inline constexpr int nothingToDo = 1;  // nothing to arrange, no such display
inline constexpr int badUsage = 2;
inline constexpr int noWindowAccess = 3;
}  // namespace exit_status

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

// {"id", "uuid", "name", "frame", "visibleFrame"}
nlohmann::json toJson(const DisplayInfo& display);

// Outside text (titles, application names) fit for a terminal: control
// characters, which could steer it, become "?".
std::string printable(std::string_view text);

// "800x600": the Rect description's rounding.
std::string sizeText(const Size& size);

// The help paragraph of every command that acts on the display.
extern const char* const kResidentProcessNote;

}  // namespace tilvar
