#include "app/settings/stored_values.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

namespace tilvar {

using nlohmann::json;

namespace {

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
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<int> readWholeNumber(const json* value) {
    if (!value) return std::nullopt;
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    if (value->is_number_unsigned()) {
        auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value->is_number_integer()) {
        auto number = value->get<std::int64_t>();
        if (number < lowest || number > highest) return std::nullopt;
        return static_cast<int>(number);
    }
    auto number = readNumber(value);
    if (!number || std::trunc(*number) != *number) return std::nullopt;
    if (*number < lowest || *number > highest) return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<bool> readBoolean(const json* value) {
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

bool readBooleanLoosely(const json* value) {
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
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
        if (!element.is_string()) return std::nullopt;
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

std::map<std::string, LayoutID> readLayoutTable(const json* value) {
    if (!value || !value->is_object()) return {};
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

}  // namespace tilvar
