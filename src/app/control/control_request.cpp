#include "app/control/control_request.h"

#include "layout_engine/json_duplicate_keys.h"

namespace tilvar {

using json = nlohmann::json;

Decoded<json> decodeControlRequest(std::string_view line) {
    bool tooDeep = false;
    const json::parser_callback_t depthLimit = [&](int depth, json::parse_event_t event, json&) {
        const bool opens =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= kMaxControlRequestDepth) tooDeep = true;
        return !tooDeep;
    };
    json request = json::parse(line, depthLimit, /*allow_exceptions=*/false);
    if (tooDeep) return Decoded<json>::failure("the request is nested too deeply");
    if (request.is_discarded()) return Decoded<json>::failure("the request is not valid JSON");
    if (!request.is_object()) return Decoded<json>::failure("the request is not a JSON object");
    if (auto key = firstDuplicateKey(line))
        return Decoded<json>::failure("the request names the key " + quotedForError(*key) +
                                      " twice");
    return {std::move(request), {}};
}

}  // namespace tilvar
