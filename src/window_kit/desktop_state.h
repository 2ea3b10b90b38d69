#pragma once

// The displays kept in memory and current by events, so that a key press
// reads them without a request: RandR notifications and the root's size
// renew the monitors, the root's properties the work area, and structure
// notifications on the root and property notifications on the windows that
// may carry struts renew the panels' struts. A part that changed is read
// again shortly after, off the key path; one still stale when asked for is
// read there and then.
//
// While it lives, Displays::all of its connection answers from it.

#include <xcb/xcb.h>

#include <map>
#include <optional>
#include <vector>

#include "window_kit/connection.h"
#include "window_kit/desktop_facts.h"
#include "window_kit/scheduler.h"

namespace tilvar {

class DesktopState {
  public:
    enum class Watch {
        // The resident app: also the strut properties of every candidate window.
        everything,
        // A command run once: only what the root reports; the few windows
        // that change their struts within one command are not worth a
        // selection on each.
        rootOnly,
    };

    // `connection` and `scheduler` must outlive it.
    DesktopState(Connection& connection, Scheduler& scheduler, Watch watch);
    DesktopState(const DesktopState&) = delete;
    DesktopState& operator=(const DesktopState&) = delete;
    ~DesktopState();

    std::vector<DisplayInfo> displays();
    // The live state of `connection`, if any.
    static DesktopState* of(const Connection& connection);

  private:
    void handle(const xcb_generic_event_t& event);
    void structureChanged(xcb_window_t window);
    void markStale(bool& part);
    void refresh();
    void watchCandidates();
    bool concernsStruts(xcb_window_t window) const;

    Connection& connection_;
    Scheduler& scheduler_;
    Watch watch_;
    Subscription subscription_;
    InputSelection rootSelection_;
    std::uint8_t randrFirstEvent_ = 0;
    std::optional<Scheduler::TimerID> pendingRefresh_;

    bool screenStale_ = true, workAreaStale_ = true, strutsStale_ = true;
    std::optional<ScreenFacts> screen_;
    std::optional<Rect> workArea_;
    StrutFacts struts_;
    struct Watched {
        std::uint32_t mask = 0;
        InputSelection selection;
    };
    std::map<xcb_window_t, Watched> watched_;
};

}  // namespace tilvar
