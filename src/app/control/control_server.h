#pragma once

// The resident app's control socket: other tilvar processes of the same user
// send it commands (see control_protocol.h). Listening on it also makes this
// process the one instance for its user and display.
//
// It stays responsive when clients misbehave: it holds at most
// `maxConnections` at once, and a new client takes the place of one that
// waits for nothing, the busiest first (see makeRoom); idle ones are closed
// after the idle timeout. Each connection has one request taken per turn of
// the event loop, so a flood from some clients delays another's request by
// one request per flooding connection at most. When the process runs out of descriptors it stops
// accepting for a moment rather than trying again at once.

#include <sys/types.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/control/control_connection.h"
#include "app/control/instance_lock.h"
#include "app/control/unix_socket.h"

namespace tilvar {

class ControlServer : public QObject {
    Q_OBJECT

  public:
    using Reply = ControlConnection::Reply;
    // Gets every well-formed request (a JSON object) and answers it through
    // `reply`, now or later, on the main thread; a second call of the same
    // reply is ignored, and so is a reply for a client that has gone.
    using Handler = ControlConnection::Handler;

    struct Limits {
        std::size_t maxConnections = 64;
        std::chrono::milliseconds idleTimeout{10000};
    };

    struct Start {
        enum class Outcome { listening, alreadyRunning, failed };
        Outcome outcome = Outcome::failed;
        std::string problem;  // set when failed, for the user
    };

    explicit ControlServer(Handler handler, QObject* parent = nullptr)
        : ControlServer(std::move(handler), Limits{}, parent) {}
    ControlServer(Handler handler, Limits limits, QObject* parent = nullptr);
    // Stops listening and removes the socket file.
    ~ControlServer() override;

    // Checks the socket's folder (runtime_folder.h), becomes the instance
    // for `socketPath` and listens there. alreadyRunning: another instance
    // holds it, or a live socket answers there. A socket file nobody listens
    // on is stale and replaced; any other kind of file there is left alone
    // and the start fails.
    Start listen(const std::filesystem::path& socketPath);
    bool isListening() const { return static_cast<bool>(listener_); }
    const std::filesystem::path& socketPath() const { return socketPath_; }

  private:
    void acceptPending();
    void accepted(UniqueFd fd);
    bool makeRoom();
    void pauseAccepting();
    void stop();

    Handler handler_;
    Limits limits_;
    QTimer acceptPause_;
    std::filesystem::path socketPath_;
    InstanceLock lock_;
    UniqueFd listener_;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    // Which socket file is ours, so that stop() never removes a successor's.
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    std::uint64_t nextConnection_ = 1;
    std::map<std::uint64_t, std::shared_ptr<ControlConnection>> connections_;
};

}  // namespace tilvar
