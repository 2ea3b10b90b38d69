/*
 * Turns a command's JSON answer into lines of text. Every lookup goes through field and text,
 * which yield a null value or an empty string for a missing key or a wrong kind. So a partial
 * answer prints placeholders such as "?" rather than failing. printAnswerText prints the message,
 * then, depending on the outcome, the mismatch list or the plan. Both look up windows and frames
 * by the id written as a decimal string.
 */
#include "app/relay/answer_text.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "app/cli/terminal_text.h"
#include "layout_engine/json_codecs.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

const json& field(const json& object, const std::string& key) {
    // A static null returned by reference, so callers can chain field calls through missing parts.
    static const json absent;
    if (!object.is_object()) return absent;
    auto found = object.find(key);
    return found == object.end() ? absent : *found;
}

std::string text(const json& value) {
    return value.is_string() ? value.get<std::string>() : "";
}

// "#4194316 XTerm "~/src"", as people tell windows apart.
std::string windowLabel(const json& answer, const std::string& id) {
    const json& window = field(field(answer, "windows"), id);
    std::string label = "#" + id;
    if (std::string app = text(field(window, "appName")); !app.empty())
        label += " " + printable(app);
    // The title is shown whenever it is a string, even an empty one, which prints as ""; the app
    // name is shown only when it is not empty.
    if (field(window, "title").is_string()) {
        label += " \"" + printable(text(field(window, "title"))) + "\"";
    }
    return label;
}

std::string frameText(const json& frames, const std::string& id) {
    Decoded<Rect> rect = decodeRect(field(frames, id));
    // A frame that does not decode prints as "?".
    return rect.value ? rect.value->description() : "?";
}

std::string idText(const json& id) {
    // Only unsigned integers are ids. Anything else becomes "?", which then matches no window or
    // frame entry.
    return id.is_number_unsigned() ? std::to_string(id.get<WindowID>()) : "?";
}

void printMismatched(const json& answer, std::ostream& out) {
    const json& report = field(answer, "report");
    const json& maximized = field(report, "stayedMaximizedIDs");
    for (const json& id : field(report, "mismatchedIDs")) {
        const std::string key = idText(id);
        // A window counts as kept maximized when its id, compared as JSON, appears in
        // stayedMaximizedIDs.
        const bool stayedMaximized =
            maximized.is_array() &&
            std::find(maximized.begin(), maximized.end(), id) != maximized.end();
        out << "  " << windowLabel(answer, key) << " planned "
            << frameText(field(answer, "targets"), key) << " got "
            << frameText(field(answer, "frames"), key)
            << (stayedMaximized ? " (stayed maximized)" : "") << "\n";
    }
}

void printPlan(const json& answer, std::ostream& out) {
    const json& plan = field(answer, "plan");
    const std::string primary = idText(field(answer, "primaryID"));
    for (const json& id : field(answer, "windowIDs")) {
        const std::string key = idText(id);
        out << "  " << windowLabel(answer, key) << " " << frameText(field(answer, "before"), key)
            << " -> " << frameText(field(plan, "frames"), key)
            << (key == primary ? " (primary)" : "") << "\n";
    }
    // Windows the plan leaves unplaced follow the placed ones, each with its current frame only.
    for (const json& id : field(plan, "unplaced")) {
        const std::string key = idText(id);
        out << "  " << windowLabel(answer, key) << " " << frameText(field(answer, "before"), key)
            << " left as is\n";
    }
}

}  // namespace

void printAnswerText(const json& answer, std::ostream& out) {
    const std::string message = text(field(answer, "message"));
    const std::string outcome = text(field(answer, "outcome"));
    if (!message.empty()) {
        out << printable(message) << "\n";
    } else if (outcome == "busy") {
        out << "tilvar is still busy with the last arrangement.\n";
    }
    // The overlay only counts them; here each one is named.
    if (outcome == "arranged") printMismatched(answer, out);
    if (outcome == "preview") printPlan(answer, out);
}

}  // namespace tilvar
