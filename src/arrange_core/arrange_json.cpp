#include "arrange_core/arrange_json.h"

#include <string>

#include "layout_engine/json_codecs.h"

namespace tilvar {

using json = nlohmann::json;

json toJson(const ArrangeCoordinator::Report& r) {
    return {{"displayName", r.displayName},     {"layout", toJson(r.layout)},
            {"windowCount", r.windowCount},     {"unplacedCount", r.unplacedCount},
            {"mismatchedIDs", r.mismatchedIDs}, {"isFeasible", r.isFeasible}};
}

json toJson(const DisplaySnapshot& d) {
    return {{"id", d.id}, {"name", d.name}, {"visibleFrame", toJson(d.visibleFrame)}};
}

json framesJson(const std::map<WindowID, Rect>& frames) {
    json all = json::object();
    for (const auto& [id, frame] : frames)
        all[std::to_string(id)] = toJson(frame);
    return all;
}

json framesJson(const FrameReadBack& frames) {
    json all = json::object();
    for (const auto& [id, frame] : frames)
        all[std::to_string(id)] = frame ? toJson(*frame) : json(nullptr);
    return all;
}

json toJson(const ArrangeCoordinator::Preview& preview) {
    return {{"display", toJson(preview.display)},
            {"plan", toJson(preview.plan)},
            {"windowIDs", preview.windowIDs},
            {"primaryID", preview.primaryID ? json(*preview.primaryID) : json(nullptr)}};
}

}  // namespace tilvar
