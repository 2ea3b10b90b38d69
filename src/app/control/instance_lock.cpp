/*
 * Takes a non-blocking exclusive flock on a lock file and keeps the descriptor open for as long as
 * the lock is to be held.
 */
#include "app/control/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

namespace tilvar {

InstanceLock::Outcome InstanceLock::acquire(const std::filesystem::path& file) {
    // Any lock held before is let go first, so a failed call leaves none held.
    fd_.reset();
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        problem_ = file.string() + " cannot be opened: " + std::strerror(errno);
        return Outcome::failed;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return Outcome::heldElsewhere;
        problem_ = file.string() + " cannot be locked: " + std::strerror(errno);
        return Outcome::failed;
    }
    fd_ = std::move(fd);
    return Outcome::acquired;
}

}  // namespace tilvar
