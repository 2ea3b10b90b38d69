#include "app/control/control_connection.h"

#include <sys/socket.h>

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "app/control/control_protocol.h"
#include "app/control/control_request.h"

namespace tilvar {
namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// Requests taken from one connection per turn of the event loop. The rest
// wait for the next turn, after every other connection has had its go, so
// that a client with hundreds of requests queued cannot make another's
// single request wait behind them.
constexpr int kRequestsPerTurn = 1;

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// A notifier may be the sender of the call that ends the connection: it
// must not be deleted under its own signal.
void retire(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier) return;
    notifier->setEnabled(false);
    QObject::disconnect(notifier.get(), nullptr, nullptr, nullptr);
    notifier.release()->deleteLater();
}

}  // namespace

ControlConnection::ControlConnection(UniqueFd fd, const Handler& handler,
                                     std::function<void()> closed, Options options)
    : fd_(std::move(fd)),
      handler_(handler),
      onClosed_(std::move(closed)),
      options_(std::move(options)) {
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(options_.idleTimeout);
    QObject::connect(&idleTimer_, &QTimer::timeout, [this] { close(); });
}

ControlConnection::~ControlConnection() {
    shutDown();
}

void ControlConnection::start() {
    readNotifier_ = std::make_unique<QSocketNotifier>(fd_.get(), QSocketNotifier::Read);
    writeNotifier_ = std::make_unique<QSocketNotifier>(fd_.get(), QSocketNotifier::Write);
    QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [this] { readable(); });
    QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, [this] { writable(); });
    becameIdle();
    if (options_.refusal) answer(*options_.refusal);
    updateNotifiers();
}

void ControlConnection::becameIdle() {
    lastActivity_ = Clock::now();
    idleTimer_.start();
}

void ControlConnection::close() {
    if (closed_) return;
    shutDown();
    if (onClosed_) onClosed_();
}

void ControlConnection::shutDown() {
    closed_ = true;
    idleTimer_.stop();
    retire(readNotifier_);
    retire(writeNotifier_);
    fd_.reset();
}

void ControlConnection::readable() {
    // The handler may drop the server's last reference to this connection.
    auto self = shared_from_this();
    char buffer[kReadChunk];
    ssize_t got = ::recv(fd_.get(), buffer, sizeof buffer, 0);
    if (got > 0) {
        in_.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
        peerClosed_ = true;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        close();
        return;
    }
    processLines();
}

void ControlConnection::writable() {
    auto self = shared_from_this();
    flush();
    processLines();
}

// What a refused client sends is read only to see where its first line
// ends, and dropped.
void ControlConnection::refuseRest() {
    const bool lineEnded = in_.find('\n') != std::string::npos;
    in_.clear();
    if (lineEnded || peerClosed_) closeWhenFlushed_ = true;
    if (closeWhenFlushed_ && out_.empty()) {
        close();
        return;
    }
    updateNotifiers();
}

void ControlConnection::processLines() {
    if (processing_ || closed_) return;
    if (options_.refusal) return refuseRest();
    processing_ = true;
    int taken = 0;
    while (ready()) {
        if (taken == kRequestsPerTurn) {
            takeRestNextTurn();
            break;
        }
        std::size_t newline = in_.find('\n', scanned_);
        if (discarding_) {
            if (newline == std::string::npos) {
                consumed_ = scanned_ = in_.size();
                break;
            }
            discarding_ = false;
            consumed_ = scanned_ = newline + 1;
            continue;
        }
        if (newline == std::string::npos) {
            // Not looked at again when the next chunk arrives.
            scanned_ = in_.size();
            std::size_t pending = in_.size() - consumed_;
            if (pending > kMaxControlRequestBytes) {
                discarding_ = true;
                consumed_ = scanned_ = in_.size();
                answer(controlError("the request is longer than " +
                                    std::to_string(kMaxControlRequestBytes) + " bytes"));
                continue;
            }
            // The last request may end without a newline.
            if (!peerClosed_ || pending == 0) break;
            newline = in_.size();
        }
        std::string line = in_.substr(consumed_, newline - consumed_);
        consumed_ = scanned_ = std::min(newline + 1, in_.size());
        if (line.size() > kMaxControlRequestBytes) {
            answer(controlError("the request is longer than " +
                                std::to_string(kMaxControlRequestBytes) + " bytes"));
            ++taken;
        } else if (!isBlank(line)) {
            dispatch(line);
            ++taken;
        }
    }
    in_.erase(0, consumed_);
    scanned_ -= consumed_;
    consumed_ = 0;
    processing_ = false;
    if (closed_) return;
    if (peerClosed_ && !awaiting_ && out_.empty() && !continuing_ &&
        in_.find('\n') == std::string::npos) {
        close();
        return;
    }
    updateNotifiers();
}

// Posted events queued while the loop runs them wait for its next turn, so
// this connection comes back only after the others' notifiers have fired.
void ControlConnection::takeRestNextTurn() {
    if (continuing_) return;
    continuing_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self) return;
            self->continuing_ = false;
            self->processLines();
        },
        Qt::QueuedConnection);
}

void ControlConnection::dispatch(std::string_view line) {
    Decoded<nlohmann::json> decoded = decodeControlRequest(line);
    if (!decoded) {
        answer(controlError(decoded.error));
        return;
    }
    const nlohmann::json& request = *decoded.value;
    awaiting_ = true;
    ++requestsTaken_;
    lastActivity_ = Clock::now();
    idleTimer_.stop();
    auto answered = std::make_shared<bool>(false);
    handler_(request, [weak = weak_from_this(), answered](nlohmann::json value) {
        if (*answered) return;
        *answered = true;
        auto self = weak.lock();
        if (!self || self->closed_) return;
        self->awaiting_ = false;
        self->becameIdle();
        self->answer(value);
        self->processLines();
    });
}

void ControlConnection::answer(const nlohmann::json& value) {
    if (closed_) return;
    out_ += controlLine(value);
    flush();
}

void ControlConnection::flush() {
    while (!closed_ && !out_.empty()) {
        ssize_t sent = ::send(fd_.get(), out_.data(), out_.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            out_.erase(0, static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            close();
            return;
        }
    }
    if (closeWhenFlushed_ && out_.empty()) {
        close();
        return;
    }
    updateNotifiers();
}

void ControlConnection::updateNotifiers() {
    if (closed_ || processing_) return;
    // Nothing more is read while a whole request waits for its turn: the
    // client's own sending then stops at the socket's buffer, not in memory.
    const bool reading = options_.refusal ? !closeWhenFlushed_ : ready() && !continuing_;
    readNotifier_->setEnabled(!peerClosed_ && reading);
    writeNotifier_->setEnabled(!out_.empty());
}

}  // namespace tilvar
