#pragma once

// How stored values are read back. A value of another kind than expected
// counts as absent, so the caller's default applies; nothing here repairs the
// file.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "layout_engine/layout_types.h"

namespace tilvar {

// A finite number of any JSON number kind.
std::optional<double> readNumber(const nlohmann::json* value);
// Only true and false.
std::optional<bool> readBoolean(const nlohmann::json* value);
// The conversions of a Boolean store reading: a Boolean as is; a number is
// true unless zero; a text is true for "true" or "yes" in any letter case or
// for a leading whole number other than zero ("1", " 2"); anything else,
// including absence, is false.
bool readBooleanLoosely(const nlohmann::json* value);
// An array whose elements are all texts; anything else is absent as a whole.
std::optional<std::vector<std::string>> readTextList(const nlohmann::json* value);
// An object whose values are all texts, or nothing at all; within it, entries
// whose value is not a layout's raw value are dropped one by one.
std::map<std::string, LayoutID> readLayoutTable(const nlohmann::json* value);

nlohmann::json layoutTableJson(const std::map<std::string, LayoutID>& table);
// The entries that differ from `before` to `after`: their new raw value, or
// absent for one that is gone.
std::map<std::string, std::optional<nlohmann::json>> layoutTableChanges(
    const std::map<std::string, LayoutID>& before, const std::map<std::string, LayoutID>& after);

}  // namespace tilvar
