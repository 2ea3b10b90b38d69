/*
 * Sorts the windows listed on the root into those an arrangement may move on one display and those
 * it may not. readRootState fetches the stacking list and the current desktop, and readFacts sends
 * every window's queries before collecting any reply. windows then drops some windows silently,
 * gives others a skip reason and turns the rest into DiscoveredWindow records. records and
 * focusedWindow build the same record for chosen windows without those filters. focusedWindowID
 * picks the active window unless this process owns it, and falls back to the tracker.
 */
#include "window_kit/window_discovery.h"

#include <unistd.h>

#include <algorithm>

#include "window_kit/connection.h"
#include "window_kit/display_selection.h"
#include "window_kit/displays.h"
#include "window_kit/frontmost_app_tracker.h"
#include "window_kit/properties.h"
#include "window_kit/window_facts.h"

namespace tilvar {
namespace {

// EWMH's _NET_WM_DESKTOP value for a window shown on every desktop; such windows are never dropped
// for their desktop.
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
// Opacity, as a fraction of the full 32-bit range, at or below which a window counts as invisible.
constexpr double invisibleOpacity = 0.01;

std::int32_t ownPID() {
    return static_cast<std::int32_t>(::getpid());
}

struct RootState {
    std::vector<xcb_window_t> frontToBack;
    // Absent when the root has no _NET_CURRENT_DESKTOP; then no window is dropped for its desktop.
    std::optional<std::uint32_t> currentDesktop;
};

RootState readRootState(Connection& connection) {
    const Atoms& atoms = connection.atoms();
    // All three requests go out before any reply is collected.
    auto stacking = requestProperty(connection, connection.root(), atoms._NET_CLIENT_LIST_STACKING);
    auto clients = requestProperty(connection, connection.root(), atoms._NET_CLIENT_LIST);
    auto desktop = requestProperty(connection, connection.root(), atoms._NET_CURRENT_DESKTOP, 1);
    RootState state;
    // Bottom to top. xfwm4 publishes it only after its first restack, so a
    // lone window may be in the mapping-order list alone.
    auto bottomToTop = Property::collect(connection, stacking).windows();
    auto mappingOrder = Property::collect(connection, clients).windows();
    // Falls back to the mapping order, then to an empty list; either list is still bottom to top
    // at this point.
    state.frontToBack = bottomToTop.value_or(mappingOrder.value_or(std::vector<xcb_window_t>{}));
    // Index 0 is now the topmost window, and windows uses each index as the zIndex.
    std::reverse(state.frontToBack.begin(), state.frontToBack.end());
    state.currentDesktop = Property::collect(connection, desktop).cardinal();
    return state;
}

// Each WindowFactsRequest sends its queries when it is built, so all of them are built before the
// first collect. Replies for every window then arrive in one wave rather than one round trip per
// window. The output keeps the order of the windows passed in.
std::vector<WindowFacts> readFacts(Connection& connection,
                                   const std::vector<xcb_window_t>& windows) {
    std::vector<WindowFactsRequest> requests;
    requests.reserve(windows.size());
    for (xcb_window_t window : windows)
        requests.emplace_back(connection, window);
    std::vector<WindowFacts> facts;
    facts.reserve(requests.size());
    for (auto& request : requests)
        facts.push_back(request.collect());
    return facts;
}

// Windows left out without a word: panels and desktops, other workspaces,
// this process's own windows and invisible ones.
bool isDroppedSilently(const WindowFacts& facts, const Atoms& atoms,
                       std::optional<std::uint32_t> currentDesktop) {
    if (facts.pid && *facts.pid == ownPID()) return true;
    auto type = windowType(facts, atoms);
    if (type == atoms._NET_WM_WINDOW_TYPE_DOCK || type == atoms._NET_WM_WINDOW_TYPE_DESKTOP) {
        return true;
    }
    // A window with no desktop, or a manager with no current desktop, is kept.
    if (facts.desktop && currentDesktop && *facts.desktop != allDesktops &&
        *facts.desktop != *currentDesktop) {
        return true;
    }
    // An absent opacity keeps the window; 0 gives 0.0 and drops it, while 0xFFFFFFFF gives 1.0 and
    // keeps it.
    return facts.opacity && double(*facts.opacity) / double(0xFFFFFFFFu) <= invisibleOpacity;
}

// The reason a window on the display cannot be arranged; absent when it can.
std::optional<std::string> unarrangeableReason(const WindowFacts& facts, const Rect& frame,
                                               const Atoms& atoms, Size minimum,
                                               const std::set<std::string>& excluded) {
    // The order of these tests decides which reason is shown: a small excluded window is reported
    // as excluded.
    if (facts.appID && excluded.count(*facts.appID) != 0) return std::string(skip_reason::excluded);
    if (frame.w < minimum.w || frame.h < minimum.h) return std::string(skip_reason::tooSmall);
    auto type = windowType(facts, atoms);
    if (type && *type != atoms._NET_WM_WINDOW_TYPE_NORMAL) {
        // windowType only returns types that the atoms table names, so the name is there to
        // dereference.
        return skip_reason::notStandard(*atoms.windowTypeName(*type));
    }
    // EWMH: a transient window without a type is a dialog.
    if (!type && facts.isTransient) return skip_reason::notStandard("dialog");
    if (facts.hasState(atoms._NET_WM_STATE_HIDDEN)) return std::string(skip_reason::minimized);
    if (facts.hasState(atoms._NET_WM_STATE_FULLSCREEN)) {
        return std::string(skip_reason::fullScreen);
    }
    return std::nullopt;
}

}  // namespace

std::string WindowDiscovery::appName(const std::optional<std::string>& appID,
                                     const char* fallback) const {
    // No id gives the caller's fallback; a lookup that finds nothing gives the id itself.
    if (!appID) return fallback;
    if (appNameFor) {
        if (auto name = appNameFor(*appID)) return *name;
    }
    return *appID;
}

WindowDiscovery::Result WindowDiscovery::windows(const DisplayInfo& display,
                                                 std::optional<WindowID> focusedID) const {
    // Fetches the display list anew on every call.
    return windows(display, Displays::all(connection_), focusedID);
}

WindowDiscovery::Result WindowDiscovery::windows(const DisplayInfo& display,
                                                 const std::vector<DisplayInfo>& displays,
                                                 std::optional<WindowID> focusedID) const {
    const Atoms& atoms = connection_.atoms();
    RootState root = readRootState(connection_);
    std::vector<WindowFacts> allFacts = readFacts(connection_, root.frontToBack);

    Result result;
    std::vector<SkippedWindow> laterSkips;
    // z counts every listed window, dropped ones included, so the zIndex values of kept windows
    // can have gaps.
    for (std::size_t z = 0; z < allFacts.size(); ++z) {
        const WindowFacts& facts = allFacts[z];
        if (isDroppedSilently(facts, atoms, root.currentDesktop)) continue;
        std::string name = appName(facts.appID, "?");
        // A window closed between the list read and its queries has no geometry; it is reported
        // whatever its display.
        if (!facts.geometry) {
            result.skipped.push_back({facts.window, name, std::string(skip_reason::vanished)});
            continue;
        }
        Rect frame = facts.geometry->outer();
        auto owner = largestOverlap(displays, frame);
        if (!owner) {
            result.skipped.push_back({facts.window, name, std::string(skip_reason::offScreen)});
            continue;
        }
        // Windows on other displays are left out with no reason.
        if (displays[*owner].id != display.id) continue;
        if (auto reason =
                unarrangeableReason(facts, frame, atoms, minimumWindowSize, excludedBundleIDs)) {
            // Held back so that display-bound reasons come after the vanished and off-screen ones.
            laterSkips.push_back({facts.window, name, *reason});
            continue;
        }
        result.windows.push_back(
            DiscoveredWindow{facts.window, frame, minimumOuterSize(facts),
                             isResizable(facts, atoms), focusedID == facts.window, facts.pid, name,
                             facts.appID, facts.title, static_cast<int>(z), sizeSteps(facts)});
    }
    result.skipped.insert(result.skipped.end(), laterSkips.begin(), laterSkips.end());
    return result;
}

std::vector<DiscoveredWindow> WindowDiscovery::records(const std::vector<WindowID>& ids) const {
    const Atoms& atoms = connection_.atoms();
    std::vector<DiscoveredWindow> found;
    for (const WindowFacts& facts : readFacts(connection_, ids)) {
        // Only gone windows are left out; every other window is kept with zIndex 0 and not
        // focused.
        if (!facts.geometry) continue;
        found.push_back(DiscoveredWindow{facts.window, facts.geometry->outer(),
                                         minimumOuterSize(facts), isResizable(facts, atoms), false,
                                         facts.pid, appName(facts.appID, "?"), facts.appID,
                                         facts.title, 0, sizeSteps(facts)});
    }
    return found;
}

std::optional<WindowID> WindowDiscovery::focusedWindowID(const FrontmostAppTracker* tracker) const {
    auto remembered = [tracker]() -> std::optional<WindowID> {
        // A null tracker gives no fallback.
        return tracker != nullptr ? tracker->lastExternalWindow() : std::nullopt;
    };
    auto active =
        Property::read(connection_, connection_.root(), connection_.atoms()._NET_ACTIVE_WINDOW)
            .window();
    if (!active || *active == XCB_WINDOW_NONE) return remembered();
    Property pid = Property::read(connection_, *active, connection_.atoms()._NET_WM_PID);
    // A failed read falls back to the tracker; a window that merely lacks _NET_WM_PID is still
    // returned.
    if (pid.errorCode() != 0) return remembered();
    // While one of this process's own windows is active, the tracker's last external window stands
    // in.
    if (auto value = pid.cardinal(); value && static_cast<std::int32_t>(*value) == ownPID()) {
        return remembered();
    }
    return *active;
}

std::optional<DiscoveredWindow> WindowDiscovery::focusedWindow(
    const FrontmostAppTracker* tracker) const {
    auto id = focusedWindowID(tracker);
    if (!id) return std::nullopt;
    WindowFacts facts = WindowFactsRequest(connection_, *id).collect();
    const Atoms& atoms = connection_.atoms();
    // Only full screen is checked here; type, size, display and other states are not.
    if (!facts.geometry || facts.hasState(atoms._NET_WM_STATE_FULLSCREEN)) return std::nullopt;
    return DiscoveredWindow{*id,
                            facts.geometry->outer(),
                            minimumOuterSize(facts),
                            isResizable(facts, atoms),
                            true,
                            facts.pid,
                            appName(facts.appID, "App"),
                            facts.appID,
                            facts.title,
                            0,
                            sizeSteps(facts)};
}

}  // namespace tilvar
