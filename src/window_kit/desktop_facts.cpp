/*
 * Reads the screen layout and the space panels reserve from the X server, and turns them into
 * DisplayInfo records. readScreen gets the root size and the RandR monitors. It sends the name and
 * EDID requests for all monitors before waiting on any reply, and readStruts batches its property
 * and attribute requests for every candidate window the same way. monitorsStillHold compares a
 * fresh monitor list with a stored one. displaysFrom combines screen facts, struts and work area
 * into displays, with primary monitors first.
 */
#include "window_kit/desktop_facts.h"

#include <xcb/randr.h>

#include <algorithm>
#include <map>
#include <span>

#include "window_kit/connection.h"
#include "window_kit/display_selection.h"
#include "window_kit/properties.h"
#include "window_kit/reply.h"

namespace tilvar {
namespace {

// EDID base block plus room; the identity lives in the first 128 bytes.
constexpr std::uint32_t edidLongs = 64;

// The facts already known from the monitor list, plus the cookies whose replies later supply the
// name and EDID.
struct PendingMonitor {
    MonitorFact fact;
    xcb_get_atom_name_cookie_t nameCookie{};
    std::vector<xcb_randr_get_output_property_cookie_t> edidCookies;
};

std::vector<PendingMonitor> requestMonitorDetails(Connection& connection,
                                                  const xcb_randr_get_monitors_reply_t& reply) {
    xcb_connection_t* c = connection.xcb();
    std::vector<PendingMonitor> monitors;
    auto it = xcb_randr_get_monitors_monitors_iterator(&reply);
    for (; it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* info = it.data;
        // Zero-sized monitors are skipped here and in monitorsStillHold alike, so the stored facts
        // and a fresh list line up index by index.
        if (info->width == 0 || info->height == 0) continue;
        PendingMonitor monitor;
        monitor.fact.id = info->name;
        monitor.fact.primary = info->primary != 0;
        monitor.fact.frame =
            Rect{double(info->x), double(info->y), double(info->width), double(info->height)};
        // A monitor's name is an atom; its text is fetched later, in collectMonitorDetails.
        monitor.nameCookie = xcb_get_atom_name(c, info->name);
        const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(info);
        int outputCount = xcb_randr_monitor_info_outputs_length(info);
        for (int i = 0; i < outputCount; ++i) {
            // One EDID read per output, of up to 64 longs (256 bytes) from offset 0, without
            // deleting the property.
            monitor.edidCookies.push_back(xcb_randr_get_output_property(
                c, outputs[i], connection.atoms().EDID, XCB_ATOM_ANY, 0, edidLongs, 0, 0));
        }
        monitors.push_back(std::move(monitor));
    }
    return monitors;
}

// Waits on every cookie, even after an EDID is found, so no reply is left unread. Only the first
// reply with 8-bit format and nonzero length is parsed.
std::optional<EdidIdentity> collectEdid(
    xcb_connection_t* c, const std::vector<xcb_randr_get_output_property_cookie_t>& cookies) {
    std::optional<EdidIdentity> first;
    for (auto cookie : cookies) {
        auto reply = waitReply(c, xcb_randr_get_output_property_reply, cookie);
        if (!reply || reply->format != 8 || first) continue;
        int length = xcb_randr_get_output_property_data_length(reply.get());
        const std::uint8_t* data = xcb_randr_get_output_property_data(reply.get());
        if (length > 0) first = parseEdid(std::span(data, static_cast<std::size_t>(length)));
    }
    return first;
}

MonitorFact collectMonitorDetails(xcb_connection_t* c, PendingMonitor& monitor) {
    MonitorFact fact = std::move(monitor.fact);
    auto name = waitReply(c, xcb_get_atom_name_reply, monitor.nameCookie);
    if (name) {
        fact.name.assign(xcb_get_atom_name_name(name.get()),
                         static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
    }
    // An empty or missing name falls back to the atom id in decimal; atom 412, for example,
    // becomes "412".
    if (fact.name.empty()) fact.name = std::to_string(fact.id);
    fact.edid = collectEdid(c, monitor.edidCookies);
    return fact;
}

// The three requests sent for one strut candidate, collected in the same order the candidates were
// sent.
struct StrutRequests {
    xcb_get_property_cookie_t strutPartial, strut;
    xcb_get_window_attributes_cookie_t attributes;
};

// Panels set their struts on the window they map: a root child when nothing
// manages them (override-redirect bars, docks a tiling manager leaves alone),
// else a client inside its frame, listed as a client or not (i3 frames its
// docks but leaves them out of the client list): so the children of every
// top-level window count too. Each window with the root child it lies in.
std::map<xcb_window_t, xcb_window_t> strutCandidates(Connection& connection) {
    // The tree query and the client-list request both go out before either reply is awaited.
    xcb_connection_t* c = connection.xcb();
    auto treeCookie = xcb_query_tree(c, connection.root());
    auto clientsCookie =
        requestProperty(connection, connection.root(), connection.atoms()._NET_CLIENT_LIST);
    auto topLevels = waitReply(c, xcb_query_tree_reply, treeCookie);
    auto clients = Property::collect(connection, clientsCookie).windows();
    std::map<xcb_window_t, xcb_window_t> windows;
    // Listed clients start with no top-level. Any client that is also found below a root child
    // gets that child instead, further down.
    if (clients) {
        for (xcb_window_t client : *clients)
            windows.emplace(client, XCB_WINDOW_NONE);
    }
    if (!topLevels) return windows;
    const xcb_window_t* children = xcb_query_tree_children(topLevels.get());
    int count = xcb_query_tree_children_length(topLevels.get());
    std::vector<xcb_query_tree_cookie_t> trees;
    for (int i = 0; i < count; ++i) {
        // A root child maps to itself.
        windows[children[i]] = children[i];
        // All child-tree queries go out before the first reply is awaited.
        trees.push_back(xcb_query_tree(c, children[i]));
    }
    for (int i = 0; i < count; ++i) {
        auto tree = waitReply(c, xcb_query_tree_reply, trees[std::size_t(i)]);
        if (!tree) continue;  // gone meanwhile
        const xcb_window_t* inner = xcb_query_tree_children(tree.get());
        for (int j = 0; j < xcb_query_tree_children_length(tree.get()); ++j)
            windows[inner[j]] = children[i];
    }
    return windows;
}

}  // namespace

std::optional<ScreenFacts> readScreen(Connection& connection) {
    xcb_connection_t* c = connection.xcb();
    std::optional<xcb_randr_get_monitors_cookie_t> monitorsCookie;
    // The final 1 asks only for active monitors.
    if (connection.hasMonitors()) monitorsCookie = xcb_randr_get_monitors(c, connection.root(), 1);
    auto rootCookie = xcb_get_geometry(c, connection.root());
    Reply<xcb_randr_get_monitors_reply_t> monitors;
    if (monitorsCookie) monitors = waitReply(c, xcb_randr_get_monitors_reply, *monitorsCookie);
    // The root geometry is awaited after the monitor reply, but both requests are already sent.
    auto root = waitReply(c, xcb_get_geometry_reply, rootCookie);
    if (!root) return std::nullopt;
    // Without a monitor reply, the facts carry just the root size and no monitors.
    ScreenFacts facts{Size{double(root->width), double(root->height)}, {}};
    if (!monitors) return facts;
    std::vector<PendingMonitor> pending = requestMonitorDetails(connection, *monitors.get());
    for (PendingMonitor& monitor : pending)
        facts.monitors.push_back(collectMonitorDetails(c, monitor));
    return facts;
}

// True without RandR 1.5, since readScreen recorded no monitors then. Otherwise each live monitor
// must match the stored one at the same index in id, primary flag and frame.
bool monitorsStillHold(Connection& connection, const ScreenFacts& screen) {
    if (!connection.hasMonitors()) return true;
    xcb_connection_t* c = connection.xcb();
    auto reply =
        waitReply(c, xcb_randr_get_monitors_reply, xcb_randr_get_monitors(c, connection.root(), 1));
    if (!reply) return false;
    std::size_t i = 0;
    auto it = xcb_randr_get_monitors_monitors_iterator(reply.get());
    for (; it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* info = it.data;
        if (info->width == 0 || info->height == 0) continue;
        // A live monitor beyond the stored count means the layout changed.
        if (i >= screen.monitors.size()) return false;
        const MonitorFact& known = screen.monitors[i++];
        Rect frame{double(info->x), double(info->y), double(info->width), double(info->height)};
        if (known.id != info->name || known.primary != (info->primary != 0) ||
            known.frame != frame) {
            return false;
        }
    }
    // Fewer live monitors than stored also means it changed.
    return i == screen.monitors.size();
}

std::optional<Rect> readWorkArea(Connection& connection) {
    const Atoms& atoms = connection.atoms();
    // Both property requests go out before either is collected.
    auto area = requestProperty(connection, connection.root(), atoms._NET_WORKAREA);
    // Reads a single long: the current desktop index.
    auto desktop = requestProperty(connection, connection.root(), atoms._NET_CURRENT_DESKTOP, 1);
    auto values = Property::collect(connection, area).cardinals();
    auto current = Property::collect(connection, desktop).cardinal();
    if (!values) return std::nullopt;
    // A missing current desktop reads as desktop 0.
    return workAreaFromValues(*values, current.value_or(0));
}

StrutFacts readStruts(Connection& connection, Size screen) {
    const Atoms& atoms = connection.atoms();
    std::map<xcb_window_t, xcb_window_t> candidates = strutCandidates(connection);
    std::vector<StrutRequests> requests;
    requests.reserve(candidates.size());
    for (const auto& [window, topLevel] : candidates) {
        requests.push_back(
            StrutRequests{requestProperty(connection, window, atoms._NET_WM_STRUT_PARTIAL, 12),
                          requestProperty(connection, window, atoms._NET_WM_STRUT, 4),
                          xcb_get_window_attributes(connection.xcb(), window)});
    }
    StrutFacts facts;
    std::size_t i = 0;
    for (const auto& [window, topLevel] : candidates) {
        const StrutRequests& request = requests[i++];
        // Every candidate is listed, even one that turns out to be gone or to have no strut.
        facts.candidates.push_back(window);
        auto partial = Property::collect(connection, request.strutPartial).cardinals();
        auto whole = Property::collect(connection, request.strut).cardinals();
        auto attributes =
            waitReply(connection.xcb(), xcb_get_window_attributes_reply, request.attributes);
        if (!attributes) continue;  // gone meanwhile
        // The partial form wins when a panel sets both, as EWMH asks.
        std::optional<Strut> strut;
        // When strutFromValues yields nothing from the partial values, the four-value form is
        // tried next.
        if (partial) strut = strutFromValues(*partial, screen);
        if (!strut && whole) strut = strutFromValues(*whole, screen);
        if (!strut) continue;
        // A hidden panel reserves nothing.
        bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        (viewable ? facts.owners : facts.hidden).push_back(StrutOwner{window, topLevel, *strut});
    }
    return facts;
}

// Only viewable struts narrow the visible frames; hidden owners are ignored here.
std::vector<DisplayInfo> displaysFrom(xcb_window_t root, const ScreenFacts& screen,
                                      const StrutFacts& strutFacts,
                                      const std::optional<Rect>& workArea) {
    std::vector<Strut> struts;
    for (const StrutOwner& owner : strutFacts.owners)
        struts.push_back(owner.strut);
    if (screen.monitors.empty()) {
        // Without RandR monitors: the whole root window, named after itself.
        DisplayInfo display;
        display.id = root;
        // The uuid is the root id in decimal; a root of 0x1e1 would give "481".
        display.uuid = std::to_string(display.id);
        display.name = "Screen";
        display.frame = Rect{0, 0, screen.size.w, screen.size.h};
        display.visibleFrame =
            visibleFrame(display.frame, screen.size, struts, workArea, {display.frame});
        return {display};
    }
    // Kept in RandR order and covering every monitor, this is the full set of monitor frames
    // passed to visibleFrame.
    std::vector<Rect> frames;
    for (const MonitorFact& monitor : screen.monitors)
        frames.push_back(monitor.frame);
    std::vector<MonitorFact> monitors = screen.monitors;
    // Moves primary monitors first while keeping the rest in RandR order, so [A, B primary, C]
    // becomes [B, A, C].
    std::stable_partition(monitors.begin(), monitors.end(),
                          [](const MonitorFact& monitor) { return monitor.primary; });
    std::vector<DisplayInfo> displays;
    std::vector<std::string> names;
    for (const MonitorFact& monitor : monitors) {
        DisplayInfo display;
        display.id = monitor.id;
        // The EDID identity, when one was parsed, is used as the uuid; otherwise the RandR name
        // is.
        display.uuid = monitor.edid ? monitor.edid->identity() : monitor.name;
        display.name =
            monitor.edid && monitor.edid->displayName ? *monitor.edid->displayName : monitor.name;
        display.frame = monitor.frame;
        display.visibleFrame = visibleFrame(monitor.frame, screen.size, struts, workArea, frames);
        displays.push_back(std::move(display));
        names.push_back(monitor.name);
    }
    // Gets the RandR names in the same order as the displays.
    disambiguateUUIDs(displays, names);
    return displays;
}

}  // namespace tilvar
