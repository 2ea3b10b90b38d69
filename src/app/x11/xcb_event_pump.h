#pragma once

// Drives a window_kit connection from the Qt event loop: its events reach
// the connection's subscribers when its descriptor turns readable, and also
// just before the loop sleeps, since a reply wait can leave events in xcb's
// queue without the descriptor staying readable.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace tilvar {

class Connection;

class XcbEventPump : public QObject {
    Q_OBJECT

  public:
    // `connection` must outlive the pump. Needs a running QCoreApplication.
    explicit XcbEventPump(Connection& connection, QObject* parent = nullptr);

  signals:
    // The X server went away; nothing will move again.
    void connectionLost();

  private:
    void pump();

    Connection& connection_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool lost_ = false;
};

}  // namespace tilvar
