#pragma once

// Whether a compositing manager runs on the connection's screen. Only then
// does a window's alpha channel (and _NET_WM_WINDOW_OPACITY) show; without
// one, transparent pixels come out as whatever the window holds.

namespace tilvar {

class Connection;

// A compositing manager owns the _NET_WM_CM_S<screen> selection while it runs
// (EWMH); two round trips. False when the server does not answer.
bool compositorRunning(Connection& connection);

}  // namespace tilvar
