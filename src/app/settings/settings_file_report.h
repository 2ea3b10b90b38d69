#pragma once

// What the user is told when the settings file could not be used.

#include <iosfwd>
#include <optional>
#include <string>

#include "app/settings/json_store.h"

namespace tilvar {

// Nothing when the file was read or is missing. Otherwise one message that
// names the file, says what is wrong with it and what became of it (kept
// aside, and where; or left as it is), and that the defaults apply.
std::optional<std::string> settingsFileReport(const JsonStore& store);

// Writes the report, if there is one, as a line starting "tilvar: ".
void reportSettingsFileProblem(const JsonStore& store, std::ostream& out);

}  // namespace tilvar
