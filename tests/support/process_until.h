#pragma once

// Runs the Qt event loop until `condition` holds; false once `timeoutMs`
// have passed without it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace tilvar::testing {

inline bool processUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace tilvar::testing
