/*
 * Creates Unix-domain stream sockets for the control channel. A path is first turned into a
 * sockaddr_un, then connected to or bound, and the descriptor comes back inside a UniqueFd that
 * closes it when dropped or replaced. A failed connect is sorted into an outcome by its errno.
 * peerUid reads the credentials the kernel stored for the peer of a connected socket.
 */
#include "app/control/unix_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tilvar {
namespace {

// Empty for an empty path or one too long for sun_path. The text plus its terminating NUL must
// fit, so a path of sizeof sun_path bytes or more is refused rather than cut short.
std::optional<sockaddr_un> addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.empty() || text.size() >= sizeof address.sun_path) return std::nullopt;
    // Copies size() + 1 bytes so the NUL comes along; the check above guarantees there is room for
    // it.
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // Our own descriptor is closed first. The other's is then taken and set to -1, so its
        // destructor closes nothing.
        reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void UniqueFd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

SocketConnection connectToSocket(const std::filesystem::path& path) {
    SocketConnection result;
    auto address = addressOf(path);
    if (!address) {
        result.error = ENAMETOOLONG;
        return result;
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) {
        result.error = errno;
        return result;
    }
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        result.error = errno;
        // Any other errno leaves the outcome at failed, with the code kept in error.
        if (errno == ENOENT) result.outcome = SocketConnection::Outcome::missing;
        if (errno == ECONNREFUSED) result.outcome = SocketConnection::Outcome::stale;
        return result;
    }
    result.outcome = SocketConnection::Outcome::connected;
    result.fd = std::move(fd);
    return result;
}

UniqueFd bindSocket(const std::filesystem::path& path) {
    auto address = addressOf(path);
    if (!address) {
        errno = ENAMETOOLONG;
        return UniqueFd();
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) return fd;
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // Saved because the close inside reset may overwrite errno, and the caller reads the bind
        // failure from errno.
        int error = errno;
        fd.reset();
        errno = error;
    }
    return fd;
}

std::optional<uid_t> peerUid(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // Any getsockopt failure gives an empty result, never a made-up uid.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
    return credentials.uid;
}

}  // namespace tilvar
