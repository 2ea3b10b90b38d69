/*
 * Turns one request line into a JSON object or an error text, checking nesting depth and validity
 * first, then that it is an object, then that no key repeats.
 */
#include "app/control/control_request.h"

#include "layout_engine/bounded_json.h"
#include "layout_engine/json_duplicate_keys.h"

namespace tilvar {

using json = nlohmann::json;

Decoded<json> decodeControlRequest(std::string_view line) {
    BoundedJson parsed = parseBoundedJson(line, kMaxControlRequestDepth);
    if (parsed.outcome == BoundedJson::Outcome::tooDeep)
        return Decoded<json>::failure("the request is nested too deeply");
    if (parsed.outcome == BoundedJson::Outcome::invalid)
        return Decoded<json>::failure("the request is not valid JSON");
    json& request = parsed.value;
    if (!request.is_object()) return Decoded<json>::failure("the request is not a JSON object");
    // The raw line is scanned for repeated keys only once it has parsed as an object.
    if (auto key = firstDuplicateKey(line))
        return Decoded<json>::failure("the request names the key " + quotedForError(*key) +
                                      " twice");
    return {std::move(request), {}};
}

}  // namespace tilvar
