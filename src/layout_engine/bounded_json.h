#pragma once

// JSON text from outside (a request, a settings file, an input line) read
// with a bound on nesting, in time linear in the text.
//
// The parser's own callback, the usual way to bound depth, searches a
// container's elements for discarded ones each time one of its children
// closes, so a text of many small objects takes time quadratic in their
// number (80,000 "{}" took seconds). Here a first pass that builds nothing
// checks the text, and only a text that passes is built, without a callback.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tilvar {

struct JsonTextCheck {
    enum class Problem {
        none,     // nothing found before the end or the first syntax error
        nulByte,  // the parser would take it for the end of the text: "{}\0junk" reads as "{}"
        tooDeep,  // arrays and objects nest deeper than allowed
    };
    Problem problem = Problem::none;
    std::size_t nulOffset = 0;  // where the NUL byte is, counted from 0
};

// Checks `text` before it is parsed. A top-level array or object is at
// depth 1. What follows a syntax error is not looked at: parsing the text
// reports that error.
JsonTextCheck checkJsonText(std::string_view text, int maxDepth);

struct BoundedJson {
    enum class Outcome { parsed, invalid, tooDeep };
    Outcome outcome = Outcome::invalid;
    nlohmann::json value;  // set when parsed
};

// The text as a value, or why not; never throws. A NUL byte anywhere makes
// the text invalid.
BoundedJson parseBoundedJson(std::string_view text, int maxDepth);

}  // namespace tilvar
