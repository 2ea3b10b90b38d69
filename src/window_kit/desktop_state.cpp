#include "window_kit/desktop_state.h"

#include <xcb/randr.h>

#include <algorithm>
#include <chrono>

namespace tilvar {
namespace {

// Long enough to take a burst of changes (a window manager framing a new
// window) in one reading, short enough to be done before the next key press.
constexpr std::chrono::milliseconds refreshDelay{20};

std::map<const Connection*, DesktopState*>& registry() {
    static std::map<const Connection*, DesktopState*> states;
    return states;
}

constexpr std::uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                   XCB_EVENT_MASK_PROPERTY_CHANGE;

}  // namespace

DesktopState::DesktopState(Connection& connection, Scheduler& scheduler, Watch watch)
    : connection_(connection), scheduler_(scheduler), watch_(watch) {
    subscription_ =
        connection_.subscribe([this](const xcb_generic_event_t& event) { handle(event); });
    rootSelection_ = connection_.selectInput(connection_.root(), rootMask);
    if (connection_.hasMonitors()) {
        const xcb_query_extension_reply_t* randr =
            xcb_get_extension_data(connection_.xcb(), &xcb_randr_id);
        if (randr != nullptr && randr->present) {
            randrFirstEvent_ = randr->first_event;
            xcb_randr_select_input(connection_.xcb(), connection_.root(),
                                   XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
        }
    }
    registry()[&connection_] = this;
}

DesktopState::~DesktopState() {
    if (pendingRefresh_) scheduler_.cancel(*pendingRefresh_);
    auto found = registry().find(&connection_);
    if (found != registry().end() && found->second == this) registry().erase(found);
}

DesktopState* DesktopState::of(const Connection& connection) {
    auto found = registry().find(&connection);
    return found == registry().end() ? nullptr : found->second;
}

std::vector<DisplayInfo> DesktopState::displays() {
    if (!screenStale_ && screen_ && !monitorsStillHold(connection_, *screen_)) {
        screenStale_ = true;
    }
    if (screenStale_ || workAreaStale_ || strutsStale_) refresh();
    if (!screen_) return {};
    return displaysFrom(connection_.root(), *screen_, struts_, workArea_);
}

void DesktopState::refresh() {
    if (pendingRefresh_) scheduler_.cancel(*pendingRefresh_);
    pendingRefresh_.reset();
    // Each flag is cleared before its reading: an event that arrives while
    // it runs marks the part stale again.
    if (screenStale_) {
        screenStale_ = false;
        screen_ = readScreen(connection_);
    }
    if (workAreaStale_) {
        workAreaStale_ = false;
        workArea_ = readWorkArea(connection_);
    }
    if (strutsStale_ && screen_) {
        strutsStale_ = false;
        struts_ = readStruts(connection_, screen_->size);
        watchCandidates();
    }
    connection_.flush();
}

// Property changes on every candidate tell of a strut set later; map and
// unmap of the windows with struts come from their own structure events,
// since a framed one's reach only its frame.
void DesktopState::watchCandidates() {
    std::map<xcb_window_t, std::uint32_t> wanted;
    if (watch_ == Watch::everything) {
        for (xcb_window_t window : struts_.candidates)
            wanted[window] = XCB_EVENT_MASK_PROPERTY_CHANGE;
    }
    for (const auto* list : {&struts_.owners, &struts_.hidden}) {
        for (const StrutOwner& owner : *list)
            wanted[owner.window] = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    }
    for (auto it = watched_.begin(); it != watched_.end();) {
        auto want = wanted.find(it->first);
        if (want == wanted.end()) {
            it = watched_.erase(it);
            continue;
        }
        if (want->second != it->second.mask) {
            // The new selection first, so the combined mask changes once.
            InputSelection selection = connection_.selectInput(it->first, want->second);
            it->second = Watched{want->second, std::move(selection)};
        }
        wanted.erase(want);
        ++it;
    }
    for (const auto& [window, mask] : wanted)
        watched_.emplace(window, Watched{mask, connection_.selectInput(window, mask)});
}

bool DesktopState::concernsStruts(xcb_window_t window) const {
    for (const auto* list : {&struts_.owners, &struts_.hidden}) {
        for (const StrutOwner& owner : *list) {
            // A window deeper than a root child's children: its frame is
            // not known, so any change of the tree may hide or show it.
            if (owner.window == window || owner.topLevel == window ||
                owner.topLevel == XCB_WINDOW_NONE) {
                return true;
            }
        }
    }
    return false;
}

void DesktopState::markStale(bool& part) {
    part = true;
    if (pendingRefresh_) return;
    pendingRefresh_ = scheduler_.schedule(refreshDelay, [this] {
        pendingRefresh_.reset();
        refresh();
    });
}

void DesktopState::structureChanged(xcb_window_t window) {
    if (concernsStruts(window)) markStale(strutsStale_);
}

void DesktopState::handle(const xcb_generic_event_t& event) {
    std::uint8_t type = eventType(event);
    if (randrFirstEvent_ != 0 && (type == randrFirstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                  type == randrFirstEvent_ + XCB_RANDR_NOTIFY)) {
        markStale(screenStale_);
        markStale(strutsStale_);  // the old strut form spans the whole screen
        return;
    }
    const Atoms& atoms = connection_.atoms();
    switch (type) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (configure.window == connection_.root()) {
                markStale(screenStale_);
                markStale(strutsStale_);
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (property.atom == atoms._NET_WM_STRUT_PARTIAL ||
                property.atom == atoms._NET_WM_STRUT) {
                markStale(strutsStale_);
            } else if (property.window == connection_.root()) {
                if (property.atom == atoms._NET_WORKAREA ||
                    property.atom == atoms._NET_CURRENT_DESKTOP)
                    markStale(workAreaStale_);
                if (property.atom == atoms._NET_CLIENT_LIST) markStale(strutsStale_);
            }
            break;
        }
        // A new root child or a window moved into a frame may carry struts.
        case XCB_CREATE_NOTIFY:
        case XCB_REPARENT_NOTIFY:
            markStale(strutsStale_);
            break;
        case XCB_DESTROY_NOTIFY: {
            const auto& destroy = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            structureChanged(destroy.window);
            watched_.erase(destroy.window);
            break;
        }
        case XCB_MAP_NOTIFY:
            structureChanged(reinterpret_cast<const xcb_map_notify_event_t&>(event).window);
            break;
        case XCB_UNMAP_NOTIFY:
            structureChanged(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window);
            break;
        default:
            break;
    }
}

}  // namespace tilvar
