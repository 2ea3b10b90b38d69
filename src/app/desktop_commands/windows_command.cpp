/*
 * Registers `tilvar windows`, which hands a "windows" request, the JSON choice and printListing to
 * relay. The relay's exit status becomes the command's. The helpers read the answer defensively.
 * `field` gives a null value for missing keys or non-objects, and each formatter falls back to "",
 * "?" or "none", so an answer with missing or wrongly typed parts still prints line by line.
 */
#include "app/desktop_commands/windows_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/cli/command_result.h"
#include "app/cli/terminal_text.h"
#include "app/delegate/outcome_text.h"
#include "app/desktop_commands/x11_command_support.h"
#include "app/relay/relay.h"
#include "app/session/window_listing.h"
#include "layout_engine/json_codecs.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

struct WindowsOptions {
    std::optional<std::string> display;
    bool asJson = false;
};

// The function-local static null keeps the returned reference valid after return.
const json& field(const json& object, const char* key) {
    static const json absent;
    if (!object.is_object()) return absent;
    auto found = object.find(key);
    return found == object.end() ? absent : *found;
}

std::string text(const json& value) {
    return value.is_string() ? printable(value.get<std::string>()) : "";
}

// Only unsigned numbers count as ids. Negative, fractional or missing ids print as "?".
std::string idText(const json& id) {
    return id.is_number_unsigned() ? std::to_string(id.get<WindowID>()) : "?";
}

std::string rectText(const json& rect) {
    Decoded<Rect> decoded = decodeRect(rect);
    return decoded.value ? decoded.value->description() : "?";
}

// "none" when no minimum size decodes.
std::string minSizeText(const json& size) {
    Decoded<Size> decoded = decodeSize(size);
    return decoded.value ? sizeText(*decoded.value) : "none";
}

// "DP-1 [415] frame (0, 0 1920x1080) visible (0, 0 1920x1040)"
std::string displayLine(const json& display) {
    // The id is dumped as raw JSON, so a missing id prints as "[null]" and a string id keeps its
    // quotes.
    return text(field(display, "name")) + " [" + field(display, "id").dump() + "] frame " +
           rectText(field(display, "frame")) + " visible " +
           rectText(field(display, "visibleFrame"));
}

// "#4194316 XTerm [XTerm] "~/src" frame (8, 8 952x1034) min 186x109 resizable focused"
std::string windowLine(const json& w) {
    // An appID that is missing or not a string shows as "no id".
    const json& appID = field(w, "appID");
    std::string line = "#" + idText(field(w, "id")) + " " + text(field(w, "appName")) + " [" +
                       (appID.is_string() ? text(appID) : "no id") + "] \"" +
                       text(field(w, "title")) + "\" frame " + rectText(field(w, "frame")) +
                       " min " + minSizeText(field(w, "minSize"));
    // Only an explicit false gives "fixed size"; a missing or non-boolean value prints
    // "resizable". Likewise only an explicit true adds "focused".
    line += field(w, "isResizable") == false ? " fixed size" : " resizable";
    if (field(w, "isFocused") == true) line += " focused";
    return line;
}

// "#4711 XTerm: too small"
std::string leftOutLine(const json& w) {
    return "#" + idText(field(w, "id")) + " " + text(field(w, "appName")) + ": " +
           text(field(w, "reason"));
}

void printListing(const json& answer, std::ostream& out) {
    // Any answer that is not a listing, such as an error, prints only its message.
    if (answer.value("outcome", "") != "windows") {
        out << text(field(answer, "message")) << "\n";
        return;
    }
    const json& windows = field(answer, "windows");
    const json& skipped = field(answer, "skipped");
    out << displayLine(field(answer, "display")) << "\n";
    // A missing array reads as null, whose size is 0 and which iterates as empty. The colon is
    // added only when lines follow, for example "0 windows to arrange, front to back".
    out << windowCountText(static_cast<int>(windows.size())) << " to arrange, front to back"
        << (windows.empty() ? "" : ":") << "\n";
    for (const json& w : windows)
        out << "  " << windowLine(w) << "\n";
    out << windowCountText(static_cast<int>(skipped.size())) << " left alone"
        << (skipped.empty() ? "" : ":") << "\n";
    for (const json& w : skipped)
        out << "  " << leftOutLine(w) << "\n";
}

// "display" is sent only when --display was given.
json request(const WindowsOptions& options) {
    json request = {{"command", "windows"}};
    if (options.display) request["display"] = *options.display;
    return request;
}

}  // namespace

void addWindowsCommand(CLI::App& app, CommandResult& result) {
    CLI::App* command = app.add_subcommand(
        "windows",
        "Shows what an arrangement would take on one display of $DISPLAY: the windows it would "
        "move, front to back, exactly those `tilvar arrange --dry-run` plans, and why it leaves "
        "each other one alone.");
    auto options = std::make_shared<WindowsOptions>();
    command->add_option("--display", options->display,
                        "The display's name, uuid or number (see `tilvar displays`); by default "
                        "the one the settings choose for arranging (under the pointer, or with "
                        "the active window)");
    command->add_flag("--json", options->asJson,
                      "One JSON line: {\"outcome\": \"windows\", \"display\", \"windows\": "
                      "[{\"id\", \"frame\", \"minSize\", \"isResizable\", \"isFocused\", "
                      "\"appID\", \"appName\", \"title\", \"pid\", \"zIndex\"}, ...], "
                      "\"skipped\": [{\"id\", \"appName\", \"reason\"}, ...], \"running\"}");
    command->footer(
        std::string(
            "A window line: #id application [application id] \"title\" frame (x, y wxh) min wxh "
            "(the smallest outer size its hints allow, or none) resizable or fixed size, and "
            "focused for the active window. Frames are outer frames in root-window pixels, "
            "decorations included. A skipped line: #id application: reason (") +
        std::string(left_out::ignored) + ", " + std::string(left_out::own) +
        ", too small, minimized, full screen, not a standard window (type), window vanished, off "
        "screen, beyond the windows an arrangement takes). Panels, desktop windows, windows on "
        "other workspaces and invisible ones are not listed at all.\n" +
        "When tilvar runs on the display, it answers, so the list is the one its next "
        "arrangement takes; otherwise the command looks once on its own.\n"
        "Exit status: 0 listed, 1 no such display, 3 no X11 display or no EWMH window manager.");
    command->callback([&result, options] {
        result.exitStatus = relay(request(*options), options->asJson, printListing);
    });
}

}  // namespace tilvar
