#pragma once

// One resident instance per user and display. An advisory lock on a file next
// to the socket decides who serves it: checking the socket alone leaves a
// race where two instances starting together both find it stale and each
// replaces the other's. The kernel drops the lock when its holder dies, so a
// crash never leaves it behind.

#include <filesystem>
#include <string>

#include "app/control/unix_socket.h"

namespace tilvar {

class InstanceLock {
  public:
    enum class Outcome { acquired, heldElsewhere, failed };

    InstanceLock() = default;
    // Takes the lock on `file` (created with mode 0600) without waiting.
    Outcome acquire(const std::filesystem::path& file);
    // The reason of the last failure, for the user.
    const std::string& problem() const { return problem_; }
    bool isHeld() const { return static_cast<bool>(fd_); }
    void release() { fd_.reset(); }

  private:
    UniqueFd fd_;
    std::string problem_;
};

}  // namespace tilvar
