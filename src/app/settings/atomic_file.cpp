#include "app/settings/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tilvar {

namespace {

namespace fs = std::filesystem;

// As many as the kernel follows in one path (its ELOOP limit).
constexpr int kMaxLinkHops = 40;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closing can report a late write error (NFS), so it is checked.
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

WriteResult failure(const fs::path& file, int error) {
    return WriteResult::failure("Couldn't save " + file.string() + ": " + std::strerror(error));
}

int writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Everything up to the rename; the temporary file is removed on failure.
int writeTemporary(const std::string& temporary, int fd, std::string_view contents, mode_t mode) {
    FileDescriptor file(fd);
    int error = 0;
    if (::fchmod(file.get(), mode) != 0) error = errno;
    if (!error) error = writeAll(file.get(), contents);
    if (!error && ::fsync(file.get()) != 0) error = errno;
    if (file.close() != 0 && !error) error = errno;
    if (error) ::unlink(temporary.c_str());
    return error;
}

// Only a regular file is replaced. A rename over anything else would put a
// file in place of a FIFO, a socket or a device node (as root, of /dev/zero
// through a link); a folder cannot be renamed over anyway.
std::optional<std::string> refusedTarget(const fs::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return std::nullopt;  // absent: made new
    if (S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISLNK(info.st_mode)) return "it is a link that loops";
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (S_ISFIFO(info.st_mode)) return "it is a FIFO";
    if (S_ISSOCK(info.st_mode)) return "it is a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device";
    return "it is not a regular file";
}

}  // namespace

int makePrivateFolders(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (int error = makePrivateFolders(folder.parent_path())) return error;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

fs::path resolvedWriteTarget(const fs::path& file) {
    // Link by link rather than canonical(), which stops at a link whose
    // target does not exist yet: that target is the file to create.
    fs::path current = file;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(current, error)) return current;
        fs::path target = fs::read_symlink(current, error);
        if (error) return current;
        fs::path next = target.is_absolute() ? target : current.parent_path() / target;
        // Without "..": the path is shown to the user (where a corrupt file was kept).
        current = fs::weakly_canonical(next, error);
        if (error) current = next;
    }
    return file;  // a loop: the link itself is what gets replaced
}

WriteResult writeFileAtomically(const fs::path& file, std::string_view contents,
                                unsigned newFileMode) {
    const fs::path target = resolvedWriteTarget(file);
    if (auto refused = refusedTarget(target)) {
        const std::string through =
            target == file ? "" : " (through a link to " + target.string() + ")";
        return WriteResult::failure("Couldn't save " + file.string() + through + ": " + *refused +
                                    ", not a regular file, and tilvar leaves it alone");
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (int error = makePrivateFolders(folder)) return failure(file, error);

    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0) return failure(file, errno);

    mode_t mode = static_cast<mode_t>(newFileMode);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

    std::string pattern = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return failure(file, errno);
    const std::string temporary(name.data());

    if (int error = writeTemporary(temporary, fd, contents, mode)) return failure(file, error);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return failure(file, error);
    }
    // Without this the rename itself may not survive a power cut. Some file
    // systems cannot sync a folder (EINVAL); the rename is still in place.
    if (::fsync(folderFd.get()) != 0 && errno != EINVAL) return failure(file, errno);
    return WriteResult::success();
}

}  // namespace tilvar
