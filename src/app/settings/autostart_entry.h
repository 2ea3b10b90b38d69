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

// The entry is a regular file (or a link to one) that can be read, and its
// [Desktop Entry] group has no Hidden=true. Anything else in its place (a
// FIFO, a device, a folder) is never opened and counts as disabled.
bool isAutostartEnabled(const std::filesystem::path& file);

// Whose entry it is: tilvar's when it carries tilvar's marker key, or when
// its Exec starts a program named tilvar directly (one that an earlier
// version wrote, perhaps with keys the user or a desktop added since).
enum class AutostartOwner { tilvar, other };
AutostartOwner autostartEntryOwner(std::string_view text);

// Enabling writes a new entry, or switches tilvar's own one on by removing
// its Hidden=true and pointing its Exec here, keeping every other key.
// Disabling removes an entry exactly as tilvar wrote it and adds Hidden=true
// to one the user has added to. An entry that is not tilvar's own is never
// changed: the result is a failure that says so. Nor is anything that is not
// a regular file: a failure names the path. An absent entry is disabled.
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
// Rewrites an enabled entry of tilvar's own as autostartTextStarting says,
// when it changes; the resident tilvar calls it as it starts. A missing
// entry, or another program's, is fine and left as it is; something that is
// not a regular file is never opened, and the failure names it.
WriteResult pointAutostartAtExecutable(const AutostartEntry& entry);

}  // namespace tilvar
