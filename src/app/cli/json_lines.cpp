/*
 * answerJsonLines reads the input through LineReader, which bounds each line's size, and hands
 * every line to answerLine: blank lines, too deep nesting, NUL bytes, parse errors and duplicate
 * keys are refused before the caller's answerer sees the parsed request, and a result holding a
 * non-finite number is refused after it. Failures become {"error": "line N: ..."} objects, and
 * every answer is written by the local serializer as one compact line and flushed at once.
 */
#include "app/cli/json_lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <new>
#include <ostream>
#include <string_view>
#include <vector>

#include "layout_engine/bounded_json.h"
#include "layout_engine/json_duplicate_keys.h"

namespace tilvar {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace {

// Reads lines of at most a given length; longer ones are skipped to their end.
// A line is read a chunk at a time, so memory follows the line, not the limit.
class LineReader {
  public:
    enum class Status { line, tooLong, end };

    LineReader(std::istream& in, std::size_t maxBytes) : in_(in), maxBytes_(maxBytes) {}

    // getline stores at most 65535 bytes per call; gcount counts a consumed newline too, which is
    // why a line ended by one drops one byte.
    Status next(std::string& line) {
        line.clear();
        bool started = false;
        while (true) {
            in_.getline(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
            const auto extracted = static_cast<std::size_t>(in_.gcount());
            // A read error ends the input like its end would; retrying cannot help.
            if (in_.bad() || (extracted == 0 && in_.eof()))
                return started ? finished(line) : Status::end;
            started = true;
            const bool endedByNewline = !in_.eof() && !in_.fail();
            if (endedByNewline || in_.eof()) {
                line.append(chunk_.data(), endedByNewline ? extracted - 1 : extracted);
                return finished(line);
            }
            // getline set failbit because the chunk filled; clearing it lets the next call
            // continue the same line.
            in_.clear();  // the chunk filled up before the newline
            line.append(chunk_.data(), extracted);
            // Checked after each chunk, so at most the limit plus one chunk is held. With 4 MiB,
            // 64 chunks make 4,194,240 bytes and pass; the 65th makes 4,259,775, and the rest of
            // the line is skipped through its newline.
            if (line.size() > maxBytes_) {
                in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
                line.clear();
                return Status::tooLong;
            }
        }
    }

  private:
    // A line's last chunk can still push it over the limit.
    Status finished(std::string& line) const {
        if (line.size() <= maxBytes_) return Status::line;
        line.clear();
        return Status::tooLong;
    }

    std::istream& in_;
    std::size_t maxBytes_;
    std::array<char, 64 * 1024> chunk_{};
};

bool isBlank(std::string_view text) {
    // A lone CR, as left by CRLF line ends, counts as blank.
    return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The parser's own words without its prefix and without the echo of the
// input ("last read: ..."), which may be long or not valid text.
std::string reasonOf(const json::exception& e) {
    if (e.id == 406) return "number out of range";
    std::string_view what = e.what();
    if (const auto bracket = what.find("] "); bracket != std::string_view::npos)
        what.remove_prefix(bracket + 2);
    if (what.starts_with("parse error"))
        if (const auto colon = what.find(": "); colon != std::string_view::npos)
            what.remove_prefix(colon + 2);
    what = what.substr(0, what.find("; last read"));
    return std::string(what.substr(0, 120));
}

struct Parsed {
    json value;
    std::string error;
};

Parsed parseLine(const std::string& line, const JsonLinesLimits& limits) {
    Parsed parsed;
    // Depth is the first problem even when the line also breaks off later.
    const JsonTextCheck check = checkJsonText(line, limits.maxDepth);
    // Checked before json::parse, so a deeply nested line never reaches the parser.
    if (check.problem == JsonTextCheck::Problem::tooDeep) {
        parsed.error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return parsed;
    }
    if (check.problem == JsonTextCheck::Problem::nulByte) {
        // The offset is reported counted from one.
        parsed.error =
            "not valid JSON at byte " + std::to_string(check.nulOffset + 1) + ": a NUL byte";
        return parsed;
    }
    try {
        parsed.value = json::parse(line);
    } catch (const json::parse_error& e) {
        parsed.error = "not valid JSON at byte " + std::to_string(e.byte) + ": " + reasonOf(e);
    } catch (const json::exception& e) {
        parsed.error = "not valid JSON: " + reasonOf(e);
    }
    // json::parse keeps one value per key, so duplicates are found by a second scan of the raw
    // text, and only once the line parsed.
    if (parsed.error.empty())
        if (auto key = firstDuplicateKey(line))
            parsed.error = "duplicate key " + quotedForError(*key);
    return parsed;
}

// One input line's answer: the value to print, or the problem.
Decoded<ordered_json> answerLine(const std::string& line, const LineAnswerer& answer,
                                 const JsonLinesLimits& limits) {
    using Answer = Decoded<ordered_json>;
    if (isBlank(line)) return Answer::failure("empty line");
    Parsed parsed = parseLine(line, limits);
    if (!parsed.error.empty()) return Answer::failure(parsed.error);
    Answer result;
    try {
        // Only bad_alloc is turned into an answer here; other exceptions from the answerer
        // propagate.
        result = answer(parsed.value);
    } catch (const std::bad_alloc&) {
        return Answer::failure("out of memory");
    }
    // toJsonLine would write such a number as null, so the answer is refused instead.
    if (result && !allNumbersFinite(*result.value))
        return Answer::failure("numbers too large: the result is not finite");
    return result;
}

void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    std::array<char, 32> digits{};
    // std::to_chars without a format gives the shortest text that reads back to the same double;
    // 32 bytes hold any double.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), v);
    out.append(digits.data(), result.ptr);
}

void append(std::string& out, const ordered_json& v) {
    switch (v.type()) {
        case ordered_json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case ordered_json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            return;
        case ordered_json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            return;
        case ordered_json::value_t::number_float:
            appendNumber(out, v.get<double>());
            return;
        case ordered_json::value_t::string:
            // dump with replace escapes the string and replaces invalid UTF-8 rather than
            // throwing.
            out += v.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
            return;
        case ordered_json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0) out += ',';
                append(out, v[i]);
            }
            out += ']';
            return;
        }
        case ordered_json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : v.items()) {
                if (!first) out += ',';
                first = false;
                // The key goes through the string case so it is escaped the same way as values.
                append(out, ordered_json(key));
                out += ':';
                append(out, value);
            }
            out += '}';
            return;
        }
        default:  // null, and kinds that plain JSON cannot carry
            out += "null";
            return;
    }
}

}  // namespace

std::string toJsonLine(const ordered_json& value) {
    std::string out;
    append(out, value);
    return out;
}

bool allNumbersFinite(const ordered_json& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured())
        return std::all_of(value.begin(), value.end(),
                           [](const ordered_json& child) { return allNumbersFinite(child); });
    return true;
}

int answerJsonLines(std::istream& in, std::ostream& out, const LineAnswerer& answer,
                    const JsonLinesLimits& limits) {
    LineReader reader(in, limits.maxLineBytes);
    std::string line;
    bool anyFailed = false;
    // number counts every input line, the skipped and blank ones too, so errors name the line as
    // the input has it.
    for (long number = 1;; ++number) {
        const LineReader::Status status = reader.next(line);
        if (status == LineReader::Status::end) break;
        Decoded<ordered_json> result =
            status == LineReader::Status::tooLong
                ? Decoded<ordered_json>::failure("line longer than " +
                                                 std::to_string(limits.maxLineBytes) + " bytes")
                : answerLine(line, answer, limits);
        if (!result) {
            anyFailed = true;
            result.value =
                ordered_json{{"error", "line " + std::to_string(number) + ": " + result.error}};
        }
        out << toJsonLine(*result.value) << '\n' << std::flush;
    }
    return anyFailed ? 1 : 0;
}

std::string describeLimits(const JsonLinesLimits& limits) {
    return "Each input line is at most " + std::to_string(limits.maxLineBytes) +
           " bytes and nests arrays and objects at most " + std::to_string(limits.maxDepth) +
           " levels deep. An object that names a key twice is refused, and so are numbers beyond "
           "the range of a double and an answer that would not be finite.";
}

}  // namespace tilvar
