#pragma once

// Ends the Qt event loop on SIGINT, SIGTERM and SIGHUP, so that the resident
// app leaves through its destructors (which remove the control socket)
// rather than dying mid-way.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace tilvar {

class QuitOnSignals : public QObject {
    Q_OBJECT

  public:
    // One per process; needs a QCoreApplication.
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

  private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tilvar
