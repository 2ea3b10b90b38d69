#include "app/control/control_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/control/control_protocol.h"
#include "app/control/runtime_folder.h"

namespace tilvar {
namespace {

constexpr int kBacklog = 16;

ControlServer::Start failed(std::string problem) {
    return {ControlServer::Start::Outcome::failed, std::move(problem)};
}

std::string describe(const std::filesystem::path& path, const char* what, int error) {
    return path.string() + " " + what + ": " + std::strerror(error);
}

// The socket file is only ever replaced when nothing listens on it.
ControlServer::Start::Outcome clearSocketFile(const std::filesystem::path& path,
                                              std::string& problem) {
    using Outcome = ControlServer::Start::Outcome;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return Outcome::listening;
        problem = describe(path, "cannot be read", errno);
        return Outcome::failed;
    }
    if (!S_ISSOCK(status.st_mode)) {
        problem = path.string() + " is in the way: it is not a socket";
        return Outcome::failed;
    }
    SocketConnection probe = connectToSocket(path);
    switch (probe.outcome) {
        case SocketConnection::Outcome::connected:
            return Outcome::alreadyRunning;
        case SocketConnection::Outcome::missing:
            return Outcome::listening;
        case SocketConnection::Outcome::stale:
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                problem = describe(path, "is stale and cannot be removed", errno);
                return Outcome::failed;
            }
            return Outcome::listening;
        case SocketConnection::Outcome::failed:
            break;
    }
    problem = describe(path, "cannot be checked", probe.error);
    return Outcome::failed;
}

}  // namespace

ControlServer::ControlServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

ControlServer::~ControlServer() {
    stop();
}

ControlServer::Start ControlServer::listen(const std::filesystem::path& socketPath) {
    stop();
    RuntimeFolderCheck folder = prepareRuntimeFolder(socketPath.parent_path());
    if (!folder.ok) return failed(folder.problem);

    std::filesystem::path lockPath = socketPath;
    lockPath += ".lock";
    switch (lock_.acquire(lockPath)) {
        case InstanceLock::Outcome::acquired:
            break;
        case InstanceLock::Outcome::heldElsewhere:
            return {Start::Outcome::alreadyRunning, {}};
        case InstanceLock::Outcome::failed:
            return failed(lock_.problem());
    }

    std::string problem;
    Start::Outcome cleared = clearSocketFile(socketPath, problem);
    if (cleared != Start::Outcome::listening) {
        lock_.release();
        return {cleared, problem};
    }
    UniqueFd listener = bindSocket(socketPath);
    if (!listener) {
        lock_.release();
        return failed(describe(socketPath, "cannot be created", errno));
    }
    struct stat status {};
    // The folder already keeps others out; the socket's own mode says the same.
    if (::chmod(socketPath.c_str(), 0600) != 0 || ::lstat(socketPath.c_str(), &status) != 0 ||
        ::listen(listener.get(), kBacklog) != 0) {
        int error = errno;
        ::unlink(socketPath.c_str());
        lock_.release();
        return failed(describe(socketPath, "cannot be set up", error));
    }

    socketPath_ = socketPath;
    socketDevice_ = status.st_dev;
    socketInode_ = status.st_ino;
    listener_ = std::move(listener);
    acceptNotifier_ = std::make_unique<QSocketNotifier>(listener_.get(), QSocketNotifier::Read);
    connect(acceptNotifier_.get(), &QSocketNotifier::activated, this,
            &ControlServer::acceptPending);
    return {Start::Outcome::listening, {}};
}

void ControlServer::acceptPending() {
    while (true) {
        UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) return;  // EAGAIN, or a client that gave up meanwhile
        accepted(std::move(fd));
    }
}

void ControlServer::accepted(UniqueFd fd) {
    auto uid = peerUid(fd.get());
    if (!uid || *uid != ::geteuid()) {
        std::string line = controlLine(controlError("permission denied"));
        // Best effort: the refusal must not wait for the stranger.
        [[maybe_unused]] ssize_t sent =
            ::send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        return;
    }
    std::uint64_t id = nextConnection_++;
    auto connection = std::make_shared<ControlConnection>(std::move(fd), handler_, [this, id] {
        // Not from inside the connection's own call.
        QMetaObject::invokeMethod(
            this, [this, id] { connections_.erase(id); }, Qt::QueuedConnection);
    });
    connections_[id] = connection;
    connection->start();
}

void ControlServer::stop() {
    for (auto& [id, connection] : connections_)
        connection->shutDown();
    connections_.clear();
    if (acceptNotifier_) {
        acceptNotifier_->setEnabled(false);
        acceptNotifier_.release()->deleteLater();
    }
    if (listener_) {
        listener_.reset();
        struct stat status {};
        if (::lstat(socketPath_.c_str(), &status) == 0 && status.st_dev == socketDevice_ &&
            status.st_ino == socketInode_) {
            ::unlink(socketPath_.c_str());
        }
    }
    lock_.release();
}

}  // namespace tilvar
