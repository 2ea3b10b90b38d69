/*
 * Helpers shared by the commands that work on the real display: picking a display by name or by
 * pointer, the JSON form of a display, and size text.
 */
#include "app/desktop_commands/x11_command_support.h"

#include <cstdio>
#include <memory>
#include <ostream>

#include "app/x11/x11_backend.h"
#include "layout_engine/json_codecs.h"
#include "window_kit/connection.h"
#include "window_kit/displays.h"

namespace tilvar {

std::optional<DisplayInfo> chooseDisplay(Connection& connection,
                                         const std::optional<std::string>& name,
                                         std::ostream& err) {
    // No name means the display under the pointer, and nothing is listed when there is none.
    if (!name) {
        auto display = Displays::underMouse(connection);
        if (!display) err << "No display found\n";
        return display;
    }
    if (auto display = X11Backend::findDisplay(connection, *name)) return display;
    // On a miss every display name is listed on one line, for example "No display named HDMI-9;
    // the displays are: DP-1 eDP-1".
    err << "No display named " << *name << "; the displays are:";
    for (const DisplayInfo& d : Displays::all(connection))
        err << " " << d.name;
    err << "\n";
    return std::nullopt;
}

nlohmann::ordered_json toJson(const DisplayInfo& display) {
    return {{"id", display.id},
            {"name", display.name},
            {"visibleFrame", toJson(display.visibleFrame)},
            {"frame", toJson(display.frame)},
            {"uuid", display.uuid}};
}

std::string sizeText(const Size& size) {
    char text[64];
    // %.0f rounds to the nearest whole number, so 800.4x599.6 gives "800x600".
    std::snprintf(text, sizeof text, "%.0fx%.0f", size.w, size.h);
    return text;
}

}  // namespace tilvar
