/*
 * Resolves where tilvar keeps its files. Every path is built on configHome() or stateHome(). Each
 * of these takes its XDG variable when that holds an absolute path, and otherwise falls back to a
 * folder under the home folder.
 */
#include "app/settings/config_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tilvar {

namespace {

namespace fs = std::filesystem;

// Relative values are invalid by the base-directory rules and are ignored.
std::optional<fs::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value (such as "config") counts as absent, so the caller falls
    // back to the home folder.
    if (!value || !*value || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

fs::path homeFolder() {
    if (auto home = absoluteFromEnvironment("HOME")) return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // When HOME is unusable, the password entry of the current user is read into the fixed buffer;
    // a failed lookup or a relative pw_dir falls through to "/".
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return fs::path(found->pw_dir);
    }
    return fs::path("/");
}

}  // namespace

fs::path configHome() {
    if (auto configured = absoluteFromEnvironment("XDG_CONFIG_HOME")) return *configured;
    return homeFolder() / ".config";
}

fs::path settingsFilePath() {
    return configHome() / "tilvar" / "settings.json";
}

fs::path stateHome() {
    if (auto configured = absoluteFromEnvironment("XDG_STATE_HOME")) return *configured;
    return homeFolder() / ".local" / "state";
}

fs::path autostartFilePath() {
    return configHome() / "autostart" / "tilvar.desktop";
}

}  // namespace tilvar
