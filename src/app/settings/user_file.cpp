/*
 * Inspects and reads files in the user's folders with POSIX calls, refusing anything that is not a
 * regular file. checkUserFile classifies the path with stat, which follows links. readUserFile
 * runs that check, opens the file non-blocking, checks the open descriptor again with fstat, and
 * then reads it in 64 KiB chunks up to a byte limit.
 */
#include "app/settings/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tilvar {
namespace {

// Gives the wording of a refusal; symbolic links never reach here because both stat and fstat look
// past them.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    return "it is not a regular file";
}

UserFileCheck checked(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {UserFileCheck::Kind::regular, {}};
    return {UserFileCheck::Kind::refused, kindOf(info.st_mode)};
}

UserFileRead readFailure(UserFileRead::Outcome outcome, std::string problem) {
    return {outcome, {}, std::move(problem)};
}

}  // namespace

UserFileCheck checkUserFile(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) return checked(info);  // follows links
    // ENOTDIR means a part of the path is not a folder, so the file cannot be there either; any
    // other error becomes a refusal carrying the system's message.
    if (errno == ENOENT || errno == ENOTDIR) return {UserFileCheck::Kind::missing, {}};
    if (errno == ELOOP) return {UserFileCheck::Kind::refused, "it is a link that loops"};
    return {UserFileCheck::Kind::refused, std::strerror(errno)};
}

UserFileRead readUserFile(const std::filesystem::path& file, std::size_t maxBytes) {
    using Outcome = UserFileRead::Outcome;
    const UserFileCheck check = checkUserFile(file);
    if (check.kind == UserFileCheck::Kind::missing) return readFailure(Outcome::missing, {});
    if (check.kind == UserFileCheck::Kind::refused)
        return readFailure(Outcome::refused, check.problem);

    // O_NONBLOCK keeps the open from waiting if the path became a FIFO after the check; O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // The file vanished between the check and the open.
        if (errno == ENOENT) return readFailure(Outcome::missing, {});
        return readFailure(Outcome::failed, std::strerror(errno));
    }
    UserFileRead result{Outcome::read, {}, {}};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result = readFailure(Outcome::failed, std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        result = readFailure(Outcome::refused, kindOf(info.st_mode));
    } else {
        char buffer[64 * 1024];
        while (true) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A read interrupted by a signal is simply tried again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                result = readFailure(Outcome::failed, std::strerror(errno));
                break;
            }
            if (got == 0) break;
            result.contents.append(buffer, static_cast<std::size_t>(got));
            // The limit is tested after each chunk, so up to 64 KiB past maxBytes may be read
            // before giving up; with maxBytes 100, a 100-byte file is accepted and a 101-byte one
            // is not.
            if (result.contents.size() > maxBytes) {
                result = readFailure(Outcome::tooLarge, "the file is too large");
                break;
            }
        }
    }
    ::close(fd);
    // The descriptor is closed on every path once it was opened; contents are kept only when the
    // outcome is read.
    return result;
}

}  // namespace tilvar
