/*
 * Runs pump() on readability and before each block until the connection breaks.
 */
#include "app/x11/xcb_event_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "window_kit/connection.h"

namespace tilvar {

XcbEventPump::XcbEventPump(Connection& connection, QObject* parent)
    : QObject(parent),
      connection_(connection),
      notifier_(
          std::make_unique<QSocketNotifier>(connection.fileDescriptor(), QSocketNotifier::Read)) {
    connect(notifier_.get(), &QSocketNotifier::activated, this, &XcbEventPump::pump);
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &XcbEventPump::pump);
    }
    // Sends any requests queued before the pump was set up.
    connection_.flush();
}

void XcbEventPump::pump() {
    if (lost_) return;
    connection_.dispatchPending();
    connection_.flush();
    if (connection_.isBroken()) {
        lost_ = true;
        // Disabling the notifier stops a dead descriptor from firing again; lost_ makes later
        // aboutToBlock calls return at once, so connectionLost is emitted once.
        notifier_->setEnabled(false);
        emit connectionLost();
    }
}

}  // namespace tilvar
