/*
 * Checks the depth-limited JSON path. checkJsonText scans text for nesting past a limit and for
 * NUL bytes, and parseBoundedJson gives an outcome and a value for the same text. Each table row
 * runs both functions so their verdicts stay in step, and a timing test guards the parse against
 * quadratic growth.
 */
#include "layout_engine/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

#include "growth_factor.h"

namespace tilvar {
namespace {

using Problem = JsonTextCheck::Problem;
using Outcome = BoundedJson::Outcome;

std::string nested(int levels, const std::string& inside = "") {
    // nested(4) is "[[[[]]]]", exactly four levels deep.
    return std::string(std::size_t(levels), '[') + inside + std::string(std::size_t(levels), ']');
}

// n empty objects in an array: the shape that made the callback path quadratic.
std::string manyEmptyObjects(std::size_t n) {
    std::string text = "[";
    for (std::size_t i = 0; i < n; ++i)
        text += i ? ",{}" : "{}";
    return text + "]";
}

TEST(BoundedJson, DepthAndNulBytesOnBothSidesOfTheLimit) {
    using namespace std::string_literals;
    struct Row {
        const char* name;
        std::string text;
        Problem problem;
        Outcome outcome;
    };
    const Row rows[] = {
        {"at the limit", nested(4), Problem::none, Outcome::parsed},
        {"one level over", nested(5), Problem::tooDeep, Outcome::tooDeep},
        {"objects count as levels", R"({"a":{"b":{"c":{"d":[]}}}})", Problem::tooDeep,
         Outcome::tooDeep},
        {"siblings do not add up", "[[[[]]],[[[]]],[[[]]]]", Problem::none, Outcome::parsed},
        {"brackets inside strings", R"(["[[[[[[", "{{{{{{"])", Problem::none, Outcome::parsed},
        {"too deep, then broken", nested(5).substr(0, 7), Problem::tooDeep, Outcome::tooDeep},
        {"broken before it gets deep", "[1,,[[[[[]]]]]]", Problem::none, Outcome::invalid},
        {"NUL, then garbage", "{\"command\":\"status\"}\0garbage"s, Problem::nulByte,
         Outcome::invalid},
        {"NUL at the end", "{}\0"s, Problem::nulByte, Outcome::invalid},
        {"trailing garbage", "{} x", Problem::none, Outcome::invalid},
        {"empty", "", Problem::none, Outcome::invalid},
        {"a scalar", "42", Problem::none, Outcome::parsed},
    };
    // With a limit of 4, depth 5 is reported even when the text breaks right after reaching it. A
    // syntax error before depth 5 ends the scan with no problem, and the parse outcome is invalid.
    // A NUL anywhere makes the text invalid.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(checkJsonText(row.text, 4).problem, row.problem);
        BoundedJson parsed = parseBoundedJson(row.text, 4);
        EXPECT_EQ(parsed.outcome, row.outcome);
        if (row.outcome != Outcome::parsed) {
            // Every failed parse leaves the value null.
            EXPECT_TRUE(parsed.value.is_null());
        }
    }
    // Offsets count from 0: '[' is 0, '1' is 1, ',' is 2 and the NUL is 3.
    EXPECT_EQ(checkJsonText("[1,\0]"s, 4).nulOffset, 3u);
    EXPECT_EQ(parseBoundedJson(nested(4, "7"), 4).value, nlohmann::json::parse(nested(4, "7")));
    // A million open brackets stop at the first one too many.
    EXPECT_EQ(checkJsonText(std::string(1'000'000, '['), 64).problem, Problem::tooDeep);
}

TEST(BoundedJson, TimeGrowsLinearlyWithTheNumberOfObjects) {
    const double factor = testing::growthFactor(
        [](std::size_t n) {
            // A depth limit of 16 is well above the two levels in this text, so only speed is
            // measured.
            BoundedJson parsed = parseBoundedJson(manyEmptyObjects(n), 16);
            ASSERT_EQ(parsed.outcome, Outcome::parsed);
            // Each empty object is one array element.
            ASSERT_EQ(parsed.value.size(), n);
        },
        20'000);
    // Linear is 4; the callback path this replaces was 16.
    EXPECT_LT(factor, 8) << "80,000 objects took " << factor << " times as long as 20,000";
}

}  // namespace
}  // namespace tilvar
