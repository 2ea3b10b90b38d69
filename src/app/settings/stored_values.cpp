/*
 * Converts JSON values read from the settings file into the typed values the settings use, and
 * builds JSON for the layout table, including the entry-by-entry difference between two tables.
 * Each reader takes a pointer that is null for an absent key. It returns empty, false or an empty
 * table for a value of the wrong kind, so the caller's own default applies.
 */
#include "app/settings/stored_values.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace tilvar {

using nlohmann::json;

namespace {

// Only `text` is lowercased, so `lowercase` must already be given in lower case; different lengths
// fail at once.
bool equalsIgnoringCase(std::string_view text, std::string_view lowercase) {
    if (text.size() != lowercase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowercase[i]) return false;
    }
    return true;
}

// True when the text starts (after blanks) with a whole number other than zero.
bool leadingNumberIsNonZero(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // One sign is skipped and digits stop at the first non-digit, so "0x5" gives false, "-3abc"
    // gives true and "+000" gives false.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool nonZero = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (text[i] != '0') nonZero = true;
    }
    return nonZero;
}

}  // namespace

std::optional<double> readNumber(const json* value) {
    if (!value || !value->is_number()) return std::nullopt;
    double number = value->get<double>();
    // A number that is not finite is treated as absent, the same as a value of the wrong kind.
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<bool> readBoolean(const json* value) {
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

bool readBooleanLoosely(const json* value) {
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    // Any number other than zero counts, so 0.5 is true and 0.0 is false.
    if (value->is_number()) return value->get<double>() != 0;
    if (!value->is_string()) return false;
    const auto& text = value->get_ref<const std::string&>();
    if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes")) return true;
    return leadingNumberIsNonZero(text);
}

std::optional<std::vector<std::string>> readTextList(const json* value) {
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(value->size());
    for (const json& element : *value) {
        // A single non-text element discards the whole list, not just that element.
        if (!element.is_string()) return std::nullopt;
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

std::map<std::string, LayoutID> readLayoutTable(const json* value) {
    if (!value || !value->is_object()) return {};
    // First pass: any non-text value empties the whole table; only after it passes are unknown
    // layout names dropped one entry at a time.
    for (const json& element : *value) {
        if (!element.is_string()) return {};
    }
    std::map<std::string, LayoutID> table;
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (auto layout = layoutFromRawValue(it.value().get_ref<const std::string&>())) {
            table.emplace(it.key(), *layout);
        }
    }
    return table;
}

json layoutTableJson(const std::map<std::string, LayoutID>& table) {
    json object = json::object();
    for (const auto& [key, layout] : table)
        object[key] = std::string(rawValue(layout));
    return object;
}

std::map<std::string, std::optional<json>> layoutTableChanges(
    const std::map<std::string, LayoutID>& before, const std::map<std::string, LayoutID>& after) {
    // Example: before {a: x, b: y} and after {a: z, c: y} give a with z's raw value, c with y's
    // raw value and b as nullopt; the unchanged entries are left out.
    std::map<std::string, std::optional<json>> changes;
    for (const auto& [key, layout] : after) {
        auto old = before.find(key);
        if (old == before.end() || old->second != layout)
            changes[key] = json(std::string(rawValue(layout)));
    }
    for (const auto& [key, layout] : before) {
        // Keys found only in `before` map to nullopt, marking them as gone.
        if (!after.contains(key)) changes[key] = std::nullopt;
    }
    return changes;
}

}  // namespace tilvar
