/*
 * Checks firstDuplicateKey, which reads JSON text and returns the first key named twice within one
 * object. Repeats across sibling, parent or child objects do not count, and escaped spellings
 * compare by their decoded text. Text that is not JSON is read only up to its first error.
 */
#include "layout_engine/json_duplicate_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tilvar {
namespace {

TEST(JsonDuplicateKeys, FirstKeyNamedTwiceInOneObject) {
    struct Row {
        const char* name;
        const char* text;
        std::optional<std::string> duplicate;
    };
    const Row rows[] = {
        {"none", R"({"command": "status", "display": ":1"})", std::nullopt},
        {"top level, last wins elsewhere", R"({"command": "status", "command": "undo"})",
         "command"},
        {"nested", R"({"world": {"windows": [{"id": 1, "id": 2}]}})", "id"},
        {"same key in sibling objects", R"([{"a": 1}, {"a": 2}])", std::nullopt},
        {"same key in parent and child", R"({"a": {"a": {"a": 1}}})", std::nullopt},
        {"after a closed object", R"({"x": {"k": 1}, "k": 2, "x": 3})", "x"},
        {"spelled differently, same key", R"({"a": 1, "\u0061": 2})", "a"},
        {"the first of two", R"({"b": 1, "a": 1, "a": 2, "b": 2})", "a"},
        {"scalars and arrays", R"([1, "two", null, true, [[]]])", std::nullopt},
        {"empty key twice", R"({"": 1, "": 2})", ""},
    };
    // In "the first of two", "a" repeats before "b" does, so the key whose second appearance comes
    // first is returned.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(firstDuplicateKey(row.text), row.duplicate);
    }
}

TEST(JsonDuplicateKeys, TextThatIsNotJsonIsReadUpToItsError) {
    EXPECT_EQ(firstDuplicateKey(R"({"a": 1, "a": )"), "a");
    // The error comes before the second "a", so nothing is reported; in the line above, the repeat
    // comes before the error.
    EXPECT_EQ(firstDuplicateKey(R"({"a": 1, } "a")"), std::nullopt);
    EXPECT_EQ(firstDuplicateKey(""), std::nullopt);
    // Deep unclosed nesting must simply return nothing.
    EXPECT_EQ(firstDuplicateKey(std::string(100000, '[')), std::nullopt);
}

}  // namespace
}  // namespace tilvar
