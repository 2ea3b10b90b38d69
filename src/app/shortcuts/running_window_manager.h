#pragma once

// Other window-arranging programs that take the same key combinations. When
// one runs at first launch, tilvar installs no window-action shortcuts.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tilvar {

struct KnownWindowManager {
    std::string_view id;  // application id, or process name for the X11 tools
    std::string_view name;
};

// Matched against the running applications' ids.
std::span<const KnownWindowManager> knownWindowManagers();
// Matched against the processes of this user.
std::span<const KnownWindowManager> knownWindowManagerProcesses();

// The name of the first running known window manager: first among the
// application ids, in their order; then among this user's processes in
// process-id order, by the process name or by the script an interpreter runs.
std::optional<std::string> runningWindowManager(std::span<const std::string> applicationIDs,
                                                const std::filesystem::path& procRoot = "/proc");

}  // namespace tilvar
