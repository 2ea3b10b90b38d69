#pragma once

// Launch at login through an XDG autostart entry: the session starts every
// $XDG_CONFIG_HOME/autostart/*.desktop entry that is not marked Hidden=true.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/config_paths.h"
#include "app/settings/write_result.h"

namespace tilvar {

// The absolute path of the running program (through /proc/self/exe), so the
// session starts this very tilvar whether or not it is on PATH; "tilvar"
// when the path cannot be read.
std::string runningExecutable();

struct AutostartEntry {
    std::filesystem::path file = autostartFilePath();
    std::string executable = runningExecutable();  // what the entry runs
};

// The entry exists, can be read, and its [Desktop Entry] group has no Hidden=true.
bool isAutostartEnabled(const std::filesystem::path& file);
// Enabling writes the entry afresh; disabling removes it (an absent entry is fine).
WriteResult setAutostartEnabled(const AutostartEntry& entry, bool enabled);
// The entry's text, with the executable quoted as an Exec value needs.
std::string autostartEntryText(const std::string& executable);

// An enabled entry's text with its Exec starting `executable` (an absolute
// path) in place of tilvar from another place: an older install, or the bare
// name from PATH. Exec's arguments, every other key, group and comment stay
// as they are. Absent when nothing changes: the entry is disabled, already
// starts `executable`, has no Exec, or starts another program.
std::optional<std::string> autostartTextStarting(std::string_view text,
                                                 const std::string& executable);
// Rewrites an enabled entry as autostartTextStarting says, when it changes;
// the resident tilvar calls it as it starts. A missing entry is fine.
WriteResult pointAutostartAtExecutable(const AutostartEntry& entry);

}  // namespace tilvar
