/*
 * Works out where the control socket lives: the session's runtime folder when XDG_RUNTIME_DIR is
 * absolute, otherwise a per-uid folder in /tmp or, when something not ours holds that name, a
 * host-specific folder under the cache home. The file name comes from the display name with its
 * screen number dropped and its characters made safe.
 */
#include "app/control/control_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace tilvar {
namespace {

// Long enough for any real display name; the socket path must fit in 108 bytes.
constexpr std::size_t kMaxNameLength = 48;

// Drops a trailing ".<digits>" only when it follows the last colon: "host:1.0" gives "host:1",
// while "a.b:1" (dot before the colon) and ":1." (empty screen) stay as they are.
std::string_view withoutScreen(std::string_view display) {
    std::size_t colon = display.rfind(':');
    std::size_t dot = display.rfind('.');
    if (colon == std::string_view::npos || dot == std::string_view::npos || dot < colon) {
        return display;
    }
    std::string_view screen = display.substr(dot + 1);
    if (screen.empty()) return display;
    for (char c : screen) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return display;
    }
    return display.substr(0, dot);
}

// HOME counts only when it is absolute; otherwise the password entry of the effective uid is used,
// and "/" when that gives nothing absolute either.
std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return "/";
}

std::filesystem::path cacheHome() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return cache;
    return homeFolder() / ".cache";
}

// A home folder can be shared between machines; each runs its own tilvar.
std::string hostName() {
    char name[256] = {};
    // The zeroed buffer and the size minus one keep the name terminated even when gethostname
    // truncates it; at most kMaxNameLength characters are kept, and any that are not letters,
    // digits, '.' or '-' become '_'.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    std::string safe;
    for (const char* c = name; *c != '\0' && safe.size() < kMaxNameLength; ++c)
        safe += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '-' ? *c : '_';
    return safe;
}

}  // namespace

std::filesystem::path runtimeFolderPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::filesystem::path(runtime) / "tilvar";
    return runtimeFolderWithoutSession(
        std::filesystem::path("/tmp") / ("tilvar-" + std::to_string(::geteuid())),
        cacheHome() / "tilvar" / ("runtime-" + hostName()));
}

std::filesystem::path runtimeFolderWithoutSession(const std::filesystem::path& shared,
                                                  const std::filesystem::path& fallback) {
    struct stat status {};
    // lstat does not follow links, so a symbolic link at `shared`, even one to this user's own
    // folder, is not a directory here and sends everyone to the fallback.
    if (::lstat(shared.c_str(), &status) != 0) return shared;  // missing: ours to make
    const bool own = S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
    return own ? shared : fallback;
}

std::string socketFileName(std::string_view display) {
    std::string name;
    for (char c : withoutScreen(display).substr(0, kMaxNameLength)) {
        bool safe = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        name += safe ? c : '_';
    }
    return "display-" + name + ".socket";
}

std::filesystem::path controlSocketPath(std::string_view display) {
    return runtimeFolderPath() / socketFileName(display);
}

}  // namespace tilvar
