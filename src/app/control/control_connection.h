#pragma once

// One client of the control server. Requests are read line by line and
// handed to the handler one at a time: the next line is read only once the
// answer to the last one is written. So answers keep request order even when
// the handler answers later, and a client that sends without reading its
// answers is simply no longer read, while the app carries on.
//
// A connection that is not waiting for the handler is idle: one that stays
// idle for the idle timeout (it sends no whole request, or does not read its
// answer) is closed, so that clients that hold connections open cannot keep
// the app's descriptors.

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/control/unix_socket.h"

namespace tilvar {

class ControlConnection : public std::enable_shared_from_this<ControlConnection> {
  public:
    using Reply = std::function<void(nlohmann::json answer)>;
    using Handler = std::function<void(const nlohmann::json& request, Reply reply)>;
    using Clock = std::chrono::steady_clock;

    struct Options {
        std::chrono::milliseconds idleTimeout{10000};
        // Set: the connection is refused. This answer is sent at once and the
        // connection closes after the client's first line (or its end, or
        // the idle timeout), so that a client that writes before it reads
        // gets the answer rather than a broken pipe. Nothing reaches the handler.
        std::optional<nlohmann::json> refusal;
    };

    // `handler` must outlive the connection; `closed` is called once, when
    // the connection ends, and may not destroy it from inside the call.
    ControlConnection(UniqueFd fd, const Handler& handler, std::function<void()> closed,
                      Options options);
    ControlConnection(const ControlConnection&) = delete;
    ControlConnection& operator=(const ControlConnection&) = delete;
    ~ControlConnection();

    void start();
    // Ends the connection and reports it through `closed`.
    void close();
    // Ends the connection quietly, for an owner going away.
    void shutDown();

    // Whether a request is with the handler.
    bool isAwaitingAnswer() const { return awaiting_; }
    // When it last started a request or got an answer (or was accepted).
    Clock::time_point lastActivity() const { return lastActivity_; }
    // How many requests it has handed to the handler.
    std::uint64_t requestsTaken() const { return requestsTaken_; }

  private:
    void readable();
    void writable();
    void processLines();
    void takeRestNextTurn();
    std::string_view nextLine();
    void dispatch(std::string_view line);
    void answer(const nlohmann::json& value);
    void flush();
    void updateNotifiers();
    bool ready() const { return !closed_ && !awaiting_ && out_.empty(); }
    void refuseRest();
    void becameIdle();

    UniqueFd fd_;
    const Handler& handler_;
    std::function<void()> onClosed_;
    Options options_;
    QTimer idleTimer_;
    Clock::time_point lastActivity_ = Clock::now();
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    std::string in_;
    std::size_t consumed_ = 0;  // bytes of in_ already handled
    std::size_t scanned_ = 0;   // bytes of in_ already searched for a newline
    std::uint64_t requestsTaken_ = 0;
    std::string out_;
    bool discarding_ = false;  // skipping the rest of an overlong line
    bool awaiting_ = false;    // a request is with the handler
    bool processing_ = false;
    bool continuing_ = false;  // the rest of in_ waits for the next turn
    bool peerClosed_ = false;
    bool closed_ = false;
    bool closeWhenFlushed_ = false;
};

}  // namespace tilvar
