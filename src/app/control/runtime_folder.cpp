#include "app/control/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tilvar {
namespace {

RuntimeFolderCheck refused(const std::filesystem::path& folder, const std::string& reason) {
    return {false, folder.string() + " " + reason};
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

void makeMissing(const std::filesystem::path& folder) {
    if (!folder.has_relative_path() || ::access(folder.c_str(), F_OK) == 0) return;
    makeMissing(folder.parent_path());
    ::mkdir(folder.c_str(), 0700);  // a failure shows when the folder itself is made
}

}  // namespace

RuntimeFolderCheck prepareRuntimeFolder(const std::filesystem::path& folder) {
    // The folder in the user's home (runtimeFolderWithoutSession) may lack
    // its parents; they are made private too. Existing ones are left as they are.
    makeMissing(folder.parent_path());
    // mkdir never follows a link in the last component: a planted link
    // fails with EEXIST and is caught by lstat below.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken bits away; the check wants exactly 0700.
        ::chmod(folder.c_str(), 0700);
    } else if (errno != EEXIST) {
        return refused(folder, std::string("cannot be created: ") + std::strerror(errno));
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        return refused(folder, std::string("cannot be read: ") + std::strerror(errno));
    }
    if (S_ISLNK(status.st_mode)) return refused(folder, "is a symbolic link");
    if (!S_ISDIR(status.st_mode)) return refused(folder, "is not a folder");
    if (status.st_uid != ::geteuid()) return refused(folder, "belongs to another user");
    if ((status.st_mode & 07777) != 0700) {
        return refused(folder, "has mode " + octal(status.st_mode) + " instead of 0700");
    }
    return {true, {}};
}

}  // namespace tilvar
