/*
 * Implements the reader's parts that are not templates: the object check, the rule that the first
 * problem wins, a lookup that tolerates non-objects, and the unknown-key check. That check
 * compares against the keys recorded as asked, so it must run after every required and optional
 * read.
 */
#include "layout_engine/request_reader.h"

namespace tilvar {

RequestReader::RequestReader(const nlohmann::json& request) : request_(request) {
    if (!request.is_object()) fail("expected an object");
}

bool RequestReader::has(const char* key) const {
    const nlohmann::json* value = find(key);
    return value && !value->is_null();
}

void RequestReader::fail(std::string problem) {
    if (ok()) error_ = std::move(problem);
}

void RequestReader::rejectUnaskedKeys() {
    // Also skipped when the request was not an object, since the constructor already failed it.
    if (!ok()) return;
    for (const auto& [key, value] : request_.items()) {
        if (!asked_.contains(key)) {
            fail("unknown key " + quotedForError(key));
            return;
        }
    }
}

const nlohmann::json* RequestReader::find(const char* key) const {
    if (!request_.is_object()) return nullptr;
    const auto it = request_.find(key);
    return it == request_.end() ? nullptr : &*it;
}

}  // namespace tilvar
