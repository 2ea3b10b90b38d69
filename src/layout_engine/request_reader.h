#pragma once

// Reads the keys of one request object of a JSON Lines command. Every key the
// command knows is asked for by name; the first problem is kept as text, and
// later reads do nothing once there is one.

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "layout_engine/json_codecs.h"

namespace tilvar {

class RequestReader {
  public:
    // A request that is not an object is a problem from the start.
    explicit RequestReader(const nlohmann::json& request);

    // The decoded value, or absent with a problem noted when the key is
    // missing or its value does not decode.
    template <class Decode>
    auto required(const char* key, Decode decode) -> decltype(decode(nlohmann::json()).value) {
        asked_.insert(key);
        const nlohmann::json* value = find(key);
        if (!value) {
            fail("missing key " + quotedForError(key));
            return std::nullopt;
        }
        return decodeAt(key, *value, decode);
    }

    // Absent, with no problem, when the key is missing or null.
    template <class Decode>
    auto optional(const char* key, Decode decode) -> decltype(decode(nlohmann::json()).value) {
        asked_.insert(key);
        const nlohmann::json* value = find(key);
        if (!value || value->is_null()) return std::nullopt;
        return decodeAt(key, *value, decode);
    }

    // `fallback` when the key is missing or null.
    template <class T, class Decode>
    T optional(const char* key, Decode decode, T fallback) {
        return optional(key, decode).value_or(fallback);
    }

    // Whether the key is present with a value other than null.
    bool has(const char* key) const;
    // Notes a problem unless one is noted already.
    void fail(std::string problem);
    // Notes a problem when the request holds a key that was never asked for.
    void rejectUnaskedKeys();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    const nlohmann::json* find(const char* key) const;

    template <class Decode>
    auto decodeAt(const char* key, const nlohmann::json& value, Decode decode)
        -> decltype(decode(value).value) {
        if (!ok()) return std::nullopt;
        auto decoded = decode(value);
        if (!decoded) fail(nestedError(key, decoded.error));
        return decoded.value;
    }

    const nlohmann::json& request_;
    std::set<std::string, std::less<>> asked_;
    std::string error_;
};

}  // namespace tilvar
