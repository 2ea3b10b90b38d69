/*
 * Answers each desk query afresh from the X connection through window_kit, keeping nothing between
 * calls.
 */
#include "app/overlay/x11_overlay_desk.h"

#include "window_kit/compositor.h"
#include "window_kit/connection.h"

namespace tilvar {

std::optional<Point> X11OverlayDesk::pointer() {
    return Displays::pointer(connection_);
}

std::vector<DisplayInfo> X11OverlayDesk::displays() {
    return Displays::all(connection_);
}

bool X11OverlayDesk::compositing() {
    return compositorRunning(connection_);
}

}  // namespace tilvar
