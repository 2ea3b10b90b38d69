/*
 * Builds the readable text for a skipped window, and the skip reason that names an unlisted window
 * type.
 */
#include "window_kit/discovered_window.h"

namespace tilvar {

std::string SkippedWindow::description() const {
    return "#" + std::to_string(id) + " " + appName + ": " + reason;
}

std::string skip_reason::notStandard(std::string_view typeName) {
    return "not a standard window (" + std::string(typeName) + ")";
}

}  // namespace tilvar
