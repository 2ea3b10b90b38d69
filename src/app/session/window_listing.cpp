/*
 * Builds the JSON answer that lists one display's windows. windowListingAnswer picks the display,
 * either by name or the one the arrange commands act on, and asks the delegate for the same
 * arrange preview a dry run gets. It then runs window discovery with the session's ignored apps
 * and app names. listWindows sorts what discovery found by that preview into arranged and left-out
 * windows, adding this process's own windows found separately through the client list, and
 * listingJson words the result.
 */
#include "app/session/window_listing.h"

#include <unistd.h>

#include <algorithm>

#include "app/delegate/outcome_text.h"
#include "app/session/command_answer.h"
#include "app/session/desktop_session.h"
#include "app/x11/x11_backend.h"
#include "layout_engine/json_codecs.h"
#include "window_kit/connection.h"
#include "window_kit/display_selection.h"
#include "window_kit/displays.h"
#include "window_kit/properties.h"
#include "window_kit/window_facts.h"

namespace tilvar {
namespace {

using json = nlohmann::json;
using Preview = ArrangeCoordinator::Preview;

bool contains(const std::vector<WindowID>& ids, WindowID id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Discovery says "excluded" for an application the settings ignore.
std::string readerReason(const std::string& reason) {
    // Only discovery's exclusion reason is renamed to the listing's wording; every other reason
    // passes through as discovery wrote it.
    if (reason == skip_reason::excluded) return std::string(left_out::ignored);
    return reason;
}

// The windows of this process that the window manager lists on `display`:
// discovery leaves them out without a word, the listing names them.
std::vector<SkippedWindow> ownWindows(Connection& connection, const DisplayInfo& display,
                                      const std::vector<DisplayInfo>& displays) {
    // If the window manager's client list cannot be read as windows, no own windows are listed.
    auto clients =
        Property::read(connection, connection.root(), connection.atoms()._NET_CLIENT_LIST)
            .windows();
    if (!clients) return {};
    std::vector<WindowFactsRequest> requests;
    requests.reserve(clients->size());
    for (xcb_window_t window : *clients)
        requests.emplace_back(connection, window);
    std::vector<SkippedWindow> own;
    const auto pid = static_cast<std::int32_t>(::getpid());
    for (WindowFactsRequest& request : requests) {
        WindowFacts facts = request.collect();
        // A window counts as own only when its pid is this process's and its geometry is known; a
        // window without a pid is never listed here.
        if (!facts.pid || *facts.pid != pid || !facts.geometry) continue;
        // The window belongs to the display its outer frame overlaps most, so one lying mostly on
        // another display is left off this display's listing.
        auto owner = largestOverlap(displays, facts.geometry->outer());
        if (!owner || displays[*owner].id != display.id) continue;
        own.push_back({facts.window, facts.appID.value_or("tilvar"), std::string(left_out::own)});
    }
    return own;
}

json windowJson(const DiscoveredWindow& w) {
    json window =
        json(toJson(WindowInfo{w.id, w.frame, w.minSize, w.isResizable, w.isFocused, w.sizeSteps}));
    // A missing app id or pid becomes JSON null rather than a missing key, so every window object
    // carries the same keys.
    window["appID"] = w.bundleID ? json(*w.bundleID) : json(nullptr);
    window["appName"] = w.appName;
    window["pid"] = w.pid ? json(*w.pid) : json(nullptr);
    window["title"] = w.title;
    window["zIndex"] = w.zIndex;
    return window;
}

json displayJson(const DisplayInfo& display) {
    return {{"id", display.id},
            {"name", display.name},
            {"visibleFrame", json(toJson(display.visibleFrame))},
            {"frame", json(toJson(display.frame))},
            {"uuid", display.uuid}};
}

json listingJson(const DisplayInfo& display, const WindowListing& listing) {
    json windows = json::array();
    for (const DiscoveredWindow& w : listing.arranged)
        windows.push_back(windowJson(w));
    json skipped = json::array();
    for (const SkippedWindow& w : listing.leftOut)
        skipped.push_back({{"id", w.id}, {"appName", w.appName}, {"reason", w.reason}});
    // Example: 3 arranged and 2 left out give the count text for 3, then " to arrange", the
    // separator and "2 left out".
    const std::string message = windowCountText(static_cast<int>(listing.arranged.size())) +
                                " to arrange" + std::string(kTextSeparator) +
                                std::to_string(listing.leftOut.size()) + " left out";
    return {{"ok", true},
            {"outcome", "windows"},
            {"message", message},
            {"shown", false},
            {"displayName", display.name},
            {"display", displayJson(display)},
            {"windows", std::move(windows)},
            {"skipped", std::move(skipped)}};
}

std::optional<DisplayInfo> displayFor(const std::vector<DisplayInfo>& displays,
                                      const DisplaySnapshot& snapshot) {
    // The snapshot's id is matched against each display's uuid; no match gives none, and the
    // caller answers with the preview's report.
    for (const DisplayInfo& d : displays)
        if (d.uuid == snapshot.id) return d;
    return std::nullopt;
}

}  // namespace

// Example: maxWindows 9 gives "beyond the 9 windows an arrangement takes".
std::string left_out::beyondLimit(int maxWindows) {
    return "beyond the " + std::to_string(maxWindows) + " windows an arrangement takes";
}

WindowListing listWindows(const WindowDiscovery::Result& found,
                          const std::optional<Preview>& preview,
                          const std::vector<SkippedWindow>& ownWindows, int maxWindows) {
    WindowListing listing;
    for (const SkippedWindow& w : found.skipped)
        listing.leftOut.push_back({w.id, w.appName, readerReason(w.reason)});
    for (const DiscoveredWindow& w : found.windows) {
        // Checked in order: placed by the preview, then in the plan's unplaced list, otherwise not
        // planned. Without a preview every found window takes the last branch.
        if (preview && contains(preview->windowIDs, w.id)) {
            listing.arranged.push_back(w);
        } else if (preview && contains(preview->plan.unplaced, w.id)) {
            listing.leftOut.push_back({w.id, w.appName, left_out::beyondLimit(maxWindows)});
        } else {
            listing.leftOut.push_back({w.id, w.appName, std::string(left_out::notPlanned)});
        }
    }
    // Own windows go last, after discovery's reasons and the plan's.
    listing.leftOut.insert(listing.leftOut.end(), ownWindows.begin(), ownWindows.end());
    return listing;
}

json windowListingAnswer(DesktopSession& session, const std::optional<std::string>& displayName) {
    Connection& connection = session.connection();
    const std::vector<DisplayInfo> displays = Displays::all(connection);
    std::optional<DisplaySnapshot> snapshot;
    if (displayName) {
        auto named = X11Backend::findDisplay(connection, *displayName);
        // An unknown name still answers ok, with outcome "noDisplay" and the connected display
        // names, e.g. "No display named X; the displays are: A B".
        if (!named) {
            std::string message = "No display named " + *displayName + "; the displays are:";
            for (const DisplayInfo& d : displays)
                message += " " + d.name;
            return {{"ok", true}, {"outcome", "noDisplay"}, {"message", message}, {"shown", false}};
        }
        snapshot = X11Backend::snapshotOf(*named);
    }
    // Without a name, the display is the delegate's choice for arrange, which may be none.
    if (!snapshot) snapshot = session.delegate().arrangeDisplay();
    // The same question `tilvar arrange --dry-run` asks.
    CommandReport report =
        session.delegate().preview(ArrangeCoordinator::Action::arrange(), snapshot);
    if (report.outcome == "noWindowAccess" || report.outcome == "noDisplay") {
        return commandAnswer(report);
    }
    auto display = snapshot ? displayFor(displays, *snapshot) : std::nullopt;
    // A missing snapshot, or one matching no connected display, also ends with the preview's own
    // answer.
    if (!display) return commandAnswer(report);

    WindowDiscovery discovery(connection);
    const auto& ignored = session.settings().ignoredApps();
    // Ignored apps become discovery's excluded set, so their windows come back with the excluded
    // reason that readerReason renames.
    discovery.excludedBundleIDs = std::set<std::string>(ignored.begin(), ignored.end());
    discovery.appNameFor = session.appNames();
    auto found = discovery.windows(*display, displays, discovery.focusedWindowID(nullptr));
    const WindowListing listing =
        listWindows(found, report.preview, ownWindows(connection, *display, displays),
                    session.settings().maxWindows());
    return listingJson(*display, listing);
}

}  // namespace tilvar
