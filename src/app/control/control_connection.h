#pragma once

// One client of the control server. Requests are read line by line and
// handed to the handler one at a time: the next line is read only once the
// answer to the last one is written. So answers keep request order even when
// the handler answers later, and a client that sends without reading its
// answers is simply no longer read, while the app carries on.

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/control/unix_socket.h"

namespace tilvar {

class ControlConnection : public std::enable_shared_from_this<ControlConnection> {
  public:
    using Reply = std::function<void(nlohmann::json answer)>;
    using Handler = std::function<void(const nlohmann::json& request, Reply reply)>;

    // `handler` must outlive the connection; `closed` is called once, when
    // the connection ends, and may not destroy it from inside the call.
    ControlConnection(UniqueFd fd, const Handler& handler, std::function<void()> closed);
    ControlConnection(const ControlConnection&) = delete;
    ControlConnection& operator=(const ControlConnection&) = delete;
    ~ControlConnection();

    void start();
    // Ends the connection and reports it through `closed`.
    void close();
    // Ends the connection quietly, for an owner going away.
    void shutDown();

  private:
    void readable();
    void writable();
    void processLines();
    std::string_view nextLine();
    void dispatch(std::string_view line);
    void answer(const nlohmann::json& value);
    void flush();
    void updateNotifiers();
    bool ready() const { return !closed_ && !awaiting_ && out_.empty(); }

    UniqueFd fd_;
    const Handler& handler_;
    std::function<void()> onClosed_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    std::string in_;
    std::size_t consumed_ = 0;  // bytes of in_ already handled
    std::string out_;
    bool discarding_ = false;  // skipping the rest of an overlong line
    bool awaiting_ = false;    // a request is with the handler
    bool processing_ = false;
    bool peerClosed_ = false;
    bool closed_ = false;
};

}  // namespace tilvar
