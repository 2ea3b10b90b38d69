/*
 * Opens the X connection for a command and returns null, with the reason written to `err`, when it
 * cannot serve that command.
 */
#include "app/x11/open_display.h"

#include <ostream>

#include "window_kit/connection.h"
#include "window_kit/window_access.h"

namespace tilvar {

std::unique_ptr<Connection> openDisplay(std::ostream& err, bool needWindowManager) {
    std::unique_ptr<Connection> connection = Connection::open();
    if (!connection) {
        // No connection exists to inspect, so the diagnosis is asked with null.
        err << WindowAccess::diagnosis(nullptr) << "\n";
        return nullptr;
    }
    if (needWindowManager && !WindowAccess::isTrusted(connection.get())) {
        err << WindowAccess::diagnosis(connection.get()) << "\n"
            << WindowAccess::helpTitle << ": " << WindowAccess::helpText << "\n";
        return nullptr;
    }
    return connection;
}

}  // namespace tilvar
