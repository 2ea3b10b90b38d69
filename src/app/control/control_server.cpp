#include "app/control/control_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "app/control/control_protocol.h"
#include "app/control/runtime_folder.h"

namespace tilvar {
namespace {

// Connects come in bursts (a script binding keys, several commands at once);
// the kernel caps this at its own limit.
constexpr int kBacklog = SOMAXCONN;
// At most this many are accepted per wake-up, so that a flood of connects
// cannot push out a client accepted a moment ago before its request is read.
constexpr int kAcceptsPerWake = 16;
// Out of descriptors: wait this long before accepting again.
constexpr std::chrono::milliseconds kAcceptPause{100};

// Qt's xcb platform ends the process with exit() when the X server goes away,
// before any of tilvar's own shutdown has run. The socket files of servers
// still listening are removed then too, by this object's destructor, which
// exit() runs (a child process that merely inherited it removes nothing).
class SocketFilesAtExit {
  public:
    struct Entry {
        const void* owner;
        std::filesystem::path path;
        dev_t device;
        ino_t inode;
        pid_t process = ::getpid();
    };
    static SocketFilesAtExit& instance() {
        static SocketFilesAtExit files;
        return files;
    }
    void add(Entry entry) { entries_.push_back(std::move(entry)); }
    void remove(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }
    ~SocketFilesAtExit() {
        for (const Entry& entry : entries_) {
            if (entry.process == ::getpid()) removeIfOurs(entry.path, entry.device, entry.inode);
        }
    }
    static void removeIfOurs(const std::filesystem::path& path, dev_t device, ino_t inode) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && status.st_dev == device &&
            status.st_ino == inode) {
            ::unlink(path.c_str());
        }
    }

  private:
    SocketFilesAtExit() = default;
    std::vector<Entry> entries_;
};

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

ControlServer::ControlServer(Handler handler, Limits limits, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), limits_(limits) {
    acceptPause_.setSingleShot(true);
    acceptPause_.setInterval(kAcceptPause);
    connect(&acceptPause_, &QTimer::timeout, this, [this] {
        if (acceptNotifier_) acceptNotifier_->setEnabled(true);
    });
}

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
    // Made under another name and renamed once it listens: a client never
    // finds the socket file before it can connect, which it would take for
    // a stale file of an app that is not running.
    std::filesystem::path making = socketPath;
    making += ".new";
    ::unlink(making.c_str());  // a start killed at this point; the lock is ours
    UniqueFd listener = bindSocket(making);
    if (!listener) {
        lock_.release();
        return failed(describe(socketPath, "cannot be created", errno));
    }
    struct stat status {};
    // The folder already keeps others out; the socket's own mode says the same.
    if (::chmod(making.c_str(), 0600) != 0 || ::listen(listener.get(), kBacklog) != 0 ||
        ::rename(making.c_str(), socketPath.c_str()) != 0 ||
        ::lstat(socketPath.c_str(), &status) != 0) {
        int error = errno;
        ::unlink(making.c_str());
        lock_.release();
        return failed(describe(socketPath, "cannot be set up", error));
    }

    socketPath_ = socketPath;
    socketDevice_ = status.st_dev;
    socketInode_ = status.st_ino;
    listener_ = std::move(listener);
    SocketFilesAtExit::instance().add({this, socketPath_, socketDevice_, socketInode_});
    acceptNotifier_ = std::make_unique<QSocketNotifier>(listener_.get(), QSocketNotifier::Read);
    connect(acceptNotifier_.get(), &QSocketNotifier::activated, this,
            &ControlServer::acceptPending);
    return {Start::Outcome::listening, {}};
}

void ControlServer::acceptPending() {
    // More than this waiting: the notifier fires again on the next round.
    for (int accepted = 0; accepted < kAcceptsPerWake;) {
        UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (fd) {
            this->accepted(std::move(fd));
            ++accepted;
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        // The connection stays queued and the notifier would fire again at
        // once, for as long as the descriptors are gone.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            pauseAccepting();
        }
        return;  // EAGAIN: none left
    }
}

void ControlServer::pauseAccepting() {
    if (!acceptNotifier_) return;
    acceptNotifier_->setEnabled(false);
    acceptPause_.start();
}

void ControlServer::accepted(UniqueFd fd) {
    if (connections_.size() >= limits_.maxConnections && !makeRoom()) {
        nlohmann::json busy = controlError(
            "tilvar is busy: " + std::to_string(limits_.maxConnections) + " requests are running");
        busy["busy"] = true;
        std::string line = controlLine(busy);
        // Best effort: the answer must not wait for the client.
        [[maybe_unused]] ssize_t sent =
            ::send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        return;
    }
    ControlConnection::Options options{limits_.idleTimeout, std::nullopt};
    auto uid = peerUid(fd.get());
    if (!uid || *uid != ::geteuid()) options.refusal = controlError("permission denied");
    std::uint64_t id = nextConnection_++;
    auto connection = std::make_shared<ControlConnection>(
        std::move(fd), handler_,
        [this, id] {
            // Not from inside the connection's own call.
            QMetaObject::invokeMethod(
                this, [this, id] { connections_.erase(id); }, Qt::QueuedConnection);
        },
        std::move(options));
    connections_[id] = connection;
    connection->start();
}

// Makes room for a new client by closing a connection that waits for
// nothing but its client's next line: the one that has had the most
// requests served, since a busy client has had its share, and among equals
// (clients that connected and sent nothing) the one idle longest. A
// newcomer that has not been read yet is thus never pushed out by a flood.
bool ControlServer::makeRoom() {
    auto chosen = connections_.end();
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        const ControlConnection& candidate = *it->second;
        if (candidate.isAwaitingAnswer()) continue;
        if (chosen == connections_.end()) {
            chosen = it;
            continue;
        }
        const ControlConnection& best = *chosen->second;
        if (candidate.requestsTaken() != best.requestsTaken()) {
            if (candidate.requestsTaken() > best.requestsTaken()) chosen = it;
        } else if (candidate.lastActivity() < best.lastActivity()) {
            chosen = it;
        }
    }
    if (chosen == connections_.end()) return false;
    chosen->second->shutDown();
    connections_.erase(chosen);
    return true;
}

void ControlServer::stop() {
    for (auto& [id, connection] : connections_)
        connection->shutDown();
    connections_.clear();
    if (acceptNotifier_) {
        acceptNotifier_->setEnabled(false);
        acceptNotifier_.release()->deleteLater();
    }
    acceptPause_.stop();
    if (listener_) {
        listener_.reset();
        SocketFilesAtExit::instance().remove(this);
        SocketFilesAtExit::removeIfOurs(socketPath_, socketDevice_, socketInode_);
    }
    lock_.release();
}

}  // namespace tilvar
