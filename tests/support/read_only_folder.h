#pragma once

// Runs a check where a folder cannot be written. Root writes anywhere, so as
// root the check runs in a child process that has dropped to "nobody".

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tilvar::testing {

inline constexpr const char* kCannotDropPrivileges = "cannot drop privileges";

// `check` returns an empty text on success, else what went wrong.
inline std::string withReadOnlyFolder(const std::filesystem::path& folder,
                                      const std::function<std::string()>& check) {
    namespace fs = std::filesystem;
    using fs::perms;
    if (::geteuid() != 0) {
        fs::permissions(folder, perms::owner_read | perms::owner_exec);
        std::string result = check();
        fs::permissions(folder, perms::owner_all);
        return result;
    }
    for (fs::path up = folder; up.has_relative_path() && up != fs::temp_directory_path();
         up = up.parent_path()) {
        fs::permissions(up, perms::owner_all | perms::group_read | perms::group_exec |
                                perms::others_read | perms::others_exec);
    }
    fs::permissions(
        folder, perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec);
    int channel[2];
    if (::pipe(channel) != 0) return "pipe failed";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result = ::setgid(65534) == 0 && ::setuid(65534) == 0
                                 ? check()
                                 : std::string(kCannotDropPrivileges);
        ssize_t written = ::write(channel[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::permissions(folder, perms::owner_all);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "check process failed";
    return result;
}

}  // namespace tilvar::testing
