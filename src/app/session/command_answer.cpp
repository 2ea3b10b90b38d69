/*
 * Turns a CommandReport into the control answer JSON. commandAnswer sets the common fields, then
 * adds the arrangement sections or the preview sections when the report carries them. windowsJson
 * looks up each window's app name and title in the recorded maps, and idsOf collects the target
 * ids so the arrangement's windows match its targets.
 */
#include "app/session/command_answer.h"

#include <string>

#include "arrange_core/arrange_json.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

// {"<id>": {"appName", "title"}} for the windows of `ids`.
template <class Ids>
json windowsJson(const RecordedArrangement& recorded, const Ids& ids) {
    json windows = json::object();
    // A window with no recorded text gets an empty string, never a missing key.
    auto textOf = [](const auto& texts, WindowID id) {
        auto found = texts.find(id);
        return found == texts.end() ? std::string() : found->second;
    };
    // Keys are decimal strings because JSON object keys must be text: window 4242 becomes "4242".
    for (WindowID id : ids) {
        windows[std::to_string(id)] = {{"appName", textOf(recorded.appNames, id)},
                                       {"title", textOf(recorded.titles, id)}};
    }
    return windows;
}

std::vector<WindowID> idsOf(const FrameTargets& targets) {
    std::vector<WindowID> ids;
    for (const auto& [id, frame] : targets)
        ids.push_back(id);
    return ids;
}

void addArrangement(json& answer, const CommandReport& report) {
    answer["report"] = toJson(*report.arrangement);
    answer["targets"] = framesJson(report.recorded.targets);
    answer["frames"] = framesJson(report.recorded.readBack);
    answer["windows"] = windowsJson(report.recorded, idsOf(report.recorded.targets));
}

void addPreview(json& answer, const CommandReport& report) {
    // update merges the preview's own fields into the top level, so any key they share with the
    // common fields is replaced.
    answer.update(toJson(*report.preview));
    answer["before"] = framesJson(report.recorded.before);
    answer["windows"] = windowsJson(report.recorded, report.preview->windowIDs);
}

}  // namespace

json commandAnswer(const CommandReport& report) {
    json answer = {{"ok", true},
                   {"outcome", report.outcome},
                   {"message", report.text},
                   {"shown", report.presented}};
    // An empty display name leaves the key out rather than sending empty text.
    if (!report.displayName.empty()) answer["displayName"] = report.displayName;
    if (report.arrangement) addArrangement(answer, report);
    if (report.preview) addPreview(answer, report);
    return answer;
}

}  // namespace tilvar
