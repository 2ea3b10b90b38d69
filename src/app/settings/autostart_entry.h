#pragma once

// Launch at login through an XDG autostart entry: the session starts every
// $XDG_CONFIG_HOME/autostart/*.desktop entry that is not marked Hidden=true.

#include <filesystem>
#include <string>

#include "app/settings/config_paths.h"
#include "app/settings/write_result.h"

namespace tilvar {

struct AutostartEntry {
    std::filesystem::path file = autostartFilePath();
    std::string executable = "tilvar";  // what the entry runs
};

// The entry exists, can be read, and its [Desktop Entry] group has no Hidden=true.
bool isAutostartEnabled(const std::filesystem::path& file);
// Enabling writes the entry afresh; disabling removes it (an absent entry is fine).
WriteResult setAutostartEnabled(const AutostartEntry& entry, bool enabled);
// The entry's text, with the executable quoted as an Exec value needs.
std::string autostartEntryText(const std::string& executable);

}  // namespace tilvar
