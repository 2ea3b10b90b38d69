#pragma once

// The small part of Unix-domain sockets the control server and client share.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <utility>

namespace tilvar {

// Owns a file descriptor.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset();

  private:
    int fd_ = -1;
};

struct SocketConnection {
    enum class Outcome {
        connected,
        missing,  // no socket file
        stale,    // a socket file nobody listens on
        failed,
    };
    Outcome outcome = Outcome::failed;
    UniqueFd fd;  // non-blocking, close-on-exec; set when connected
    int error = 0;
};

// Connects without blocking. A listener whose backlog is full fails (EAGAIN).
SocketConnection connectToSocket(const std::filesystem::path& path);

// A new non-blocking, close-on-exec stream socket bound to `path`; errno is
// set when it fails (ENAMETOOLONG for a path that does not fit an address).
UniqueFd bindSocket(const std::filesystem::path& path);

// The user id of the process at the other end, as the kernel recorded it
// when the connection was made.
std::optional<uid_t> peerUid(int fd);

}  // namespace tilvar
