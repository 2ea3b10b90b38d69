#pragma once

// JSON Lines in and out for the engine commands: one request per input line,
// one answer line per input line, in order. Whatever arrives on the input, a
// line is answered with a value or with {"error": "line N: ..."}.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "layout_engine/json_codecs.h"

namespace tilvar {

struct JsonLinesLimits {
    // Longer lines are skipped unread and answered with an error.
    std::size_t maxLineBytes = 4 * 1024 * 1024;
    // Arrays and objects nested deeper than this are refused.
    int maxDepth = 32;
};

// The answer to one parsed request: a JSON value to print, or the problem
// (without the line number, which the caller adds).
using LineAnswerer = std::function<Decoded<nlohmann::ordered_json>(const nlohmann::json& request)>;

// Reads `in` to its end and writes one line per input line to `out`, flushed
// as it goes so that a driving process can wait for each answer. Returns the
// exit status: 1 when any line failed, else 0.
int answerJsonLines(std::istream& in, std::ostream& out, const LineAnswerer& answer,
                    const JsonLinesLimits& limits = {});

// Compact JSON: numbers in the shortest form that reads back to the same
// double, object keys in the order the value holds them (the encoders' order:
// x, y, w, h; layout first ...; window ids ascending). Every number must be
// finite.
std::string toJsonLine(const nlohmann::ordered_json& value);

// Whether every number inside `value` is finite.
bool allNumbersFinite(const nlohmann::ordered_json& value);

// The limits as a paragraph for --help.
std::string describeLimits(const JsonLinesLimits& limits);

}  // namespace tilvar
