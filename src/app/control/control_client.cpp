#include "app/control/control_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "app/control/control_protocol.h"
#include "app/control/unix_socket.h"

namespace tilvar {
namespace {

using Clock = std::chrono::steady_clock;

// Answers list windows and shortcuts; anything near this is not ours.
constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;
// How long an answer sent before the request was taken is looked for.
constexpr std::chrono::milliseconds kEarlyAnswerWait{200};

ControlAnswer failure(std::string problem) {
    return {ControlAnswer::Outcome::failed, nullptr, std::move(problem)};
}

// Waits until `fd` is ready for `events`; false when the deadline passed.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    while (true) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor{fd, events, 0};
        int ready = ::poll(&descriptor, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// A full listen queue refuses a connect at once (EAGAIN) rather than making
// it wait: it is tried again until the deadline, since a busy app is still
// running.
SocketConnection connectBefore(const std::filesystem::path& path, Clock::time_point deadline) {
    while (true) {
        SocketConnection connection = connectToSocket(path);
        bool queueFull = connection.outcome == SocketConnection::Outcome::failed &&
                         (connection.error == EAGAIN || connection.error == EWOULDBLOCK);
        if (!queueFull || Clock::now() >= deadline) return connection;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The first line the other end sends, or why there is none.
ControlAnswer readAnswer(int fd, Clock::time_point deadline) {
    std::string answer;
    while (answer.find('\n') == std::string::npos) {
        if (answer.size() > kMaxAnswerBytes) return failure("the answer is too long");
        if (!waitFor(fd, POLLIN, deadline))
            return failure("the running tilvar did not answer in time");
        char buffer[16 * 1024];
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return failure("the running tilvar closed the connection without an answer");
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return failure(std::string("reading the answer failed: ") + std::strerror(errno));
        }
    }
    answer.resize(answer.find('\n'));
    nlohmann::json value = nlohmann::json::parse(answer, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return failure("the running tilvar gave an answer that is not a JSON object");
    }
    // Refused for want of room: it runs, but did not take this request.
    if (value.value("busy", false) == true) {
        std::string problem = value.value("error", "it is busy");
        return {ControlAnswer::Outcome::failed, std::move(value), std::move(problem)};
    }
    return {ControlAnswer::Outcome::answered, std::move(value), {}};
}

bool sendAll(int fd, const std::string& data, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

ControlAnswer sendControlRequest(const std::filesystem::path& socketPath,
                                 const nlohmann::json& request, std::chrono::milliseconds timeout) {
    Clock::time_point deadline = Clock::now() + timeout;
    SocketConnection connection = connectBefore(socketPath, deadline);
    switch (connection.outcome) {
        case SocketConnection::Outcome::connected:
            break;
        case SocketConnection::Outcome::missing:
        case SocketConnection::Outcome::stale:
            return {ControlAnswer::Outcome::notRunning, nullptr, {}};
        case SocketConnection::Outcome::failed:
            return failure("cannot connect to " + socketPath.string() + ": " +
                           std::strerror(connection.error));
    }
    int fd = connection.fd.get();
    auto uid = peerUid(fd);
    if (!uid || *uid != ::geteuid()) {
        return failure(socketPath.string() + " is served by another user");
    }
    if (!sendAll(fd, controlLine(request), deadline)) {
        // It may have answered before it stopped reading (busy, refused):
        // that answer says more than the broken pipe.
        ControlAnswer early = readAnswer(fd, std::min(deadline, Clock::now() + kEarlyAnswerWait));
        if (early.outcome == ControlAnswer::Outcome::answered || !early.answer.is_null()) {
            return early;
        }
        return failure("the running tilvar did not take the request");
    }
    return readAnswer(fd, deadline);
}

}  // namespace tilvar
